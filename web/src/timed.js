// Runs `step`, measured as `name` (performance.getEntriesByType('measure')): the page
// benchmark says where the time goes with these.
export function timed(name, step) {
  const start = performance.now();
  try {
    return step();
  } finally {
    performance.measure(name, {start});
  }
}
