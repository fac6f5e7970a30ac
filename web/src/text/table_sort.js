// The orders the table can show a listing in: the file's (the tool's), by number, by title.

// Titles compare as a reader expects: by the language's own order, with runs of digits as
// numbers ("Track 9" before "Track 10").
const titleCollator = new Intl.Collator(undefined, {numeric: true});

// The indexes of the songs (`numbers` and `titles`, in file order) sorted by `key` ('number'
// or 'title') in `direction` ('ascending' or 'descending'); null for 'none', the file order.
// Songs that compare equal keep their file order.
export function songOrder({numbers, titles}, key, direction) {
  if (direction === 'none') return null;
  const order = Array.from(titles.keys());
  const compare = key === 'number'
    ? (a, b) => numbers[a] - numbers[b]
    : (a, b) => titleCollator.compare(titles[a], titles[b]);
  const sign = direction === 'descending' ? -1 : 1;
  order.sort((a, b) => sign * compare(a, b) || a - b);
  return order;
}
