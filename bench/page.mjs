// The page's speed on the largest catalogue (30926 records of 255 bytes, all E), in headless
// Chromium: from choosing the file, with E already chosen, to the first rows on screen; and
// from a keystroke in Search to the rows updated on screen. Needs the web build and
// `npm ci` in web/ (see the README, "In the browser").
//
//   node bench/page.mjs            RUNS=31 node bench/page.mjs for more runs
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../web/test/browser.mjs';
import {largestCatalogue, pagePath} from '../web/test/support.mjs';

const runs = Number(process.env.RUNS || 15);
const folder = mkdtempSync(join(tmpdir(), 'songlist-bench-'));
const file = join(folder, 'largest.cat');
writeFileSync(file, largestCatalogue());

const {browser, close} = await launchChromium();
const page = await browser.newPage();
await page.setViewport({width: 1100, height: 900});
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector('html[data-ready]');
await page.click('input[name="language"][value="E"]');

// Resolves, in the page, with the milliseconds from `start` (an event on `target`, seen before
// the page's own handlers) to the first frame painted after the rows changed to what `done`
// wants.
function armTimer(target, start, done) {
  return page.evaluate((targetSelector, eventName, doneSource) => {
    const isDone = new Function(`return (${doneSource})`)();
    window.benchResult = new Promise((resolve) => {
      let began = 0;
      document.querySelector(targetSelector).addEventListener(eventName, () => { began = performance.now(); },
        {capture: true, once: true});
      const rows = document.querySelector('#songs tbody');
      const observer = new MutationObserver(() => {
        if (!began || !isDone()) return;
        observer.disconnect();
        // After the next frame's paint.
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - began)));
      });
      observer.observe(rows, {childList: true});
    });
  }, target, start, done.toString());
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const report = (what, values) => console.log(`| ${what} | ${median(values).toFixed(1)} | ${Math.max(...values).toFixed(1)} | ${values.length} |`);

const input = await page.$('input[type="file"]');
const opened = [];
for (let run = 0; run < runs + 1; run += 1) {
  await page.click('#demo'); // another catalogue in between, so that each choice lists anew
  await page.waitForFunction(() => document.querySelector('[role="status"]').textContent.startsWith('30534'));
  await armTimer('html', 'change', () => document.querySelector('[role="status"]').textContent.startsWith('30926') &&
    document.querySelectorAll('#songs tbody tr.song').length > 0);
  await input.uploadFile(file);
  const took = await page.evaluate(() => window.benchResult);
  if (run > 0) opened.push(took); // the first run warms the page up
}
const rowsInDocument = await page.$$eval('#songs tbody tr', (rows) => rows.length);

await new Promise((resolve) => setTimeout(resolve, 200));
const keystrokes = {first: [], narrowing: [], widening: []};
const matched = {};
for (let run = 0; run < runs + 1; run += 1) {
  await page.$eval('#search', (search) => { search.value = ''; search.dispatchEvent(new Event('input')); });
  await page.focus('#search');
  for (const [kind, key] of [['first', 'q'], ['narrowing', 'q'], ['widening', 'Backspace']]) {
    await armTimer('html', 'keydown', () => true);
    await page.keyboard.press(key);
    const took = await page.evaluate(() => window.benchResult);
    if (run > 0) keystrokes[kind].push(took);
    matched[kind] = await page.$eval('#matches', (element) => element.textContent);
  }
}
await close();
rmSync(folder, {recursive: true, force: true});

console.log(`The page on the largest catalogue, headless Chromium, ${runs} runs after a warm-up`);
console.log('');
console.log('| from … to the rows on screen | median ms | slowest ms | runs |');
console.log('|---|---|---|---|');
report('choosing the file (E chosen)', opened);
report(`first keystroke in Search, "q" (${matched.first})`, keystrokes.first);
report(`a keystroke that narrows, "qq" (${matched.narrowing})`, keystrokes.narrowing);
report(`Backspace that widens, "q" (${matched.widening})`, keystrokes.widening);
console.log('');
console.log(`Table rows in the document with 30926 songs listed: ${rowsInDocument}, two of them spacers.`);
