// Titles as the page shows them: decoded, control bytes made visible; and what is made of
// them: the search and the CSV file.

// The encodings offered, in the order `auto` tries them (WHATWG labels).
export const encodings = ['utf-8', 'shift_jis', 'euc-jp', 'big5', 'gb18030', 'euc-kr',
  'windows-1252'];

const controls = /[\u0000-\u001f\u007f-\u009f]/g;
// The same class without the global flag, whose test keeps no position between titles: most
// titles hold no control, and are left as they are without a replace.
const hasControl = new RegExp(controls.source);

// The text with every control character made visible, so that none hides or breaks a row: a C0
// control or DEL as its Unicode control picture (U+2400 to U+2421), a C1 control (U+0080 to
// U+009F, which have no picture) as its code point in angle brackets, such as <U+0085>.
export function showControls(text) {
  return text.replace(controls, (c) => {
    const code = c.charCodeAt(0);
    if (code < 0x20) return String.fromCharCode(0x2400 + code);
    if (code === 0x7f) return '\u2421';
    return `<U+${code.toString(16).toUpperCase().padStart(4, '0')}>`;
  });
}

// Decodes every song's title (`songs`: {numbers, titleOffsets, titleSizes}) from `catalogue` with
// `choice`, an encoding or `auto`: the first encoding that decodes every title without error.
// Returns the encoding used and the titles as shown.
export function decodeTitles(catalogue, songs, choice) {
  const tried = choice === 'auto' ? encodings : [choice];
  for (const encoding of tried) {
    // A title's leading byte order mark is one of its bytes too: kept, not dropped.
    const decoder = new TextDecoder(encoding, {fatal: choice === 'auto', ignoreBOM: true});
    const {titleOffsets, titleSizes} = songs;
    const titles = new Array(titleOffsets.length);
    try {
      for (let song = 0; song < titles.length; song += 1) {
        titles[song] = decoder.decode(catalogue.subarray(titleOffsets[song], titleOffsets[song] + titleSizes[song]));
      }
    } catch {
      continue; // this encoding does not fit; windows-1252 decodes every byte, so one fits
    }
    for (let song = 0; song < titles.length; song += 1) {
      if (hasControl.test(titles[song])) {
        titles[song] = showControls(titles[song]);
      }
    }
    return {encoding, titles};
  }
  throw new Error('no encoding decodes these titles');
}

// The indexes of the songs that match `query`: it is part of the number as printed (without
// padding) or of the shown title, ignoring case. `texts` holds each song's number and title in
// lower case; `within`, when given, the indexes to look among (the matches of a shorter query).
export function matchingSongs(texts, query, within) {
  const wanted = query.toLowerCase();
  const matches = [];
  for (const song of within ?? texts.titles.keys()) {
    if (texts.numbers[song].includes(wanted) || texts.titles[song].includes(wanted)) matches.push(song);
  }
  return matches;
}

// What the search compares with: numbers unpadded, titles in lower case.
export function searchTexts(numbers, titles) {
  return {
    numbers: Array.from(numbers, (number) => String(number)),
    titles: titles.map((title) => title.toLowerCase()),
  };
}

// One CSV field, quoted as RFC 4180 asks when it holds a quote, a comma or a line break.
function csvField(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// The CSV file of every song: a header row, then number (unpadded) and title, CRLF after each.
export function csvText(numbers, titles) {
  const rows = ['number,title'];
  for (let song = 0; song < titles.length; song += 1) {
    rows.push(`${numbers[song]},${csvField(titles[song])}`);
  }
  return rows.join('\r\n') + '\r\n';
}
