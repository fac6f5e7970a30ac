// The printed songbook in headless Chromium and Firefox: the pages that 1500 short titles take
// on A4 and on Letter, and for 20,000 songs the time to print: filling the songbook (the
// page's beforeprint), by title (sorted and headed, the default) and as shown, and the whole
// print to PDF by title (filling, laying out the pages and writing them), as the browser does
// before its print preview shows. Chromium's PDF is timed untagged
// too: puppeteer asks for a tagged one (with the document's structure for assistive software),
// whose making takes Chromium longer than the rest. Needs the web build and `npm ci`
// in web/ (see the README, "In the browser").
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
console.log('| engine | 1500 short titles, A4 pages | Letter pages | 20,000 songs: fill by title ms | fill as shown ms | print to PDF ms | untagged ms | pages (A4) |');
console.log('|---|---|---|---|---|---|---|---|');
for (const engine of tested) {
  const {browser, close} = await launchBrowser(engine);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1100, height: 900});
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForSelector('html[data-ready]');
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
    for (let run = 0; run < runs; run += 1) {
      await page.select('#songbook-order', 'shown');
      shownFills.push(await fill());
      await page.select('#songbook-order', 'title');
      fills.push(await fill());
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
  } finally {
    await close();
  }
}
rmSync(folder, {recursive: true, force: true});
