// TEMPORARY, until core.js opens a catalogue once itself: the session the page's model uses,
// over core.js's calls that take the whole catalogue each time. Goes with the core that has
// core.open.
export function withTemporarySessions(core) {
  if (core.open) return core;
  const open = (bytes) => {
    let counted = null; // {counted, counts}, from a listing or a count
    const count = () => (counted ??= core.count(bytes));
    return {
      get counted() { return count().counted; },
      get counts() { return count().counts; },
      list(name, letter) {
        const result = core.list(bytes, name, letter);
        counted = result;
        return result;
      },
      close() {},
    };
  };
  return {...core, open};
}
