// The Japanese reading table under node: decoding it (once, when a songbook is made), reading
// the start of 20,000 Japanese titles, and those readings folded as Search folds a query, what
// a search by reading ("あまぎ" finding 天城越え) would add to the keys made after the first
// paint. The titles are the title corpus's (web/support/title_corpus.mjs).
//
//   node bench/japanese_readings.mjs        RUNS=31 node bench/japanese_readings.mjs
import {decodedReadings} from '../web/src/text/japanese_readings.js';
import {titleReader} from '../web/src/text/kana_reading.js';
import {searchKey} from '../web/src/search.js';
import {languages, makeTitle, randomFrom} from '../web/support/title_corpus.mjs';

const runs = Number(process.env.RUNS || 15);
const count = 20000;
const japanese = languages.find(({name}) => name === 'Japanese');
const random = randomFrom(27);
const titles = Array.from({length: count}, () => makeTitle(japanese, random));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const timed = (work) => {
  const times = [];
  let result;
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    result = work();
    times.push(performance.now() - start);
  }
  return {ms: median(times), first: times[0], result};
};

const decoding = timed(decodedReadings);
const read = titleReader(decoding.result);
const reading = timed(() => titles.map(read));
const folding = timed(() => reading.result.map(searchKey));
console.log(`| step (node ${process.version}, median of ${runs} runs) | ms | first run ms |`);
console.log('|---|---|---|');
console.log(`| decoding the table (${decoding.result.words.size} words, ${decoding.result.characters.size} kanji) | ${decoding.ms.toFixed(1)} | ${decoding.first.toFixed(1)} |`);
console.log(`| reading ${count} titles' starts | ${reading.ms.toFixed(1)} | ${reading.first.toFixed(1)} |`);
console.log(`| folding the ${count} readings as search keys | ${folding.ms.toFixed(1)} | ${folding.first.toFixed(1)} |`);
