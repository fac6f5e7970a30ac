// The page's speed on the largest catalogue (30926 records of 255 bytes, all E), in headless
// Chromium: from choosing the file to the first rows on screen, and from a keystroke in Search
// to the rows updated on screen; from a click on another letter of a large catalogue of every
// letter to its rows on screen; then where the time of the first goes: the page's own
// measures of each step, and detection, decoding and folding timed apart in node (the same
// engine, V8). Needs the web build and `npm ci` in web/ (see the README, "In the browser").
//
//   node bench/page.mjs            RUNS=31 node bench/page.mjs for more runs
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {loadCore} from '../web/src/core/wasm_core.js';
import {decodeTitles, detectEncoding} from '../web/src/text/title_encodings.js';
import {matchingSongs, searchTexts} from '../web/src/text/title_search.js';
import {launchBrowser} from '../web/support/browsers.mjs';
import {modulePath, pagePath} from '../web/support/builds.mjs';
import {codes, editions, largestCatalogue, makeCatalogue} from '../web/support/catalogues.mjs';

const runs = Number(process.env.RUNS || 15);
const folder = mkdtempSync(join(tmpdir(), 'songlist-bench-'));
const file = join(folder, 'largest.cat');
const catalogue = largestCatalogue();
writeFileSync(file, catalogue);
// A catalogue as large, of every letter in turn: about 3900 songs a letter.
const mixedFile = join(folder, 'mixed.cat');
const letterCodes = Object.values(codes);
const mixedCatalogue = makeCatalogue(editions[1], Array.from({length: editions[1].count}, (_, index) =>
  ({code: letterCodes[index % letterCodes.length], index, title: String.fromCharCode(97 + (index % 26)).repeat(251)})));
writeFileSync(mixedFile, mixedCatalogue);

const {browser, close} = await launchBrowser('chromium');
const page = await browser.newPage();
await page.setViewport({width: 1100, height: 900});
// The page's measuring hook (its model's `measure`): each step it names, as a performance measure.
await page.evaluateOnNewDocument(() => {
  window.songlistMeasure = (name, step) => {
    const start = performance.now();
    const measured = () => performance.measure(name, {start});
    let result;
    try {
      result = step();
    } catch (error) {
      measured();
      throw error;
    }
    if (typeof result?.then === 'function') return result.finally(measured);
    measured();
    return result;
  };
});
const pageUrl = pathToFileURL(pagePath).href;

// Resolves, in the page, with the milliseconds from `start` (an event on `target`, seen before
// the page's own handlers) to the first frame painted after the rows changed to what `done`
// (a function, or its source) wants.
function armTimer(target, start, done) {
  return page.evaluate((targetSelector, eventName, doneSource) => {
    const isDone = new Function(`return (${doneSource})`)();
    window.benchResult = new Promise((resolve) => {
      let began = 0;
      document.querySelector(targetSelector).addEventListener(eventName, () => {
        began = performance.now();
        window.benchBegan = began;
      }, {capture: true, once: true});
      const rows = document.querySelector('#songs tbody');
      const observer = new MutationObserver(() => {
        if (!began || !isDone()) return;
        observer.disconnect();
        // After the next frame's paint.
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - began)));
      });
      observer.observe(rows, {childList: true});
    });
  }, target, start, typeof done === 'string' ? done : done.toString());
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (what, values) => `| ${what} | ${median(values).toFixed(1)} | ${Math.max(...values).toFixed(1)} |`;
// The tool's own lines (under the status in sentences) name the catalogue listed.
const listed = () => document.querySelector('#tool-output').textContent.startsWith('30926') &&
  document.querySelectorAll('#songs tbody tr.song').length > 0;

// Chooses the largest catalogue; returns the time to its rows on screen and the page's measures.
async function chooseLargest() {
  await page.click('#demo'); // another catalogue in between, so that each choice lists anew
  await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30534'));
  await armTimer('html', 'change', listed);
  await (await page.$('input[type="file"]')).uploadFile(file);
  const took = await page.evaluate(() => window.benchResult);
  return {took, steps: await pageSteps()};
}

// The page's measures of the steps since the timer's event: those of the catalogue chosen, once
// the steps left for after the first paint have run too.
const pageSteps = async () => {
  await new Promise((resolve) => setTimeout(resolve, 300));
  return page.evaluate(() => Object.fromEntries(performance.getEntriesByType('measure')
    .filter((measure) => measure.startTime >= window.benchBegan)
    .map((measure) => [measure.name, measure.duration])));
};
const addSteps = (to, measured) => {
  for (const [name, duration] of Object.entries(measured)) (to[name] ??= []).push(duration);
};

// A first load: a page just loaded, no letter picked: the page counts the songs of every
// letter, then lists the one with the most.
const firstLoad = [];
const firstSteps = {};
for (let run = 0; run < runs + 1; run += 1) {
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready]');
  await armTimer('html', 'change', listed);
  await (await page.$('input[type="file"]')).uploadFile(file);
  const took = await page.evaluate(() => window.benchResult);
  if (run === 0) continue; // the first run warms the browser up
  firstLoad.push(took);
  addSteps(firstSteps, await pageSteps());
}

await page.goto(pageUrl);
await page.waitForSelector('html[data-ready]');
// The letters can be picked once a catalogue is open.
await page.click('#demo');
await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30534'));
await page.click('input[name="language"][value="E"]');
const opened = [];
const steps = {};
for (let run = 0; run < runs + 1; run += 1) {
  const {took, steps: measured} = await chooseLargest();
  if (run === 0) continue;
  opened.push(took);
  addSteps(steps, measured);
}
const rowsInDocument = await page.$$eval('#songs tbody tr', (rows) => rows.length);

await new Promise((resolve) => setTimeout(resolve, 200));
const strokes = [['first', 'q'], ['narrowing', 'q'], ['widening', 'Backspace'], ['cleared', 'Backspace'],
  ['digit', '7']];
const keystrokes = Object.fromEntries(strokes.map(([kind]) => [kind, []]));
const matched = {};
for (let run = 0; run < runs + 1; run += 1) {
  await page.$eval('#search', (search) => { search.value = ''; search.dispatchEvent(new Event('input')); });
  await page.focus('#search');
  for (const [kind, key] of strokes) {
    await armTimer('html', 'keydown', () => true);
    await page.keyboard.press(key);
    const took = await page.evaluate(() => window.benchResult);
    if (run > 0) keystrokes[kind].push(took);
    matched[kind] = await page.$eval('#matches', (element) => element.textContent);
  }
}

// A letter switch: the catalogue of every letter open, a click on another letter; no search.
await page.$eval('#search', (search) => { search.value = ''; search.dispatchEvent(new Event('input')); });
await (await page.$('input[type="file"]')).uploadFile(mixedFile);
await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30926 songs (E)'));
await pageSteps(); // the steps left for after the paint
const switches = [];
const switchSteps = {};
const switchLetters = ['J', 'K', 'C', 'E'];
for (let run = 0; run < runs + 1; run += 1) {
  const letter = switchLetters[run % switchLetters.length];
  await armTimer('html', 'click', `() => document.querySelector('#tool-output').textContent.startsWith('30926 songs (${letter})')`);
  await page.click(`input[name="language"][value="${letter}"]`);
  const took = await page.evaluate(() => window.benchResult);
  const measured = await pageSteps();
  if (run === 0) continue;
  switches.push(took);
  addSteps(switchSteps, measured);
}
const switchedSongs = await page.$eval('#matches', (element) => element.textContent);
await close();
rmSync(folder, {recursive: true, force: true});

// The steps of the module, decoding and searching apart, in node on the same bytes.
const core = await loadCore(createRequire(import.meta.url)(modulePath));
const timedInNode = (step) => {
  const times = [];
  let value;
  for (let run = 0; run < runs + 1; run += 1) {
    const start = performance.now();
    value = step();
    if (run > 0) times.push(performance.now() - start);
  }
  return {times, value};
};
// The times of `step` on a session opened for it each run and closed after, the opening not
// counted: a count is made once a session.
function timedOnSession(bytes, step) {
  const times = [];
  for (let run = 0; run < runs + 1; run += 1) {
    const opened = core.open(bytes);
    const start = performance.now();
    step(opened);
    if (run > 0) times.push(performance.now() - start);
    opened.close();
  }
  return times;
}
const session = core.open(catalogue);
const result = session.list('largest.cat', 'E');
const mixed = core.open(mixedCatalogue);
const nodeSteps = {
  'opening the catalogue in the module, then closing it': timedInNode(() => core.open(catalogue).close()).times,
  'counting (the module)': timedOnSession(catalogue, (opened) => opened.counts),
  'listing (the module)': timedInNode(() => session.list('largest.cat', 'E')).times,
  'listing another letter of the mixed catalogue (the module)': timedInNode(() => mixed.list('mixed.cat', 'J')).times,
  'detection (detectEncoding)': timedInNode(() => detectEncoding(catalogue, result.songs)).times,
  'decoding, encoding chosen': timedInNode(() => decodeTitles(catalogue, result.songs, 'utf-8')).times,
  'decoding with auto (detection included)': timedInNode(() => decodeTitles(catalogue, result.songs,
    detectEncoding(catalogue, result.songs))).times,
};
const titles = decodeTitles(catalogue, result.songs, detectEncoding(catalogue, result.songs));
const folded = timedInNode(() => searchTexts(result.songs.numbers, titles));
nodeSteps['folding every title (searchTexts)'] = folded.times;
nodeSteps['one search among them all, "q"'] = timedInNode(() => matchingSongs(folded.value, 'q')).times;
session.close();
mixed.close();

console.log(`The page on the largest catalogue, headless Chromium, ${runs} runs after a warm-up`);
console.log('');
console.log('| from … to the rows on screen | median ms | slowest ms |');
console.log('|---|---|---|');
console.log(row('choosing the file, `E` already chosen', opened));
console.log(row('choosing the file on a first load (no letter picked yet)', firstLoad));
console.log(row(`first keystroke in Search: \`q\` (${matched.first})`, keystrokes.first));
console.log(row(`a keystroke that narrows: \`qq\` (${matched.narrowing})`, keystrokes.narrowing));
console.log(row(`Backspace that widens again: \`q\` (${matched.widening})`, keystrokes.widening));
console.log(row(`Backspace that clears the search (${matched.cleared})`, keystrokes.cleared));
console.log(row(`a digit: \`7\` (${matched.digit})`, keystrokes.digit));
console.log(row(`another letter of a catalogue of every letter (${switchedSongs})`, switches));
console.log('');
console.log('Where the time goes, as the page measures its steps:');
console.log('');
console.log('| step | median ms, file chosen, `E` chosen | file chosen, first load | another letter |');
console.log('|---|---|---|---|');
// A step that one of them does not take (a letter already chosen needs no count) shows as –.
const stepMedian = (times) => (times ? median(times).toFixed(1) : '–');
for (const name of new Set([...Object.keys(firstSteps), ...Object.keys(steps), ...Object.keys(switchSteps)])) {
  console.log(`| ${name} | ${stepMedian(steps[name])} | ${stepMedian(firstSteps[name])} | ${stepMedian(switchSteps[name])} |`);
}
const rest = (total, measured) => (median(total) - ['read', 'open', 'count', 'list', 'detect', 'decode', 'table']
  .reduce((sum, name) => sum + median(measured[name] ?? [0]), 0)).toFixed(1);
console.log(`| the rest: the event, style, layout and the first paint | ${rest(opened, steps)} | ${rest(firstLoad, firstSteps)} | ${
  rest(switches, switchSteps)} |`);
console.log('');
console.log('The same steps apart, in node:');
console.log('');
console.log('| step | median ms |');
console.log('|---|---|');
for (const [name, times] of Object.entries(nodeSteps)) console.log(`| ${name} | ${median(times).toFixed(1)} |`);
console.log('');
console.log(`Table rows in the document with 30926 songs listed: ${rowsInDocument}, two of them spacers.`);
