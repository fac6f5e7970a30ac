// The printed songbook in headless Chromium and Firefox: the pages that 1500 short titles take
// on A4 and on Letter, and for 20,000 songs the time to print: filling the songbook (the
// page's beforeprint), by title (sorted and headed, the default) and as shown, and the whole
// print to PDF by title (filling, laying out the pages and writing them), as the browser does
// before its print preview shows. Chromium's PDF is timed untagged
// too: puppeteer asks for a tagged one (with the document's structure for assistive software),
// whose making takes Chromium longer than the rest. Then the songbook as the Print button makes
// it, a slice a task, from the click to the browser asked to print, with the longest slice; and
// the book of every letter of the largest catalogue (30926 songs, each letter in its own script):
// made at once (beforeprint), by the button, and printed. In Chromium, the same button's work
// again with the CPU slowed 6x (a low phone), with the longest task it took. Needs the web build
// and `npm ci` in web/ (see the README, "In the browser"); SONGLIST_WEB_BUILD names another
// build (an older page has no book of every letter: its rows say so).
//
//   node bench/songbook.mjs        RUNS=5 ENGINES=chromium node bench/songbook.mjs
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {engines, launchBrowser} from '../web/support/browsers.mjs';
import {pagePath} from '../web/support/builds.mjs';
import {codes, editions, makeCatalogue} from '../web/support/catalogues.mjs';
import {everyLetterCatalogue} from '../web/support/every_letter.mjs';

const runs = Number(process.env.RUNS || 3);
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;
const folder = mkdtempSync(join(tmpdir(), 'songlist-bench-'));

// `count` songs of E titled with two or three common words (15 characters on average); the
// other records K. The second edition holds up to 30926 records.
const words = ['love', 'moon', 'river', 'heart', 'night', 'summer', 'dream', 'blue', 'sky', 'rain', 'dance',
  'forever', 'sweet', 'home', 'fire', 'little', 'star'];
function catalogueOf(count) {
  const records = [];
  for (let index = 0; index < editions[1].count; index += 1) {
    const title = [words[index % 17], words[(index * 7 + 3) % 17], ...(index % 3 ? [words[(index * 5) % 17]] : [])].join(' ');
    records.push(index < count ? {code: codes.E, index, title} : {code: codes.K, index, title: 'x'});
  }
  const path = join(folder, `${count}.bin`);
  writeFileSync(path, makeCatalogue(editions[1], records));
  return path;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pagesOf = (pdf) => {
  const path = join(folder, 'songbook.pdf');
  writeFileSync(path, pdf);
  return Number(execFileSync('pdfinfo', [path]).toString().match(/Pages:\s+(\d+)/)[1]);
};

const short = catalogueOf(1500);
const large = catalogueOf(20000);
const everyPath = join(folder, 'every.bin');
writeFileSync(everyPath, everyLetterCatalogue());
const bookRows = [];
console.log('| engine | 1500 short titles, A4 pages | Letter pages | 20,000 songs: fill by title ms | fill as shown ms | print to PDF ms | untagged ms | pages (A4) |');
console.log('|---|---|---|---|---|---|---|---|');
for (const engine of tested) {
  const {browser, close} = await launchBrowser(engine);
  try {
    const page = await browser.newPage();
    // Each task a message runs (the page's slices, page.js's nextTask) timed, and the tasks over
    // 50 ms that Chromium sees.
    await page.evaluateOnNewDocument(() => {
      window.sliceTimes = [];
      const Channel = MessageChannel;
      window.MessageChannel = class extends Channel {
        constructor() {
          super();
          const port = this.port1;
          Object.defineProperty(port, 'onmessage', {set(handler) {
            port.addEventListener('message', (event) => {
              const began = performance.now();
              handler(event);
              window.sliceTimes.push(performance.now() - began);
            });
            port.start();
          }});
        }
      };
      window.longTasks = [];
      try {
        new PerformanceObserver((list) => window.longTasks.push(...list.getEntries())).observe({type: 'longtask'});
      } catch {
        // Firefox sees no long tasks.
      }
    });
    await page.setViewport({width: 1100, height: 900});
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForSelector('html[data-ready]');
    const hasBook = await page.$('#songbook-scope') !== null;
    // The letters can be picked once a catalogue is open.
    await page.click('#demo');
    await page.waitForSelector('#songs tbody tr.song');
    await page.click('input[name="language"][value="E"]');
    const open = async (path, count) => {
      await (await page.$('input[type="file"]')).uploadFile(path);
      await page.waitForFunction((wanted) => document.querySelector('#matches')?.textContent.startsWith(`${wanted} of`), {},
        count.toLocaleString('en'));
    };
    await open(short, 1500);
    const a4 = pagesOf(await page.pdf({format: 'A4', timeout: 0}));
    const letter = pagesOf(await page.pdf({format: 'Letter', timeout: 0}));
    await open(large, 20000);
    const fills = [];
    const shownFills = [];
    const prints = [];
    const untagged = [];
    let pages = 0;
    const fill = () => page.evaluate(() => {
      const began = performance.now();
      dispatchEvent(new Event('beforeprint'));
      const took = performance.now() - began;
      dispatchEvent(new Event('afterprint'));
      return took;
    });
    // The Print button's songbook, from the click to the browser asked to print: {ms, slice,
    // longTask}, the longest slice and the longest task over 50 ms (0: none).
    const byButton = () => page.evaluate(() => new Promise((resolve) => {
      window.sliceTimes = [];
      window.longTasks = [];
      const print = window.print;
      const began = performance.now();
      window.print = () => {
        const ms = performance.now() - began;
        window.print = print;
        // The long tasks are told after they end; the browser's dialog would come between.
        setTimeout(() => {
          // Those of the button's work only: the observer may tell of an earlier one late.
          const longTask = Math.max(0, ...window.longTasks.filter((entry) => entry.startTime >= began)
            .map((entry) => entry.duration));
          dispatchEvent(new Event('afterprint'));
          resolve({ms, slice: Math.max(0, ...window.sliceTimes), longTask});
        }, 100);
      };
      document.getElementById('print').click();
    }));
    const buttons = [];
    for (let run = 0; run < runs; run += 1) {
      await page.select('#songbook-order', 'shown');
      shownFills.push(await fill());
      await page.select('#songbook-order', 'title');
      fills.push(await fill());
      if (hasBook) buttons.push(await byButton());
      const began = performance.now();
      const pdf = await page.pdf({format: 'A4', timeout: 0});
      prints.push(performance.now() - began);
      pages = pagesOf(pdf);
      if (engine === 'chromium') {
        const start = performance.now();
        await page.pdf({format: 'A4', timeout: 0, tagged: false});
        untagged.push(performance.now() - start);
      }
    }
    const untaggedMs = untagged.length ? median(untagged).toFixed(0) : '-';
    console.log(`| ${engine} ${await browser.version()} | ${a4} | ${letter} | ${median(fills).toFixed(0)} | ${median(shownFills).toFixed(0)} | ` +
      `${median(prints).toFixed(0)} | ${untaggedMs} | ${pages} |`);
    // The runs' times and longest slices as medians; the tasks over 50 ms as the runs that had one.
    const buttonRow = (what, made) => {
      if (made.length === 0) return `| ${engine} | ${what} | - | - | - |`;
      const long = made.map(({longTask}) => longTask).filter((longTask) => longTask > 0);
      const longTasks = long.length === 0 ? 'none'
        : `${long.length} of ${made.length} runs: ${long.map((ms) => ms.toFixed(0)).join(', ')}`;
      const slices = made.map(({slice}) => slice);
      return `| ${engine} | ${what} | ${median(made.map(({ms}) => ms)).toFixed(0)} | ` +
        `${median(slices).toFixed(1)} (${Math.max(...slices).toFixed(1)}) | ${longTasks} |`;
    };
    bookRows.push(buttonRow('Print button, 20,000 songs by title', buttons));
    if (hasBook) {
      const slowed = [];
      if (engine === 'chromium') {
        const session = await page.createCDPSession();
        await session.send('Emulation.setCPUThrottlingRate', {rate: 6});
        for (let run = 0; run < runs; run += 1) slowed.push(await byButton());
        await session.send('Emulation.setCPUThrottlingRate', {rate: 1});
        bookRows.push(buttonRow('Print button, 20,000 songs by title, CPU 6x slower', slowed));
      }
      await (await page.$('input[type="file"]')).uploadFile(everyPath);
      await page.waitForFunction(() => document.querySelector('#shown-catalogue')?.textContent.includes('every.bin'));
      await page.select('#songbook-scope', 'catalogue');
      const bookFills = [];
      const bookButtons = [];
      const bookPrints = [];
      let bookPages = 0;
      for (let run = 0; run < runs; run += 1) {
        bookFills.push(await fill());
        bookButtons.push(await byButton());
        const began = performance.now();
        bookPages = pagesOf(await page.pdf({format: 'A4', timeout: 0}));
        bookPrints.push(performance.now() - began);
      }
      const book = 'every letter, 30926 songs';
      bookRows.push(`| ${engine} | ${book}: made at once (beforeprint) | ${median(bookFills).toFixed(0)} | - | - |`);
      bookRows.push(buttonRow(`${book}: Print button`, bookButtons));
      if (engine === 'chromium') {
        const session = await page.createCDPSession();
        await session.send('Emulation.setCPUThrottlingRate', {rate: 6});
        const slowedBook = [];
        for (let run = 0; run < runs; run += 1) slowedBook.push(await byButton());
        await session.send('Emulation.setCPUThrottlingRate', {rate: 1});
        bookRows.push(buttonRow(`${book}: Print button, CPU 6x slower`, slowedBook));
      }
      bookRows.push(`| ${engine} | ${book}: print to PDF (A4, ${bookPages} pages) | ${median(bookPrints).toFixed(0)} | - | - |`);
    }
  } finally {
    await close();
  }
}
console.log();
console.log('| engine | songbook | ms (median) | longest slice ms, median (most) | tasks over 50 ms |');
console.log('|---|---|---|---|---|');
for (const row of bookRows) console.log(row);
rmSync(folder, {recursive: true, force: true});
