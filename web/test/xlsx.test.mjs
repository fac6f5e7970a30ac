// xlsxBytes: the spreadsheet file as LibreOffice reads it, cell by cell: the number a number,
// the title the text it is (CJK, accents, and titles that a spreadsheet would otherwise take
// for a number, a date, a formula or an escape), the header row, the columns' widths and the
// frozen header row.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {languages, makeTitle, randomFrom} from '../support/title_corpus.mjs';
import {csvCells, readWithLibreOffice, sofficeMissing, unoMissing, viewInLibreOffice} from './spreadsheet.mjs';
import {xlsxBytes} from '../src/files/xlsx_file.js';

// Titles that a spreadsheet, or the XML of the file, could turn into something else.
const hostileTitles = [
  '乾杯', 'Canción', '夜空ノムコウ', '사랑해', 'Diễm Xưa', '月亮代表我的心 (Live)',
  '0007', '7/11', '1e5', 'TRUE', 'false', '1,000', '12:30', '50%', '$5', '1 1/2', '-1', '+1', '2024-01-31',
  '=1+1', '=HYPERLINK("http://example.com","x")', '@SUM(A1)', ' =1+1', '\u3000=1+1', "'quoted", "'",
  '<b>bold</b>', 'Tom & Jerry', 'say "hi"', ']]>', '&amp;',
  '_x0041_', 'x_x00_', '_x0_', '_x005F_', 'a_x', '_X0041_', '__x__',
  'a\uffffb', '\ufffe', 'c\u0001d', '\u0000', 'e\rf', 'g\nh', 'i\r\nj', 'k\tl', '\u0085\u2028\u202e',
  '  two  spaces  ', ' ', '😀 emoji', '𠀋', 'A'.repeat(251),
];

// The songs' rows as LibreOffice reads the file: the header, then [number, title] cells.
function readBack(files) {
  return Object.fromEntries(Object.entries(readWithLibreOffice(files)).map(([name, text]) => [name, csvCells(text)]));
}
// LibreOffice keeps a line break in a cell as the end of a paragraph: CR LF reads back as one
// line feed (a lone CR or LF as itself). The page's own titles show their line breaks as ␍ and
// ␊, so this is a raw title's only.
const asLibreOfficeHolds = (title) => title.replaceAll('\r\n', '\n');
const expectedRows = (header, numbers, titles, songs) => [
  [{text: header[0]}, {text: header[1]}],
  ...songs.map((song) => [{number: numbers[song]}, {text: asLibreOfficeHolds(titles[song])}]),
];

test('every cell reads back as written: the number a number, the title its text', {skip: sofficeMissing || false}, () => {
  const numbers = hostileTitles.map((_, at) => 700001 + at);
  const songs = [...hostileTitles.keys()].reverse();
  const header = ['Número', 'Título & <canción>'];
  const {'songs.xlsx': rows} = readBack({'songs.xlsx': xlsxBytes({header, name: 'Songs', numbers, titles: hostileTitles, songs})});
  const expected = expectedRows(header, numbers, hostileTitles, songs);
  assert.equal(rows.length, expected.length);
  for (const [at, row] of expected.entries()) assert.deepEqual(rows[at], row, JSON.stringify(row[1]));
});

test('30926 rows of CJK, accented and hostile titles read back cell by cell', {skip: sofficeMissing || false}, () => {
  const random = randomFrom(20);
  const titles = Array.from({length: 30926}, (_, at) => (at % 10 === 0
    ? hostileTitles[(at / 10) % hostileTitles.length]
    : makeTitle(languages[at % languages.length], random)));
  const numbers = titles.map((_, at) => 300001 + at);
  const songs = [...titles.keys()];
  const {'largest.xlsx': rows} = readBack({'largest.xlsx': xlsxBytes({header: ['number', 'title'], name: 'S', numbers, titles, songs})});
  assert.equal(rows.length, 30927);
  const expected = expectedRows(['number', 'title'], numbers, titles, songs);
  for (const [at, row] of expected.entries()) assert.deepEqual(rows[at], row, `row ${at + 1}`);
});

test('an empty title is an empty cell, and no songs leave the header alone', {skip: sofficeMissing || false}, () => {
  const {'empty.xlsx': empty, 'none.xlsx': none} = readBack({
    'empty.xlsx': xlsxBytes({header: ['n', 't'], name: 'S', numbers: [5], titles: [''], songs: [0]}),
    'none.xlsx': xlsxBytes({header: ['n', 't'], name: 'S', numbers: [5], titles: ['x'], songs: []}),
  });
  assert.deepEqual(empty, [[{text: 'n'}, {text: 't'}], [{number: 5}, {}]]);
  assert.deepEqual(none, [[{text: 'n'}, {text: 't'}]]);
});

test('LibreOffice shows the header row frozen, the sheet named, and the title column as wide as its titles', {skip: unoMissing || false}, () => {
  const file = (titles, name = 'S') => xlsxBytes({header: ['Number', 'Title'], name, numbers: titles.map((_, at) => 400001 + at),
    titles, songs: [...titles.keys()]});
  const views = viewInLibreOffice({
    'short.xlsx': file(['a', 'b'], 'Songs J'),
    'latin.xlsx': file(['a', 'a'.repeat(30)]),
    'wide.xlsx': file(['愛'.repeat(30)]),
    'long.xlsx': file(['a'.repeat(251)]),
    'named.xlsx': file([], 'a/b\\c?d*e[f]g:h & more, and more, and more'),
  });
  for (const view of Object.values(views)) assert.deepEqual([view.frozen, view.frozenRows, view.frozenColumns], [true, 1, 0]);
  assert.equal(views['short.xlsx'].name, 'Songs J');
  assert.equal(views['named.xlsx'].name, 'a b c d e f g h & more, and mor'); // 31 characters, none that a name cannot hold
  // Widths in digits, from the number column, which is as wide as the numbers' six digits and two more.
  const digits = ({widths: [number, title]}) => Math.round(title / (number / 8));
  assert.equal(digits(views['short.xlsx']), 20); // at least wide enough for a short phrase
  assert.equal(digits(views['latin.xlsx']), 32);
  assert.equal(digits(views['wide.xlsx']), 62); // a wide character takes two digits
  assert.equal(digits(views['long.xlsx']), 80); // at most what a screen shows
});

test('the same songs make the same bytes', () => {
  const make = () => xlsxBytes({header: ['n', 't'], name: 'S', numbers: [1, 2], titles: ['a', 'b'], songs: [1, 0]});
  assert.deepEqual(make(), make());
});
