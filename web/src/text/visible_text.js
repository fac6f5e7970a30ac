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

// The text with every such character made visible: a C0 control or DEL as its Unicode control
// picture (U+2400 to U+2421); any other (which has no picture) as its code point in angle
// brackets, such as <U+0085> or <U+202E>. So a title cannot reverse its row or hide a part of
// itself, and two different titles never look the same.
export function showControls(text) {
  if (!hasHidden.test(text)) return text;
  return text.replace(hidden, (c, at) => {
    const code = c.codePointAt(0);
    if (code < 0x20) return String.fromCharCode(0x2400 + code);
    if (code === 0x7f) return '\u2421';
    if (inEmojiSequence(text, at)) return c;
    return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
  });
}
