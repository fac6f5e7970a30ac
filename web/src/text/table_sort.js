// The orders the table can show a listing in: the file's (the tool's), by number, by title.
import {orderedText, titleCollator} from './songbook_sections.js';

// The indexes of the songs (`numbers` and `titles`, in file order) sorted by `key` ('number'
// or 'title') in `direction` ('ascending' or 'descending'); null for 'none', the file order.
// Titles compare as the songbook orders them within a heading: in the collation of their
// `script` (writing_systems.js's codes; Latin's orders Ñ after N), word by word, runs of digits
// as numbers ("Track 9" before "Track 10"), blanks and punctuation before the first letter
// counting for nothing ("¡Ay, Jalisco" among the A), nor those after its last word. Songs that
// compare equal keep their file order.
export function songOrder({numbers, titles}, key, direction, script = null) {
  if (direction === 'none') return null;
  const order = Array.from(titles.keys());
  let compare;
  if (key === 'number') {
    compare = (a, b) => numbers[a] - numbers[b];
  } else {
    const collator = titleCollator(script);
    const texts = titles.map(orderedText);
    compare = (a, b) => collator.compare(texts[a], texts[b]);
  }
  const sign = direction === 'descending' ? -1 : 1;
  order.sort((a, b) => sign * compare(a, b) || a - b);
  return order;
}
