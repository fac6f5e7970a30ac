// The printed songbook, in Chromium and Firefox: the page prints to PDF as the browser prints
// it (beforeprint fills the songbook), and the PDF is read back with pdftotext, word by word
// with the place of each word on its page. Only Chromium numbers the pages ("page N of M"):
// Firefox has no page margin boxes, and its own header and footer are left out of a PDF that
// its driver prints.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {songbookColumnGap, songbookNumberGap} from '../src/songbook.js';
import {pagePath} from '../support/builds.mjs';
import {codes, editions, makeCatalogue} from '../support/catalogues.mjs';
import {scratchFolder} from './support.mjs';

const folder = scratchFolder();
const pageUrl = pathToFileURL(pagePath).href;
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

// Short titles of two or three words, none of them a bare number (so that a printed word that
// is all digits is a song's number).
const words = ['love', 'moon', 'river', 'heart', 'night', 'summer', 'dream', 'blue', 'sky', 'rain', 'dance',
  'forever', 'sweet', 'home', 'fire', 'little', 'star'];
const shortTitle = (index) => [words[index % 17], words[(index * 7 + 3) % 17], ...(index % 3 ? [words[(index * 5) % 17]] : [])].join(' ');
const longTitle = Array.from({length: 24}, (_, at) => `w${String(at + 1).padStart(2, '0')}`).join(' ');
const longWord = `Supercalifragilistic${'expialidocious'.repeat(3)}`;

// A catalogue whose letter E holds `count` songs (short titles, and a long one of many words and
// one of one long word among them, or each titled `titleOf(index)`) and whose other records are K.
const mixedTitle = (index) => (index === 40 ? longTitle : index === 90 ? longWord : shortTitle(index));
function songbookCatalogue(count, titleOf = mixedTitle) {
  const records = [];
  const titles = [];
  for (let index = 0; index < editions[0].count; index += 1) {
    if (index < count) {
      const title = titleOf(index);
      records.push({code: codes.E, index, title});
      titles.push(title);
    } else {
      records.push({code: codes.K, index, title: 'x'});
    }
  }
  return {bytes: makeCatalogue(editions[0], records), songs: titles.map((title, index) => [String(700001 + index), title])};
}

// The words of a PDF, page by page: {text, xMin, yMin, xMax, yMax} in points from the top left.
function pdfWords(path) {
  const html = execFileSync('pdftotext', ['-bbox', path, '-'], {maxBuffer: 1 << 28}).toString('utf8');
  const entities = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'"};
  return html.split('<page ').slice(1).map((page) => {
    const [, width, height] = page.match(/width="([\d.]+)" height="([\d.]+)"/);
    const pageWords = [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
      .map(([, xMin, yMin, xMax, yMax, text]) => ({xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax,
        text: text.replace(/&(\w+);/g, (_, name) => entities[name])}));
    return {width: +width, height: +height, words: pageWords};
  });
}

const lineOf = (words) => words.map((word) => word.text).join(' ');
// Blanks dropped, and ligatures (Firefox prints "fi" as one) as their letters.
const squeeze = (text) => text.normalize('NFKC').replace(/\s+/g, '');

// A printed page read back: its heading (the words of its first line), its footer (the
// words in the bottom margin), and its songs column by column, each {number, words}. A song's
// words are those right of its number's column, from its number's line down to the next number.
function readPage({width, height, words}) {
  const top = Math.min(...words.map((word) => word.yMin));
  const bottom = height - 40; // in the bottom margin: 14 mm is 40 pt
  const heading = words.filter((word) => word.yMin < top + 3);
  const footer = words.filter((word) => word.yMin >= bottom);
  const body = words.filter((word) => word.yMin >= top + 3 && word.yMin < bottom);
  const numbers = body.filter((word) => /^\d+$/.test(word.text));
  // The columns, each where its numbers end (they are aligned right).
  const columnEnds = [];
  for (const number of numbers) {
    if (!columnEnds.some((end) => Math.abs(end - number.xMax) < 1)) columnEnds.push(number.xMax);
  }
  columnEnds.sort((a, b) => a - b);
  const columnOf = (word) => columnEnds.findLastIndex((end) => end <= word.xMin + 1);
  const columnEnding = (word) => columnEnds.findIndex((end) => Math.abs(end - word.xMax) < 1);
  const songs = numbers.map((number) => ({number: number.text, column: columnEnding(number), y: number.yMin, words: []}))
    .sort((a, b) => a.column - b.column || a.y - b.y);
  for (const word of body) {
    if (numbers.includes(word)) continue;
    const column = columnOf(word);
    const owner = songs.findLast((song) => song.column === column && song.y <= word.yMin + 4);
    assert.ok(owner, `"${word.text}" printed before any song of its column`);
    owner.words.push(word);
  }
  const columnStarts = columnEnds.map((end, column) => Math.min(...numbers.filter((word) => columnEnding(word) === column).map((word) => word.xMin)));
  return {width, heading: lineOf(heading), footer: lineOf(footer), songs, columnEnds, columnStarts};
}

for (const engine of tested) {
  describe(`the printed songbook in ${engine}`, () => {
    let browser;
    let page;

    before(async () => {
      browser = await launchBrowser(engine);
      page = await browser.browser.newPage();
      await page.setViewport({width: 1100, height: 900});
      await page.goto(pageUrl);
      await page.waitForSelector('html[data-ready]');
    });
    after(async () => {
      await browser?.close();
    });

    async function chooseFile(bytes, name, letter) {
      const path = join(folder, name);
      writeFileSync(path, bytes);
      await page.click(`input[name="language"][value="${letter}"]`);
      await page.evaluate(() => { document.querySelector('[role="status"]').textContent = ''; });
      await (await page.$('input[type="file"]')).uploadFile(path);
      await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    }

    async function printed(format) {
      const path = join(folder, `songbook-${engine}-${format}.pdf`);
      writeFileSync(path, await page.pdf({format, timeout: 0}));
      return path;
    }

    // First, before any catalogue is chosen.
    test('with no catalogue listed, the page prints as itself', async () => {
      const text = execFileSync('pdftotext', [await printed('A4'), '-']).toString('utf8');
      assert.match(text, /songlist/);
      assert.match(text, /Try the demo catalogue/);
      assert.match(text, /Title encoding/);
    });

    test('1500 short titles print in columns on half the pages of one column or fewer, A4 and Letter', async () => {
      const {bytes, songs} = songbookCatalogue(1500);
      await chooseFile(bytes, 'short.bin', 'E');
      for (const format of ['A4', 'Letter']) {
        const path = await printed(format);
        const pages = pdfWords(path).map(readPage);
        // One column held 52 songs a page: 29 pages.
        assert.ok(pages.length <= 14, `${format}: ${pages.length} pages`);
        // Columns are filled one after the other: the last page may use fewer.
        assert.ok(pages.slice(0, -1).every((read) => read.columnEnds.length >= 2), `${format}: ${pages.map((read) => read.columnEnds.length)} columns`);
        // Every page headed; in Chromium numbered too.
        for (const [at, read] of pages.entries()) {
          assert.equal(read.heading, 'short.bin · Language E · 1500 songs', `${format}, page ${at + 1}`);
          if (engine === 'chromium') assert.equal(read.footer, `page ${at + 1} of ${pages.length}`);
        }
        // Every song, in order down each column and across.
        const printedSongs = pages.flatMap((read) => read.songs).map((song) => [song.number, squeeze(lineOf(song.words))]);
        assert.deepEqual(printedSongs, songs.map(([number, title]) => [number, squeeze(title)]), format);
        // No control of the page.
        const text = execFileSync('pdftotext', [path, '-']).toString('utf8');
        assert.doesNotMatch(text, /Search|Download|Title encoding|Try the demo|Print songbook|Tap a song|Catalogue:/);
      }
    });

    test('a long title wraps under itself and never into the next column', async () => {
      const {bytes, songs} = songbookCatalogue(300);
      await chooseFile(bytes, 'long.bin', 'E');
      const pages = pdfWords(await printed('A4')).map(readPage);
      const all = pages.flatMap((read) => read.songs.map((song) => ({...song, read})));
      for (const title of [longTitle, longWord]) {
        const number = songs.find(([, shown]) => shown === title)[0];
        const song = all.find((printedSong) => printedSong.number === number);
        assert.equal(squeeze(lineOf(song.words)), squeeze(title));
        const lines = new Set(song.words.map((word) => Math.round(word.yMin)));
        assert.ok(lines.size >= 2, `${title}: on ${lines.size} line`);
        // Every line of it starts where its first line does, right of the number...
        const start = song.words[0].xMin;
        assert.ok(start > song.read.columnEnds[song.column], 'the title starts after its number');
        for (const word of song.words) assert.ok(word.xMin >= start - 0.5, `"${word.text}" at ${word.xMin}, the title at ${start}`);
        // ...and ends before the next column (or the page's edge).
        const limit = song.read.columnStarts[song.column + 1] ?? pages[0].width;
        for (const word of song.words) assert.ok(word.xMax < limit, `"${word.text}" ends at ${word.xMax}, the next column starts at ${limit}`);
      }
    });

    test('the columns are as many as the titles leave room for', async () => {
      const sentence = (size) => (index) => `${shortTitle(index)} ${'lalala '.repeat(20)}`.slice(0, size).trim();
      const cases = [
        {titles: 'short', titleOf: shortTitle, columns: 3},
        {titles: 'of 35 characters', titleOf: sentence(35), columns: 2},
        {titles: 'of 15 Japanese characters', titleOf: (index) => '夜空ノムコウさくら君と夏祭り夏の'.slice(index % 3) + '夜空ノ'.slice(0, index % 3), columns: 2},
        {titles: 'of 80 characters', titleOf: sentence(80), columns: 1},
      ];
      for (const {titles, titleOf, columns} of cases) {
        const {bytes, songs} = songbookCatalogue(400, titleOf);
        await chooseFile(bytes, 'columns.bin', 'E');
        const pages = pdfWords(await printed('A4')).map(readPage);
        assert.equal(pages[0].columnEnds.length, columns, titles);
        // The gaps printed are those the column count was worked out with, in em of 9 pt: after
        // each number, and between the columns, which share A4's width less its 12 mm margins.
        const {columnEnds, songs: firstSongs} = pages[0];
        for (const song of firstSongs) {
          const gap = song.words[0].xMin - columnEnds[song.column];
          assert.ok(Math.abs(gap - songbookNumberGap * 9) < 0.75, `${titles}: ${gap} pt after ${song.number}`);
        }
        if (columns > 1) {
          const pitch = (columnEnds.at(-1) - columnEnds[0]) / (columns - 1);
          // Each column and a gap: (width + gap) / columns.
          const columnGap = columns * pitch - (pages[0].width - 2 * 12 * 72 / 25.4);
          assert.ok(Math.abs(columnGap - songbookColumnGap * 9) < 1, `${titles}: ${columnGap} pt between columns`);
        }
        assert.deepEqual(pages.flatMap((read) => read.songs).map((song) => squeeze(lineOf(song.words))),
          songs.map(([, title]) => squeeze(title)), titles);
      }
    });

    test('the songs Search matches, and only those, are printed', async () => {
      const {bytes, songs} = songbookCatalogue(400);
      await chooseFile(bytes, 'search.bin', 'E');
      await page.type('#search', 'river');
      try {
        const wanted = songs.filter(([, title]) => title.includes('river'));
        const pages = pdfWords(await printed('A4')).map(readPage);
        assert.equal(pages[0].heading, `search.bin · Language E · ${wanted.length} songs`);
        assert.deepEqual(pages.flatMap((read) => read.songs).map((song) => [song.number, squeeze(lineOf(song.words))]),
          wanted.map(([number, title]) => [number, squeeze(title)]));
      } finally {
        await page.click('#search', {clickCount: 3});
        await page.keyboard.press('Backspace');
      }
    });
  });

  describe(`the songbook printed from a dark page in ${engine}`, () => {
    test('is black on white', async () => {
      const browser = await launchBrowser(engine, {colorScheme: 'dark'});
      try {
        const page = await browser.browser.newPage();
        await page.goto(pageUrl);
        await page.waitForSelector('html[data-ready]');
        assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
        await page.click('#demo');
        await page.waitForFunction(() => document.querySelector('#songs tbody tr.song'));
        const path = join(folder, `dark-${engine}.pdf`);
        writeFileSync(path, await page.pdf({format: 'A4', printBackground: true}));
        // The first page's mean lightness (0 black, 1 white), and the darkest text's, from its
        // grey image (a binary PGM: a three-line header, then a byte a pixel).
        const image = execFileSync('pdftoppm', ['-f', '1', '-singlefile', '-r', '30', '-gray', path]);
        const header = image.subarray(0, 20).toString('latin1').match(/^P5\s+\d+\s+\d+\s+255\s/)[0];
        const pixels = image.subarray(header.length);
        const mean = pixels.reduce((sum, pixel) => sum + pixel, 0) / pixels.length / 255;
        const darkest = pixels.reduce((least, pixel) => Math.min(least, pixel), 255) / 255;
        assert.ok(mean > 0.8, `mean lightness ${mean}`);
        assert.ok(darkest < 0.2, `darkest ${darkest}`);
      } finally {
        await browser.close();
      }
    });
  });
}
