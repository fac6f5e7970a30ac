// How long the Vietnamese decoders and vietnameseScore take, under node, on a sample as large
// as the page judges (titles with a byte above 0x7F, joined by line feeds, up to 8 KB): real
// Vietnamese titles (the held-out part of web/support/vietnamese_titles.json) in each
// Vietnamese encoding. For each: the median (slowest) ms of decoding the sample in all four
// Vietnamese encodings and scoring each reading, and of judging it among all the readings
// (the page's six legacy encodings, scored by readingScore, and the four).
//
//   node bench/vietnamese.mjs           RUNS=201 node bench/vietnamese.mjs for more runs
import {VietnameseDecoder} from '../web/src/text/vietnamese_encodings.js';
import {vietnameseScore} from '../web/src/text/vietnamese_reading.js';
import {encodeVietnamese, judgeReadings, vietnameseLabels, vietnameseTitles} from '../web/support/vietnamese_corpus.mjs';

const runs = Number(process.env.RUNS || 101);
const titles = vietnameseTitles().vi.heldOut;
const decoders = vietnameseLabels.map((label) => new VietnameseDecoder(label));

// The held-out titles in `label`, joined, up to 8 KB.
function sampleOf(label) {
  const bytes = [];
  for (const title of titles) {
    const encoded = encodeVietnamese(title, label);
    if (!encoded || bytes.length + encoded.length + 1 > 8192) continue;
    bytes.push(...encoded, 0x0a);
  }
  return Uint8Array.from(bytes);
}

function timed(work) {
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    work();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return `${times[runs >> 1].toFixed(2)} (${times[runs - 1].toFixed(2)})`;
}

console.log(`| sample of 8 KB | titles | four Vietnamese readings, scored | all ten readings, judged |`);
console.log('|---|---|---|---|');
for (const label of vietnameseLabels) {
  const sample = sampleOf(label);
  const high = sample.reduce((sum, byte) => sum + (byte >> 7), 0);
  const count = sample.reduce((sum, byte) => sum + (byte === 0x0a ? 1 : 0), 0);
  judgeReadings(sample); // the tables are made on first use
  const vietnamese = timed(() => {
    for (const decoder of decoders) vietnameseScore(decoder.decode(sample), high, sample.length);
  });
  const all = timed(() => judgeReadings(sample));
  console.log(`| ${label} | ${count} | ${vietnamese} | ${all} |`);
}
