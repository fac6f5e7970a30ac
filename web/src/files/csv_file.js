// The CSV file of a listing: safe to open in a spreadsheet, and read there in the right
// encoding.

// A cell starting with one of these runs as a formula in a spreadsheet (=HYPERLINK(...) can
// carry other cells away): such a cell starts with an apostrophe instead, which keeps it text.
// Blanks before the sign do not make it safe: a spreadsheet that trims spaces on import runs
// " =1+1" too, so any white space (the ideographic space, no-break spaces, tabs, line breaks)
// and the zero-width characters that a trim may take are looked past, and so are quotes, which
// a spreadsheet takes off a cell that they open. A tab or a carriage return is guarded too.
// The page's titles never hold a tab or a line break (they are shown as ␉, ␊ and ␍), but a
// title handed in as its raw text could: guarded all the same.
const formulaAhead = '(?:[\\p{White_Space}\\u180e\\u200b-\\u200d\\u2060\\ufeff"]*[=+\\-@]|[\\t\\r])';
const formulaStart = new RegExp(`^${formulaAhead}`, 'u');
// A spreadsheet that splits at a semicolon or a tab (Excel where the list separator is ";", as
// in Spanish), or at commas without heeding the quotes, starts a cell after any of them inside a
// title, and a row after a line break: each such cell is guarded as a title's start is, with an
// apostrophe right after the separator. Nothing else of the title changes.
const formulaAfterSeparator = new RegExp(`[,;\\t\\r\\n](?=${formulaAhead})`, 'gu');

// One CSV field: guarded, then quoted as RFC 4180 asks when it holds a quote, a comma or a
// line break.
function csvField(text) {
  const inside = text.replace(formulaAfterSeparator, "$&'");
  const guarded = formulaStart.test(text) ? `'${inside}` : inside;
  return /[",\r\n]/.test(guarded) ? `"${guarded.replaceAll('"', '""')}"` : guarded;
}

// The CSV text of the songs at the indexes `order` (every song in file order when it is not
// given): a byte order mark, so that a spreadsheet reads it as UTF-8; a header row (`header`,
// the two columns' names in the page's language); then number (unpadded) and title; CRLF
// after each row.
export function csvText(numbers, titles, order, header = ['number', 'title']) {
  const rows = [`\ufeff${header.map(csvField).join(',')}`];
  for (const song of order ?? titles.keys()) {
    rows.push(`${numbers[song]},${csvField(titles[song])}`);
  }
  return rows.join('\r\n') + '\r\n';
}
