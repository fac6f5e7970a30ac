// Text cut to a number of UTF-8 bytes, as a file system counts a name: between whole
// characters as a reader sees them (a letter and its marks, an emoji sequence), never inside one.

const utf8 = new TextEncoder();
const graphemes = new Intl.Segmenter('und', {granularity: 'grapheme'});
const ellipsis = '…';

export const utf8Length = (text) => utf8.encode(text).length;

// `text` whole when its UTF-8 takes at most `most` bytes; else its longest start that leaves
// room for an ellipsis, and the ellipsis, which says that it was cut.
export function cutToUtf8(text, most) {
  if (utf8Length(text) <= most) return text;
  let room = most - utf8Length(ellipsis);
  let kept = '';
  for (const {segment} of graphemes.segment(text)) {
    room -= utf8Length(segment);
    if (room < 0) break;
    kept += segment;
  }
  return kept + ellipsis;
}
