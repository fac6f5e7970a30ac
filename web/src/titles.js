// Titles as the page shows them: no character of a title hides, breaks a row or changes how
// the rest of it reads.

// C0 controls, DEL and C1 controls; format characters (zero widths, bidirectional marks,
// embeddings, overrides and isolates, the byte order mark, tags...) and the line and paragraph
// separators.
const hidden = /[\u0000-\u001f\u007f-\u009f\p{Cf}\p{Zl}\p{Zp}]/gu;
// The same class without the global flag, whose test keeps no position between titles: most
// titles hold none, and are left as they are without a replace.
const hasHidden = new RegExp(hidden.source, 'u');

// The text with every such character made visible: a C0 control or DEL as its Unicode control
// picture (U+2400 to U+2421); any other (which has no picture) as its code point in angle
// brackets, such as <U+0085> or <U+202E>. So a title cannot reverse its row or hide a part of
// itself, and two different titles never look the same.
export function showControls(text) {
  if (!hasHidden.test(text)) return text;
  return text.replace(hidden, (c) => {
    const code = c.codePointAt(0);
    if (code < 0x20) return String.fromCharCode(0x2400 + code);
    if (code === 0x7f) return '\u2421';
    return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
  });
}
