// Titles as the page shows them: no character of a title hides, breaks a row or changes how
// the rest of it reads.

// C0 controls, DEL and C1 controls; format characters (zero widths, bidirectional marks,
// embeddings, overrides and isolates, the byte order mark, tags...); the line and paragraph
// separators; and the rest of the default-ignorable code points, which a font draws as nothing
// (the combining grapheme joiner, variation selectors, the Hangul fillers...).
const hidden = /[\u0000-\u001f\u007f-\u009f\p{Cf}\p{Zl}\p{Zp}\p{Default_Ignorable_Code_Point}]/gu;
// The same class without the global flag, whose test keeps no position between titles: most
// titles hold none, and are left as they are without a replace.
const hasHidden = new RegExp(hidden.source, 'u');

// A text or emoji presentation selector right after an emoji is part of an emoji sequence
// (❤ U+FE0F is a red heart): it changes how the emoji looks, so it is seen. After #, * or a
// digit it is only when a keycap (U+20E3) follows: 1 U+FE0F alone looks like 1.
const emoji = /^\p{Emoji}$/u;
const keycapBase = /^[#*0-9]$/;
function inEmojiSequence(text, at) {
  const selector = text.charCodeAt(at);
  if (selector !== 0xfe0e && selector !== 0xfe0f) return false;
  if (at === 0) return false;
  const low = text.charCodeAt(at - 1);
  const before = text.codePointAt(at >= 2 && low >= 0xdc00 && low <= 0xdfff ? at - 2 : at - 1);
  const base = String.fromCodePoint(before);
  if (keycapBase.test(base)) return text.charCodeAt(at + 1) === 0x20e3;
  return emoji.test(base);
}

const codePointForm = (code) => `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;

// The text with every such character made visible: a C0 control or DEL as its Unicode control
// picture (U+2400 to U+2421); any other (which has no picture) as its code point in angle
// brackets, such as <U+0085> or <U+202E>. So a title cannot reverse its row or hide a part of
// itself.
export function showControls(text) {
  if (!hasHidden.test(text)) return text;
  return text.replace(hidden, (c, at) => {
    const code = c.codePointAt(0);
    if (code < 0x20) return String.fromCharCode(0x2400 + code);
    if (code === 0x7f) return '\u2421';
    if (inEmojiSequence(text, at)) return c;
    return codePointForm(code);
  });
}

// What showControls leaves of the blanks: the spaces (Unicode's Zs), which a font draws as
// nothing, some as wide as another; and the Braille blank, which draws nothing too.
const blank = '[\\p{Zs}\\u2800]';
const leadingBlanks = new RegExp(`^${blank}*`, 'u');
const trailingBlanks = new RegExp(`${blank}*$`, 'u');
const isPicture = (code) => code >= 0x2400 && code <= 0x2421;
// What is drawn apart: a blank, a control picture or a code point that showControls wrote.
const markable = new RegExp(`${blank}|[\\u2400-\\u241f\\u2421]|<U\\+[0-9A-F]{4,6}>`, 'gu');
const hasMarkable = new RegExp(`^${blank}|${blank}$|(?! )${blank}|[\\u2400-\\u241f\\u2421]|<U\\+[0-9A-F]{4,6}>`, 'u');

// A title as shown (showControls's) in the parts a view draws, so that two titles that differ
// only in their blanks never look the same: null when it has nothing to draw apart (most
// titles); else its text in order, plain text as strings and each mark as {text, shows}: `text`
// is what the title holds there, kept in the page as it is (copied, searched, saved), and
// `shows` what is drawn in its place, or null when the text itself is drawn, marked. A space at
// either end shows as ␣; any other blank, anywhere, as its code point (<U+00A0>), but for the
// ideographic space, which Chinese and Japanese write between words, drawn itself, marked; the
// control pictures and code points that showControls wrote are marked too, so that every mark
// looks the same, apart from the title's own text. A plain space between words stays plain.
export function markedParts(shown) {
  if (!hasMarkable.test(shown)) return null;
  const startsAt = shown.match(leadingBlanks)[0].length;
  const endsAt = Math.max(startsAt, shown.length - shown.match(trailingBlanks)[0].length);
  const parts = [];
  let plain = '';
  let at = 0;
  for (const {0: text, index} of shown.matchAll(markable)) {
    plain += shown.slice(at, index);
    at = index + text.length;
    const code = text.codePointAt(0);
    if (code === 0x20 && index >= startsAt && index < endsAt) {
      plain += text;
      continue;
    }
    if (plain) parts.push(plain);
    plain = '';
    let shows = null;
    if (code === 0x20) shows = '\u2423';
    else if (text.length === 1 && code !== 0x3000 && !isPicture(code)) shows = codePointForm(code);
    parts.push({text, shows});
  }
  plain += shown.slice(at);
  if (plain) parts.push(plain);
  return parts;
}
