// The printed songbook, in Chromium and Firefox: the page prints to PDF as the browser prints
// it (beforeprint fills the songbook), and the PDF is read back with pdftotext, word by word
// with the place of each word on its page. Only Chromium numbers the pages ("page N of M"):
// Firefox has no page margin boxes, and its own header and footer are left out of a PDF that
// its driver prints.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {beforeEach, describe, test} from 'node:test';

import {encode} from '../support/title_corpus.mjs';
import {songbookColumnGap, songbookNumberGap} from '../src/view/songbook_print.js';
import {codes, editions, filledCatalogue, makeCatalogue} from '../support/catalogues.mjs';
import {everyLetterCatalogue} from '../support/every_letter.mjs';
import {chooseFile, openDemo, pickLetter, search, testedEngines, useBrowser, withBrowser} from './page_driver.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();

// Short titles of two or three words. No title of a test holds a word of six digits, so that a
// printed word of six digits is a song's number.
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
// A section's heading starts at its column's left edge, left of where the numbers end: `items`
// are the sections' headings ({heading, column, y, yMax}) and the songs, in print order.
function readPage({width, height, words}) {
  const top = Math.min(...words.map((word) => word.yMin));
  const bottom = height - 40; // in the bottom margin: 14 mm is 40 pt
  const heading = words.filter((word) => word.yMin < top + 3);
  const footer = words.filter((word) => word.yMin >= bottom);
  const body = words.filter((word) => word.yMin >= top + 3 && word.yMin < bottom);
  const numbers = body.filter((word) => /^\d{6}$/.test(word.text));
  // The columns, each where its numbers end (they are aligned right).
  const columnEnds = [];
  for (const number of numbers) {
    if (!columnEnds.some((end) => Math.abs(end - number.xMax) < 1)) columnEnds.push(number.xMax);
  }
  columnEnds.sort((a, b) => a - b);
  const columnEnding = (word) => columnEnds.findIndex((end) => Math.abs(end - word.xMax) < 1);
  const columnStarts = columnEnds.map((end, column) => Math.min(...numbers.filter((word) => columnEnding(word) === column).map((word) => word.xMin)));
  const columnOf = (word) => columnStarts.findLastIndex((start) => start <= word.xMin + 1);
  const songs = numbers.map((number) => ({number: number.text, column: columnEnding(number), y: number.yMin, yMax: number.yMax, words: []}))
    .sort((a, b) => a.column - b.column || a.y - b.y);
  const sectionHeadings = [];
  for (const word of body) {
    if (numbers.includes(word)) continue;
    const column = columnOf(word);
    if (word.xMin + 1 < columnEnds[column]) {
      const line = sectionHeadings.find((found) => found.column === column && Math.abs(found.y - word.yMin) < 2);
      if (line) line.words.push(word);
      else sectionHeadings.push({column, y: word.yMin, yMax: word.yMax, words: [word]});
      continue;
    }
    const owner = songs.findLast((song) => song.column === column && song.y <= word.yMin + 4);
    assert.ok(owner, `"${word.text}" printed before any song of its column`);
    owner.words.push(word);
  }
  const items = [...sectionHeadings.map(({column, y, yMax, words: line}) => ({heading: lineOf(line), column, y, yMax})), ...songs]
    .sort((a, b) => a.column - b.column || a.y - b.y);
  return {width, heading: lineOf(heading), headingWords: heading, footer: lineOf(footer), songs, items, columnEnds, columnStarts};
}

// The sections of a printed songbook, page after page: [heading, [title squeezed, ...]].
function printedSections(pages) {
  const sections = [];
  for (const item of pages.flatMap((read) => read.items)) {
    if ('heading' in item) sections.push([item.heading, []]);
    else sections.at(-1)[1].push(squeeze(lineOf(item.words)));
  }
  return sections;
}

// One catalogue of titles in every script, each letter in the encoding its catalogues use (the
// page reads the script from it), and the songbook each prints by title: its headings and, under
// each, its titles in the script's order. Songs of one letter stand apart in the file, so that
// no order comes from the file's.
const scriptLetters = [
  {letter: 'J', encoding: 'shift_jis', titles: ['夜空ノムコウ', 'さくら', 'サクラ色', 'かもめ', 'がんばれ', 'あいのうた', 'Love Song',
    '1999', 'わたし', 'ヴィーナス', 'らいおん', '愛唄', 'ゆず', '「ＬＯＶＥマシーン」'], sections: [
    ['#', ['1999']], ['あ', ['愛唄', 'あいのうた', 'ヴィーナス']], ['か', ['かもめ', 'がんばれ']], ['さ', ['さくら', 'サクラ色']],
    ['や', ['ゆず', '夜空ノムコウ']], ['ら', ['らいおん']], ['わ', ['わたし']],
    ['L', ['Love Song', '「ＬＯＶＥマシーン」']]]},
  // By strokes: 一 1, 人 十 2, 大 3, 中 月 4, 我 7, 愛 13.
  {letter: 'C', encoding: 'big5', titles: ['愛', '我愛你', '月亮代表我的心', '中', '人', '大海', '一生 (Live)', 'Super Star', '十',
    '2002年的第一場雪', '朋友'], sections: [
    ['一字', ['人', '十', '中', '愛']], ['二字', ['一生 (Live)', '大海', '朋友']], ['三字', ['我愛你']],
    ['七字', ['2002年的第一場雪', '月亮代表我的心']], ['S', ['Super Star']]]},
  // By pinyin: ài, dà, rén, zhōng; dàhǎi, nǐhǎo, péngyou.
  {letter: 'E', encoding: 'gb18030', titles: ['中', '人', '大', '爱', '你好', '朋友', '大海', 'Super Star', '月亮代表我的心'], sections: [
    ['一字', ['爱', '大', '人', '中']], ['二字', ['大海', '你好', '朋友']], ['七字', ['月亮代表我的心']], ['S', ['Super Star']]]},
  {letter: 'K', encoding: 'euc-kr', titles: ['하늘', '사랑', '싸움', '가을', '까치', '나비', 'Love', '1996', '애인', '바다', '빠른'], sections: [
    ['#', ['1996']], ['ㄱ', ['가을', '까치']], ['ㄴ', ['나비']], ['ㅂ', ['바다', '빠른']], ['ㅅ', ['사랑', '싸움']], ['ㅇ', ['애인']],
    ['ㅎ', ['하늘']], ['L', ['Love']]]},
  {letter: 'V', encoding: 'utf-8', titles: ['Ước mơ', 'Uống', 'Ai', 'Ăn năn', 'Ánh trăng', 'Âm thầm', 'Đêm đông', 'Dạ khúc', 'Em',
    'Ê a', 'Ơn', 'Ôi', 'Ong', '123'], sections: [
    ['#', ['123']], ['A', ['Ai', 'Ánh trăng']], ['Ă', ['Ăn năn']], ['Â', ['Âm thầm']], ['D', ['Dạ khúc']], ['Đ', ['Đêm đông']],
    ['E', ['Em']], ['Ê', ['Ê a']], ['O', ['Ong']], ['Ô', ['Ôi']], ['Ơ', ['Ơn']], ['U', ['Uống']], ['Ư', ['Ước mơ']]]},
  {letter: 'S', encoding: 'windows-1252', titles: ['Zorro', 'Ábaco', '99 Luftballons', 'Ñandú', 'Nube', 'Nana', 'abba', '¡Ay, Jalisco!',
    '¿Quién será?', 'Émile', 'Eagle', 'Ölberg'], sections: [
    ['#', ['99 Luftballons']], ['A', ['Ábaco', 'abba', '¡Ay, Jalisco!']], ['E', ['Eagle', 'Émile']], ['N', ['Nana', 'Nube']], ['Ñ', ['Ñandú']],
    ['O', ['Ölberg']], ['Q', ['¿Quién será?']], ['Z', ['Zorro']]]},
];
function scriptsCatalogue() {
  const records = [];
  for (const [at, {letter, encoding, titles}] of scriptLetters.entries()) {
    for (const [song, title] of titles.entries()) records.push({code: codes[letter], index: 1000 * at + song, title: encode(title, encoding)});
  }
  return filledCatalogue(records, (index) => ({code: codes.F, index, title: 'x'}));
}

// Sections A to Z of one to four songs each, the first one each time of another size.
function sectionsCatalogue(shift) {
  const titles = [];
  for (const [at, letter] of [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].entries()) {
    for (let song = 0; song < 1 + ((at + shift) % 4); song += 1) titles.push(`${letter}${words[(at + song) % 17]} ${words[song]}`);
  }
  return songbookCatalogue(titles.length, (index) => titles[index]).bytes;
}

for (const engine of testedEngines) {
  describe(`the printed songbook in ${engine}`, () => {
    const browser = useBrowser(engine);

    // The page printed to a PDF, as the browser prints it: its path.
    async function printed(page, format, size = {format}) {
      const path = join(folder, `songbook-${engine}-${format}.pdf`);
      writeFileSync(path, await page.pdf({...size, timeout: 0}));
      return path;
    }

    // What the songbook holds: 'title', 'number' or 'shown'.
    const printBy = (page, by) => page.select('#songbook-order', by);

    // Before any catalogue is chosen.
    test('the songbook prints by title until another order is chosen', async () => {
      const page = await browser.open();
      assert.equal(await page.$eval('#songbook-order', (select) => select.value), 'title');
      assert.deepEqual(await page.$$eval('#songbook-order option', (options) => options.map((option) => option.textContent)),
        ['by title', 'by number', 'as shown']);
    });

    test('with no catalogue listed, the page prints as itself', async () => {
      const page = await browser.open();
      const text = execFileSync('pdftotext', [await printed(page, 'A4'), '-']).toString('utf8');
      assert.match(text, /songlist/);
      assert.match(text, /Open a song catalogue/);
      assert.match(text, /Try the demo catalogue/);
    });

    test('1500 short titles print in columns on half the pages of one column or fewer, A4 and Letter', async () => {
      const page = await browser.open();
      const {bytes, songs} = songbookCatalogue(1500);
      await chooseFile(page, bytes, 'short.bin', {letter: 'E'});
      await printBy(page, 'shown');
      for (const format of ['A4', 'Letter']) {
        const path = await printed(page, format);
        const pages = pdfWords(path).map(readPage);
        // One column held 52 songs a page: 29 pages.
        assert.ok(pages.length <= 14, `${format}: ${pages.length} pages`);
        // Columns are filled one after the other: the last page may use fewer.
        assert.ok(pages.slice(0, -1).every((read) => read.columnEnds.length >= 2), `${format}: ${pages.map((read) => read.columnEnds.length)} columns`);
        // Every page headed; in Chromium numbered too.
        for (const [at, read] of pages.entries()) {
          assert.equal(read.heading, 'short.bin · Language E · 1,500 songs', `${format}, page ${at + 1}`);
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
      const page = await browser.open();
      const {bytes, songs} = songbookCatalogue(300);
      await chooseFile(page, bytes, 'long.bin', {letter: 'E'});
      await printBy(page, 'shown');
      const pages = pdfWords(await printed(page, 'A4')).map(readPage);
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
      const page = await browser.open();
      const sentence = (size) => (index) => `${shortTitle(index)} ${'lalala '.repeat(20)}`.slice(0, size).trim();
      const cases = [
        {titles: 'short', titleOf: shortTitle, columns: 3},
        {titles: 'of 35 characters', titleOf: sentence(35), columns: 2},
        {titles: 'of 15 Japanese characters', titleOf: (index) => '夜空ノムコウさくら君と夏祭り夏の'.slice(index % 3) + '夜空ノ'.slice(0, index % 3), columns: 2},
        {titles: 'of 80 characters', titleOf: sentence(80), columns: 1},
      ];
      for (const {titles, titleOf, columns} of cases) {
        const {bytes, songs} = songbookCatalogue(400, titleOf);
        await chooseFile(page, bytes, 'columns.bin', {letter: 'E'});
        await printBy(page, 'shown');
        const pages = pdfWords(await printed(page, 'A4')).map(readPage);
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
      const page = await browser.open();
      const {bytes, songs} = songbookCatalogue(400);
      await chooseFile(page, bytes, 'search.bin', {letter: 'E'});
      await printBy(page, 'shown');
      await search(page, 'river');
      const wanted = songs.filter(([, title]) => title.includes('river'));
      const pages = pdfWords(await printed(page, 'A4')).map(readPage);
      assert.equal(pages[0].heading, `search.bin · Language E · ${wanted.length} songs`);
      assert.deepEqual(pages.flatMap((read) => read.songs).map((song) => [song.number, squeeze(lineOf(song.words))]),
        wanted.map(([number, title]) => [number, squeeze(title)]));
    });

    // The pages of the songbook printed, read back.
    const printedPages = async (page, name, size = {format: 'A4'}) => pdfWords(await printed(page, name, size)).map(readPage);

    test('each script prints under its own headings, in its own order', async () => {
      const page = await browser.open();
      await printBy(page, 'title');
      const bytes = scriptsCatalogue();
      for (const {letter, encoding, sections} of scriptLetters) {
        await chooseFile(page, bytes, 'scripts.bin', {letter});
        assert.match(await page.$eval('#encoding-used', (element) => element.textContent), new RegExp(encoding, 'i'), letter);
        const pages = await printedPages(page, `scripts-${letter}`);
        assert.deepEqual(printedSections(pages), sections.map(([heading, titles]) => [heading, titles.map(squeeze)]), letter);
      }
    });

    test('a heading is never the last line of a column or a page: its first song comes with it', async () => {
      const page = await browser.open();
      await printBy(page, 'title');
      let headings = 0;
      let atTop = 0;
      for (const shift of [0, 1, 2, 3]) {
        await chooseFile(page, sectionsCatalogue(shift), 'sections.bin', {letter: 'E'});
        for (const height of [120, 127, 134, 141, 148]) {
          const pages = await printedPages(page, `sections-${shift}-${height}`, {width: '105mm', height: `${height}mm`});
          for (const [at, read] of pages.entries()) {
            for (const [place, item] of read.items.entries()) {
              if (!('heading' in item)) continue;
              headings += 1;
              const next = read.items[place + 1];
              assert.ok(next && !('heading' in next) && next.column === item.column,
                `${shift}, ${height} mm, page ${at + 1}: "${item.heading}" ends its column`);
              if (!read.items.some((other) => other.column === item.column && other.y < item.y)) atTop += 1;
            }
          }
        }
      }
      assert.equal(headings, 4 * 5 * 26);
      // Some headings went to the top of the next column or page with their first song.
      assert.ok(atTop > 0);
    });

    test('by number, the songs Search matches in number order, without headings', async () => {
      const page = await browser.open();
      const {bytes, songs} = songbookCatalogue(300);
      await chooseFile(page, bytes, 'numbers.bin', {letter: 'E'});
      await search(page, 'moon');
      await page.click('#songs th:first-child button.sort'); // number ascending
      await page.click('#songs th:first-child button.sort'); // descending: what is shown is not what prints
      await printBy(page, 'number');
      const pages = await printedPages(page, 'numbers');
      const wanted = songs.filter(([, title]) => title.includes('moon'));
      assert.deepEqual(pages.flatMap((read) => read.items).map((item) => item.heading ?? item.number), wanted.map(([number]) => number));
      assert.equal(pages[0].heading, `numbers.bin · Language E · ${wanted.length} songs`);
    });

    test('a file name with line breaks heads every page on one line, over no song', async () => {
      const page = await browser.open();
      await printBy(page, 'title');
      const {bytes} = songbookCatalogue(400);
      await chooseFile(page, bytes, 'two\nlines\nof name.bin', {letter: 'E'});
      const pages = await printedPages(page, 'line-breaks');
      assert.ok(pages.length >= 2);
      for (const [at, read] of pages.entries()) {
        // The line breaks show as ␊, which prints as a blank where no font has it.
        assert.equal(squeeze(read.heading.replaceAll('␊', '')), squeeze('twolinesof name.bin · Language E · 400 songs'), `page ${at + 1}`);
        const headingBottom = Math.max(...read.headingWords.map((word) => word.yMax));
        const firstSong = Math.min(...read.items.map((item) => item.y));
        assert.ok(firstSong > headingBottom, `page ${at + 1}: the first song at ${firstSong} pt, the heading down to ${headingBottom}`);
      }
    });
  });

  describe(`the songbook printed in another language in ${engine}`, () => {
    test('its heading and page numbers are in the page\'s language, its titles in their own', async () => {
      await withBrowser(engine, {languages: ['ja']}, async (browser) => {
        const page = await browser.open();
        const {bytes} = songbookCatalogue(400, (index) => `夜空ノムコウ ${index}`);
        await chooseFile(page, bytes, 'japanese.bin');
        await pickLetter(page, 'E');
        await page.waitForFunction(() => document.querySelector('#songs tbody tr.song td:last-child')?.lang === 'ja');
        const pages = pdfWords(await (async () => {
          const printedPath = join(folder, `songbook-${engine}-ja.pdf`);
          writeFileSync(printedPath, await page.pdf({format: 'A4', timeout: 0}));
          return printedPath;
        })()).map(readPage);
        assert.ok(pages.length > 1);
        for (const [at, read] of pages.entries()) {
          assert.equal(squeeze(read.heading), squeeze('japanese.bin · 言語 E · 400曲'), `page ${at + 1}`);
          if (engine === 'chromium') assert.equal(squeeze(read.footer), squeeze(`${at + 1} / ${pages.length} ページ`));
        }
        assert.equal(await page.evaluate(() => {
          dispatchEvent(new Event('beforeprint'));
          const langs = [...new Set([...document.querySelectorAll('#songbook .title')].map((title) => title.lang))].join();
          dispatchEvent(new Event('afterprint'));
          return langs;
        }), 'ja');
      });
    });
  });

  describe(`the songbook printed from a dark page in ${engine}`, () => {
    test('is black on white', async () => {
      await withBrowser(engine, {colorScheme: 'dark'}, async (browser) => {
        const page = await browser.open();
        assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
        await openDemo(page);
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
      });
    });
  });
}

// The book of every letter read back: its contents ([heading, page]), and each page's running
// head and the line below it (a chapter's heading on its first page), ligatures as their letters.
function readBook(pages) {
  const lineOf = (words) => words.map((word) => word.text).join(' ').normalize('NFKC');
  const lines = (read) => {
    const byLine = [];
    for (const word of [...read.words].sort((a, b) => a.yMin - b.yMin || a.xMin - b.xMin)) {
      const line = byLine.find((found) => Math.abs(found.y - word.yMin) < 2);
      if (line) line.words.push(word);
      else byLine.push({y: word.yMin, words: [word]});
    }
    return byLine.map((line) => line.words.sort((a, b) => a.xMin - b.xMin));
  };
  const [contentsHead, contentsTitle, ...entries] = lines(pages[0]).filter((line) => line[0].yMin < pages[0].height - 40);
  const contents = entries.filter((line) => /^\d+$/.test(line.at(-1).text))
    .map((line) => [lineOf(line.slice(0, -1)), Number(line.at(-1).text)]);
  return {contentsHead: lineOf(contentsHead), contentsTitle: lineOf(contentsTitle), contents,
    pages: pages.map((read) => {
      const [head, second] = lines(read);
      return {head: lineOf(head), second: second ? lineOf(second) : ''};
    })};
}

// A catalogue of every letter, in its own script (support/every_letter.mjs), and the songbook of
// titles whose readings are given, as a Japanese songbook files them.
const japaneseByReading = [
  ['天城越え', 'あまぎごえ'], ['愛燦燦', 'あいさんさん'], ['あの鐘を鳴らすのは', 'あのかねをならすのは'], ['川の流れのように', 'かわのながれのように'],
  ['北国の春', 'きたぐにのはる'], ['かもめ', 'かもめ'], ['津軽海峡・冬景色', 'つがるかいきょうふゆげしき'], ['東京砂漠', 'とうきょうさばく'],
  ['時の流れに身をまかせ', 'ときのながれにみをまかせ'], ['舟唄', 'ふなうた'], ['雪國', 'ゆきぐに'], ['夜空ノムコウ', 'よぞらのむこう'],
  ['ゆず', 'ゆず'], ['恋人よ', 'こいびとよ'], ['さくら', 'さくら'], ['青い山脈', 'あおいさんみゃく'],
];

for (const engine of testedEngines) {
  describe(`the songbook by reading, and the book of every letter, in ${engine}`, () => {
    const browser = useBrowser(engine);
    // The page of the test that runs, each test's own, fresh.
    let page;
    beforeEach(async () => {
      page = await browser.open();
    });

    // Opens the catalogue `bytes`, named `name`, on `letter`.
    const open = (bytes, name, letter) => chooseFile(page, bytes, name, {letter});
    // The PDF's pages, as pdfWords gives them.
    const printedWords = async (name, format = 'A4') => {
      const path = join(folder, `book-${engine}-${name}-${format}.pdf`);
      writeFileSync(path, await page.pdf({format, timeout: 0}));
      return pdfWords(path);
    };
    const printedPages = async (name, format) => (await printedWords(name, format)).map(readPage);
    // A book's pages read back: the contents page as its words only (it holds no song), the
    // others as readPage reads them, a chapter's heading left out.
    const printedBook = async (name, format) => {
      const pages = await printedWords(name, format);
      const book = readBook(pages);
      const headings = new Set(book.contents.map(([heading]) => heading));
      const songsOf = (printedPage, at) => {
        if (!headings.has(book.pages[at].second)) return readPage(printedPage);
        const top = Math.min(...printedPage.words.map((word) => word.yMin));
        const below = printedPage.words.filter((word) => word.yMin >= top + 3);
        const headingTop = Math.min(...below.map((word) => word.yMin));
        return readPage({...printedPage, words: printedPage.words.filter((word) => !below.includes(word) || word.yMin > headingTop + 2)});
      };
      const read = [{...pages[0], songs: [], items: [], footer: lineOf(pages[0].words.filter((word) => word.yMin >= pages[0].height - 40))},
        ...pages.slice(1).map((printedPage, at) => songsOf(printedPage, at + 1))];
      return {book, pages: read};
    };

    test('Japanese titles print under the kana row of their reading, each row in reading order', async () => {
      const records = japaneseByReading.map(([title], index) => ({code: codes.J, index, title: encode(title, 'shift_jis')}));
      await open(filledCatalogue(records, (index) => ({code: codes.F, index, title: 'x'})), 'readings.bin', 'J');
      await page.select('#songbook-scope', 'letter');
      await page.select('#songbook-order', 'title');
      const collator = new Intl.Collator('ja');
      const rows = [...'あかさたなはまやらわ'];
      const rowOf = (reading) => rows.findLast((row) => collator.compare(row, reading[0]) <= 0);
      const expected = rows.map((row) => [row, japaneseByReading.filter(([, reading]) => rowOf(reading) === row)
        .sort(([, a], [, b]) => collator.compare(a, b)).map(([title]) => squeeze(title))]).filter(([, titles]) => titles.length > 0);
      assert.deepEqual(printedSections(await printedPages('readings')), expected);
    });

    test('every letter: a contents page whose numbers are the pages each chapter starts on, each chapter as its script\'s songbook', async () => {
      await open(scriptsCatalogue(), 'scripts.bin', 'J');
      await page.select('#songbook-scope', 'catalogue');
      await page.select('#songbook-order', 'title');
      try {
        assert.match(await page.$eval('#print', (button) => button.textContent), new RegExp(`\\(${editions[0].count.toLocaleString('en')} songs\\)`));
        for (const format of ['A4', 'Letter']) {
          const {book, pages} = await printedBook('scripts', format);
          assert.equal(book.contentsHead, `scripts.bin · All languages · ${editions[0].count.toLocaleString('en')} songs`);
          assert.equal(book.contentsTitle, 'Contents');
          const names = {J: 'Japanese', C: 'Chinese (Traditional)', E: 'Chinese (Simplified)', K: 'Korean', V: 'Vietnamese',
            S: 'Latin script', F: 'Latin script'};
          // In table order, each letter that has songs.
          assert.deepEqual(book.contents.map(([heading]) => heading), 'CEFJKSV'.split('').map((letter) => `Language ${letter} · ${names[letter]}`));
          for (const [at, [heading, number]] of book.contents.entries()) {
            const letter = heading.match(/^Language (\S)/)[1];
            // The chapter starts on the page the contents give, and only there.
            assert.equal(book.pages[number - 1].second, heading, `${format}: ${heading} on page ${number}`);
            assert.equal(book.pages.filter((read) => read.second === heading).length, 1, heading);
            // Its pages run up to the next chapter's, each headed with its letter.
            const end = book.contents[at + 1]?.[1] ?? pages.length + 1;
            for (let read = number; read < end; read += 1) assert.match(book.pages[read - 1].head, new RegExp(`^scripts\\.bin · Language ${letter} · `), `${format}, page ${read}`);
            const wanted = scriptLetters.find((script) => script.letter === letter);
            if (wanted) {
              const sections = printedSections(pages.slice(number - 1, end - 1)).filter(([sectionHeading]) => sectionHeading !== heading);
              assert.deepEqual(sections, wanted.sections.map(([sectionHeading, titles]) => [sectionHeading, titles.map(squeeze)]), `${format}: ${letter}`);
            }
          }
          if (engine === 'chromium') {
            for (const [at, read] of pages.entries()) assert.equal(read.footer, `page ${at + 1} of ${pages.length}`);
          }
        }
      } finally {
        await page.select('#songbook-scope', 'letter');
      }
    });

    test('the largest catalogue, every letter, prints whole with its contents right', async () => {
      const bytes = everyLetterCatalogue();
      await open(bytes, 'every.bin', 'E');
      await page.select('#songbook-scope', 'catalogue');
      try {
        const words = await printedWords('every');
        const book = readBook(words);
        assert.equal(book.contents.length, 8);
        let songs = 0;
        for (const [at, [heading, number]] of book.contents.entries()) {
          assert.equal(book.pages[number - 1].second, heading, `${heading} on page ${number}`);
          assert.equal(book.pages.filter((read) => read.second === heading).length, 1, heading);
          const end = book.contents[at + 1]?.[1] ?? words.length + 1;
          const letter = heading.match(/^Language (\S)/)[1];
          for (let read = number; read < end; read += 1) assert.match(book.pages[read - 1].head, new RegExp(`^every\\.bin · Language ${letter} · `));
          // Every song of the letter once, as the tool lists it. A song's number is a word of
          // digits that ends where the numbers of its column end: where half the chapter's pages
          // or more have three words of digits or more ending (titles of one extra, "(2019)",
          // end at one place on a page too, but not on most).
          const wanted = listingSongs(runNative(bytes, 'every.bin', letter, folder).output).map(([songNumber]) => songNumber);
          const body = ({words: pageWords, height}) => pageWords.filter((word) => word.yMin < height - 40);
          const digits = words.slice(number - 1, end - 1).map((read) => body(read).filter((word) => /^\d+$/.test(word.text)));
          const pagesEnding = new Map();
          for (const pageDigits of digits) {
            const counted = new Map();
            for (const word of pageDigits) counted.set(Math.round(word.xMax), (counted.get(Math.round(word.xMax)) ?? 0) + 1);
            for (const [x, count] of counted) if (count >= 3) pagesEnding.set(x, (pagesEnding.get(x) ?? 0) + 1);
          }
          const ends = new Set([...pagesEnding].filter(([, count]) => count >= digits.length / 2).map(([x]) => x));
          const printedNumbers = digits.flat().filter((word) => ends.has(Math.round(word.xMax))).map((word) => word.text);
          assert.deepEqual([...printedNumbers].sort(), [...wanted].sort(), letter);
          songs += wanted.length;
        }
        assert.equal(songs, editions[1].count);
      } finally {
        await page.select('#songbook-scope', 'letter');
      }
    });

    test('the Print button makes a long songbook in slices, saying how far it is, then prints it; Ctrl+P meanwhile prints it whole', async () => {
      const {bytes, songs} = songbookCatalogue(20000);
      await open(bytes, 'long.bin', 'E');
      await page.select('#songbook-order', 'title');
      // The browser's print stands in for its dialog: it counts the songs the songbook holds.
      await page.evaluate(() => {
        window.printed = [];
        window.print = () => window.printed.push(document.querySelectorAll('#songbook li').length);
      });
      const progress = [];
      await page.exposeFunction('sawProgress', (text) => progress.push(text));
      await page.evaluate(() => new MutationObserver(() => window.sawProgress(document.getElementById('songbook-progress').textContent))
        .observe(document.getElementById('songbook-progress'), {childList: true, characterData: true, subtree: true}));
      await page.click('#print');
      await page.waitForFunction(() => window.printed.length === 1, {timeout: 0});
      assert.equal(await page.evaluate(() => window.printed[0]), songs.length);
      assert.ok(progress.some((text) => /^Preparing the songbook… \d+%$/.test(text)), progress.join(' | '));
      assert.equal(await page.$eval('#songbook-progress', (element) => element.textContent), '');
      // What the button made is what prints; emptied after.
      const read = await printedPages('button');
      assert.equal(read.flatMap((printedPage) => printedPage.songs).length, songs.length);
      assert.equal(await page.$eval('#songbook', (element) => element.childElementCount), 0);
      // Ctrl+P while the button's songbook is being made: the browser's print makes it at once.
      await page.click('#print');
      const whole = await printedPages('meanwhile');
      assert.equal(whole.flatMap((printedPage) => printedPage.songs).length, songs.length);
    });
  });
}
