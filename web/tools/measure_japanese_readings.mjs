// How often the reading table files a kanji-led name or word under the kana row of its known
// reading, and how often its first two and three kana are right (voiced or not, and as
// written), on the corpora of support/japanese_reading_corpus.mjs:
//
//   node tools/measure_japanese_readings.mjs
//
// A word that a corpus lists under several readings counts once for each: only one of them
// can be right.
import {japaneseReadingCorpora} from '../support/japanese_reading_corpus.mjs';
import {kanaRow, titleReading} from '../src/text/japanese_readings.js';

const plain = (reading) => reading.normalize('NFD').replace(/[\u3099\u309a]/gu, '').normalize('NFC');
const percent = (count, total) => `${(100 * count / total).toFixed(1)} %`;

const {corpora, missing} = japaneseReadingCorpora();
for (const reason of missing) console.error(`left out: ${reason}`);
console.log('| corpus | source | entries | row right | first 2 kana | first 3 kana | first 3 kana, voicing aside |');
console.log('|---|---|---|---|---|---|---|');
for (const {name, source, pairs} of corpora) {
  let rows = 0;
  let two = 0;
  let three = 0;
  let threePlain = 0;
  for (const [word, reading] of pairs) {
    const read = titleReading(word);
    if (kanaRow(read) === kanaRow(reading)) rows += 1;
    if (read.slice(0, 2) === reading.slice(0, 2)) two += 1;
    if (read.slice(0, 3) === reading.slice(0, 3)) three += 1;
    if (plain(read.slice(0, 3)) === plain(reading.slice(0, 3))) threePlain += 1;
  }
  const total = pairs.length;
  const shares = [rows, two, three, threePlain].map((count) => percent(count, total));
  console.log(`| ${name} | ${source} | ${total} | ${shares.join(' | ')} |`);
}
