// How long the page's detection takes to judge a letter of 1500 titles of real text
// (web/support/real_titles.json, and the Vietnamese of web/support/vietnamese_titles.json) in
// each legacy encoding, one of 1500 ASCII titles and a Big5 one, and one of 1500 UTF-8 titles and
// a Windows-1252 one, in node, Chromium and Firefox ESR; and, in a fresh page, the first judging
// (which makes the character tables, unless the page was idle long enough to make them before).
// Needs `npm ci` in web/.
//
//   node bench/detection.mjs            RUNS=101 node bench/detection.mjs for more runs
import {join} from 'node:path';

import {bundleModules} from '../web/bundle.mjs';
import {detectEncoding} from '../web/src/text/title_encodings.js';
import {engines, launchBrowser} from '../web/support/browsers.mjs';
import {repository} from '../web/support/builds.mjs';
import {encode, lay} from '../web/support/title_corpus.mjs';
import {realTitles} from '../web/support/real_titles.mjs';
import {vietnameseTitles} from '../web/support/vietnamese_corpus.mjs';

const runs = Number(process.env.RUNS || 51);
const titles = {...realTitles(), 'vi messages': vietnameseTitles().vi.heldOut};

// A letter of `count` titles of `group`, one after the other as often as needed, in `encoding`.
function letterOf(group, encoding, count = 1500) {
  const written = titles[group].map((title) => encode(title, encoding)).filter(Boolean);
  return Array.from({length: count}, (_, song) => written[song % written.length]);
}
const cases = {
  'Simplified Chinese, GB18030': letterOf('zh-Hans', 'gb18030'),
  'Traditional Chinese, Big5': letterOf('zh-Hant', 'big5'),
  'Japanese, Shift_JIS': letterOf('ja', 'shift_jis'),
  'Korean, EUC-KR': letterOf('ko', 'euc-kr'),
  'Spanish, French, Portuguese, Windows-1252': letterOf('latin', 'windows-1252'),
  'Vietnamese, Windows-1258': letterOf('vi messages', 'windows-1258'),
  'Vietnamese, TCVN3': letterOf('vi messages', 'tcvn'),
  'Vietnamese, VISCII': letterOf('vi messages', 'viscii'),
  'Vietnamese, VNI': letterOf('vi messages', 'vni'),
  'Japanese, UTF-8': letterOf('ja', 'utf-8'),
  '1500 ASCII and one Big5': [...letterOf('en', 'utf-8', 750), encode('模擬觸控螢幕 (TV Size)', 'big5'), ...letterOf('en', 'utf-8', 750)],
  '1500 Spanish UTF-8 and one Windows-1252': [...letterOf('latin', 'utf-8', 750), encode('Bésame mucho', 'windows-1252'),
    ...letterOf('latin', 'utf-8', 750)],
};

// Runs in node and in the page: the first judging's ms, then the median and slowest of `runs`.
const measure = `(detectEncoding, letters, runs) => {
  const figures = {};
  for (const [name, {catalogue, songs}] of Object.entries(letters)) {
    const times = [];
    let encoding;
    for (let run = 0; run <= runs; run += 1) {
      // Ten judgings a run after the first, as Firefox's clock counts whole milliseconds.
      const start = performance.now();
      for (let judging = 0; judging < (run === 0 ? 1 : 10); judging += 1) encoding = detectEncoding(catalogue, songs);
      times.push((performance.now() - start) / (run === 0 ? 1 : 10));
    }
    const first = times.shift();
    times.sort((a, b) => a - b);
    figures[name] = {encoding, first, median: times[times.length >> 1], slowest: times[times.length - 1]};
  }
  return figures;
}`;
// The page's detection bundled as the page bundles it, in `detection`.
const {script} = await bundleModules({resolveDir: join(repository, 'web', 'src'),
  contents: "export {detectEncoding} from './text/title_encodings.js';\n"}, {globalName: 'detection'});

const laid = Object.fromEntries(Object.entries(cases).map(([name, bytes]) => [name, lay(bytes)]));
const results = {node: new Function(`return ${measure};`)()(detectEncoding, laid, runs)};
for (const engine of engines) {
  const {browser, close} = await launchBrowser(engine);
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.addScriptTag({content: `${script}\nwindow.measure = ${measure};`});
  const sent = Object.fromEntries(Object.entries(laid).map(([name, {catalogue, songs}]) =>
    [name, {catalogue: Buffer.from(catalogue).toString('base64'), offsets: [...songs.titleOffsets], sizes: [...songs.titleSizes]}]));
  results[engine] = await page.evaluate((letters, count) => window.measure(detection.detectEncoding, Object.fromEntries(Object.entries(letters)
    .map(([name, {catalogue, offsets, sizes}]) => [name, {catalogue: Uint8Array.from(atob(catalogue), (c) => c.charCodeAt(0)),
      songs: {numbers: new Uint32Array(offsets.length), titleOffsets: Uint32Array.from(offsets), titleSizes: Uint32Array.from(sizes)}}])), count),
  sent, runs);
  await close();
}

const wheres = Object.keys(results);
console.log(`| letter of 1500 titles | read as | ${wheres.map((where) => `${where} ms`).join(' | ')} |`);
console.log(`|---|---|${wheres.map(() => '---').join('|')}|`);
for (const name of Object.keys(cases)) {
  const cells = wheres.map((where) => {
    const {median, slowest} = results[where][name];
    return `${median.toFixed(2)} (${slowest.toFixed(2)})`;
  });
  console.log(`| ${name} | ${results.node[name].encoding} | ${cells.join(' | ')} |`);
}
console.log(`| the first judging in a fresh page (tables made) | | ${wheres.map((where) =>
  results[where][Object.keys(cases)[0]].first.toFixed(1)).join(' | ')} |`);
console.log(`ms: median (slowest) of ${runs} runs after the first`);
