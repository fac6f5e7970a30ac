// The Japanese reading table under node: decoding it (once, when a songbook is made), reading
// the start of 20,000 Japanese titles, and those readings folded as Search folds a query, what
// a search by reading ("あまぎ" finding 天城越え) would add to the keys made after the first
// paint. The titles are the title corpus's (web/support/title_corpus.mjs).
//
//   node bench/japanese_readings.mjs        RUNS=31 node bench/japanese_readings.mjs
import {decodedReadings} from '../web/src/text/japanese_readings.js';
import {titleReader} from '../web/src/text/kana_reading.js';
import {searchKey} from '../web/src/text/title_search.js';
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
const row = (step, {ms, first}) => console.log(`| ${step} | ${ms.toFixed(1)} | ${first.toFixed(1)} |`);
const {words, characters} = decoding.result;
row(`decoding the table (${words.size} words, ${characters.size} kanji)`, decoding);
row(`reading ${count} titles' starts`, reading);
row(`folding the ${count} readings as search keys`, folding);
