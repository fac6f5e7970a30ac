// Work made a step at a time: a generator that yields the share of its work done (0 to 1) often
// enough for whoever runs it to stop between two steps within a few ms, and returns its result.

// Runs `steps` to its end, at once, and gives what it returns.
export function finished(steps) {
  for (;;) {
    const {done, value} = steps.next();
    if (done) return value;
  }
}

// The steps of `steps`, each share of its work yielded as a share of a larger work, from `from`
// for `share` of it; returns what `steps` returns.
export function* partOf(steps, from, share) {
  for (;;) {
    const {done, value} = steps.next();
    if (done) return value;
    yield from + share * value;
  }
}
