// The page's text work on the largest catalogue (30926 titles of 251 bytes, one letter): auto
// detection, decoding every title, folding the search keys, and a search; in node and in
// headless Chromium. Titles in ASCII (as bench/page.mjs), in Shift_JIS and in EUC-KR. Needs
// `npm ci` in web/ (esbuild bundles the modules for Chromium).
//
//   node bench/text.mjs            RUNS=31 node bench/text.mjs for more runs
import {join} from 'node:path';

import {bundleModules} from '../web/bundle.mjs';
import {decodeTitles, detectEncoding} from '../web/src/text/title_encodings.js';
import {matchingSongs, searchTexts} from '../web/src/text/title_search.js';
import {launchBrowser} from '../web/support/browsers.mjs';
import {encode, lay} from '../web/support/title_corpus.mjs';
import {repository} from '../web/support/builds.mjs';

const runs = Number(process.env.RUNS || 15);
const count = 30926;
const size = 251;

// A title of `size` bytes in `encoding`: `words` repeated, cut at a whole character, padded
// with spaces.
function longTitle(words, encoding, song) {
  const bytes = [];
  for (let word = song; ; word += 1) {
    const next = encode(`${words[word % words.length]} `, encoding);
    if (bytes.length + next.length > size) break;
    bytes.push(...next);
  }
  while (bytes.length < size) bytes.push(0x20);
  return Uint8Array.from(bytes);
}
const cases = {
  ascii: () => Array.from({length: count}, (_, song) => new Uint8Array(size).fill(97 + (song % 26))),
  shift_jis: () => Array.from({length: count}, (_, song) =>
    longTitle(['夜空ノムコウ', 'さくら', '君と夏祭り', '千本桜', 'ＬＯＶＥマシーン', '涙そうそう'], 'shift_jis', song)),
  'euc-kr': () => Array.from({length: count}, (_, song) =>
    longTitle(['사랑해', '보고 싶다', '눈의 꽃', '봄날', '밤편지', '벚꽃 엔딩'], 'euc-kr', song)),
};
const queries = {ascii: 'q', shift_jis: 'さくら', 'euc-kr': '봄날'};

// The same functions in the page: the page's modules bundled as the page bundles them, their
// exports in `textWork`.
const {script: textScript} = await bundleModules({resolveDir: join(repository, 'web', 'src'), contents:
  "export {decodeTitles, detectEncoding} from './text/title_encodings.js';\nexport {matchingSongs, searchTexts} from './text/title_search.js';\n"},
{globalName: 'textWork'});

// Runs in node and in the page: the median and slowest ms of each step over `runs` runs.
const measure = `({detectEncoding, decodeTitles, searchTexts, matchingSongs}, catalogue, songs, query, runs) => {
  const steps = {detect: [], 'decode (auto)': [], searchTexts: [], matchingSongs: []};
  let encoding;
  for (let run = 0; run <= runs; run += 1) {
    const time = (step, work) => { const start = performance.now(); const result = work();
      if (run > 0) steps[step].push(performance.now() - start); return result; };
    encoding = time('detect', () => detectEncoding(catalogue, songs));
    const titles = time('decode (auto)', () => decodeTitles(catalogue, songs, detectEncoding(catalogue, songs)));
    const texts = time('searchTexts', () => searchTexts(songs.numbers, titles));
    time('matchingSongs', () => matchingSongs(texts, query));
  }
  const figures = {};
  for (const [step, times] of Object.entries(steps)) {
    times.sort((a, b) => a - b);
    figures[step] = [times[times.length >> 1].toFixed(1), times[times.length - 1].toFixed(1)];
  }
  return {encoding, figures};
}`;

const inNode = new Function(`return ${measure};`)();
const textWork = {detectEncoding, decodeTitles, searchTexts, matchingSongs};
const {browser, close} = await launchBrowser('chromium');
const page = await browser.newPage();
await page.goto('about:blank');
await page.addScriptTag({content: `${textScript}\nwindow.measure = ${measure};`});

console.log('| titles | where | encoding | detect | decode (auto, with detect) | searchTexts | matchingSongs |');
console.log('|---|---|---|---|---|---|---|');
for (const [name, make] of Object.entries(cases)) {
  const {catalogue, songs} = lay(make());
  const row = (where, {encoding, figures}) => console.log(`| ${name} | ${where} | ${encoding} | ${
    Object.values(figures).map(([median, slowest]) => `${median} (${slowest})`).join(' | ')} |`);
  row('node', inNode(textWork, catalogue, songs, queries[name], runs));
  row('chromium', await page.evaluate((base64, offsets, sizes, numbers, query, count) => {
    const catalogue = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const songs = {numbers: Uint32Array.from(numbers), titleOffsets: Uint32Array.from(offsets),
      titleSizes: Uint32Array.from(sizes)};
    return window.measure(window.textWork, catalogue, songs, query, count);
  }, Buffer.from(catalogue).toString('base64'), [...songs.titleOffsets], [...songs.titleSizes],
  [...songs.numbers], queries[name], runs));
}
console.log('ms: median (slowest) of', runs, 'runs after a warm-up');
await close();
