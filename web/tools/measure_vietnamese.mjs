// Prints how often the best reading of a letter, among the legacy Vietnamese encodings and the
// others the page reads (judgeReadings), is the right one, under node: for real Vietnamese
// text in each Vietnamese encoding, for Spanish, French and Portuguese text in Windows-1252,
// and for the East Asian texts of real_titles.json in theirs; on the tuning part of
// vietnamese_titles.json (what the scoring is counted and chosen on), on its held-out part,
// and on real_titles.json (names from iso-codes and CLDR, which nothing was tuned on either).
// Windows-1252 reads as in the browsers.
//
//   node tools/measure_vietnamese.mjs [tuning|heldOut|names|east] [examples]
import {measureVietnamese, vietnameseTable} from '../support/vietnamese_accuracy.mjs';
import {legacyLabels, vietnameseTitles} from '../support/vietnamese_corpus.mjs';
import {realTitles} from '../support/real_titles.mjs';

const corpus = vietnameseTitles();
const real = realTitles();
const [only, examples] = process.argv.slice(2);

const vietnameseRows = (texts, where) => ['windows-1258', 'tcvn', 'viscii', 'vni'].map((encoding) =>
  ({name: `Vietnamese, ${encoding} (${where})`, group: 'vi', encoding, texts}));
const latinRow = (texts, where) =>
  ({name: `Spanish, French, Portuguese, windows-1252 (${where})`, group: 'latin', encoding: 'windows-1252', texts});
const sets = {
  tuning: [...vietnameseRows(corpus.vi.tuning, 'tuning'), latinRow(corpus.latin.tuning, 'tuning')],
  heldOut: [...vietnameseRows(corpus.vi.heldOut, 'held out'), latinRow(corpus.latin.heldOut, 'held out')],
  names: [...vietnameseRows(real.vi, 'names'), latinRow(real.latin, 'names')],
  east: [['Simplified Chinese', 'zh-Hans', 'gb18030'], ['Traditional Chinese', 'zh-Hant', 'big5'],
    ['Japanese', 'ja', 'shift_jis'], ['Japanese', 'ja', 'euc-jp'], ['Korean', 'ko', 'euc-kr'],
    ['half-width katakana', 'ja-halfwidth', 'shift_jis']].map(([name, group, encoding]) =>
    ({name: `${name}, ${encoding} (names)`, group, encoding, texts: real[group]})),
};

for (const [name, rows] of Object.entries(sets)) {
  if (only && only !== name) continue;
  const started = performance.now();
  const cells = measureVietnamese(rows, real.en, {examples: Number(examples ?? 0)});
  console.log(`\n${name}: % of letters whose best reading among all the encodings is right (letters)\n`);
  console.log(vietnameseTable(cells));
  if (name === 'east') {
    // The same letters judged among the page's encodings alone, as the page reads them now.
    console.log('\namong the page\'s encodings alone, without the Vietnamese ones:\n');
    console.log(vietnameseTable(measureVietnamese(rows, real.en, {labels: legacyLabels})));
  }
  for (const cell of cells) {
    if (cell.wrong.length === 0) continue;
    console.log(`\n${cell.row}, ${cell.shape}: read as ${JSON.stringify(cell.chosen)}\n  ${cell.wrong.join('\n  ')}`);
  }
  console.log(`(${((performance.now() - started) / 1000).toFixed(1)} s)`);
}
