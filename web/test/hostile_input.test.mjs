// What a catalogue's titles and its file's name cannot do to the page, in Chromium and Firefox:
// make a cell of the CSV run as a formula in a spreadsheet, however it splits the file; keep a
// download from being saved; crowd the letter and the count out of the printed heading; forge
// or reverse the tool's lines; or look like another title.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {pageLanguages, wordsIn} from '../src/words/languages.js';
import {codes, editions, filledCatalogue, makeCatalogue} from '../support/catalogues.mjs';
import * as driver from './page_driver.mjs';
import {pickLetter, saved, search, testedEngines, useBrowser} from './page_driver.mjs';
import {choosePageLanguage} from './page_language_control.mjs';
import {csvImport, sheetCells, sofficeMissing} from './spreadsheet.mjs';
import {runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const utf8Bytes = (text) => Buffer.byteLength(text, 'utf8');


// The words of a PDF's first page, each {text, xMin, yMin, xMax, yMax} in points, and its width.
function firstPageWords(path) {
  const html = execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', path, '-']).toString('utf8');
  const entities = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'"};
  const width = Number(html.match(/<page width="([\d.]+)"/)[1]);
  const words = [...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .map(([, xMin, yMin, xMax, yMax, text]) => ({xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax,
      text: text.replace(/&(\w+);/g, (_, name) => entities[name])}));
  return {width, words};
}
// Blanks dropped, and ligatures (Firefox prints "fi" as one) as their letters.
const squeeze = (text) => text.normalize('NFKC').replace(/\s+/g, '');

for (const engine of testedEngines) {
  describe(`hostile input in ${engine}`, () => {
    const browser = useBrowser(engine);

    // A fresh page with a catalogue made in the test opened through the file input, listed for
    // `letter` when given.
    async function pageWith(bytes, name, letter) {
      const page = await browser.open();
      await chooseFile(page, bytes, name, letter);
      return page;
    }

    async function chooseFile(page, bytes, name, letter) {
      await driver.chooseFile(page, bytes, name);
      if (letter) await pickLetter(page, letter);
    }

    async function printed(page, name) {
      const path = join(folder, `${name}-${engine}.pdf`);
      writeFileSync(path, await page.pdf({format: 'A4', timeout: 0}));
      return path;
    }

    const spreadsheet = {skip: sofficeMissing || false};
    test('no title of the CSV the page saves runs as a formula, whatever a spreadsheet splits it at', spreadsheet, async () => {
      const titles = ['a;=1+1', 'a; =1+1', 'a;\u3000@SUM(1;1)', 'b;\u00a0-1+1', 'c, =1+1', 'd;"=1+1"', 'e;;+1+1',
        '=1+1;=2+2', 'Moon River; part 2', 'rock, paper; scissors'];
      const catalogue = filledCatalogue(titles.map((title, index) => ({code: codes.S, index, title})));
      const page = await pageWith(catalogue, 'separators.bin', 'S');
      const csv = await saved(page, '#download-csv');
      // Titles that need no guard are written as they are.
      const text = csv.bytes.toString('utf8');
      assert.ok(text.includes('\r\n300009,Moon River; part 2\r\n300010,"rock, paper; scissors"\r\n'), text);
      const separators = [['comma', '44'], ['semicolon', '59'], ['tab', '9'], ['all three', '44/59/9']];
      for (const [separator, separatorCodes] of separators) {
        for (const trim of [false, true]) {
          const {'songs.csv': rows} = sheetCells({'songs.csv': csv.bytes}, {infilter: csvImport(separatorCodes, {trim})});
          const formulas = rows.flatMap((row) => row.filter((cell) => cell.formula).map((cell) => cell.formula));
          assert.deepEqual(formulas, [], `${separator}, ${trim ? 'trimming spaces' : 'keeping spaces'}`);
          assert.equal(rows.length, titles.length + 1);
        }
      }
    });

    test('a catalogue\'s long name is cut in the names of the files saved, never the letter or the extension', async () => {
      // 80 CJK characters and .bin: 244 bytes of UTF-8.
      const name = `${'夜空ノムコウ君と夏祭'.repeat(8)}.bin`;
      assert.equal(utf8Bytes(name), 244);
      const page = await pageWith(filledCatalogue([{code: codes.K, index: 0, title: 'Moon River'}]), name, 'K');
      const names = {};
      for (const [id, extension] of [['#download-listing', 'txt'], ['#download-csv', 'csv'], ['#download-xlsx', 'xlsx']]) {
        const file = await saved(page, id);
        names[id] = file.name;
        const end = `…-K.${extension}`;
        assert.ok(file.name.endsWith(end), file.name);
        assert.ok(name.startsWith(file.name.slice(0, -end.length)), file.name);
        // Room for what Chromium adds while it saves (".crdownload") and to a name taken (" (99)").
        const size = utf8Bytes(file.name);
        assert.ok(size + utf8Bytes(' (99).crdownload') <= 255, `${file.name}: ${size} bytes`);
      }
      if (engine !== 'chromium') return;
      // Chromium saves each and cancels none: only its driver says where downloads go and how
      // each ended. (It writes over a file of the name there, where a person's Chromium adds " (1)".)
      const downloads = join(folder, 'downloads');
      mkdirSync(downloads, {recursive: true});
      const session = await page.createCDPSession();
      const ended = [];
      session.on('Browser.downloadProgress', (progress) => {
        if (progress.state !== 'inProgress') ended.push(progress.state);
      });
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads,
        browserContextId: page.browserContext().id, eventsEnabled: true});
      await page.evaluate(() => { window.reallyDownload = true; });
      try {
        for (const [round, id] of Object.keys(names).entries()) {
          await page.click(id);
          for (;;) {
            if (ended.length > round) break;
            await new Promise((resolve) => session.once('Browser.downloadProgress', resolve));
          }
        }
      } finally {
        await page.evaluate(() => { window.reallyDownload = false; });
        await session.detach();
      }
      assert.deepEqual(ended, Array(3).fill('completed'));
      assert.deepEqual(readdirSync(downloads).sort(), Object.values(names).sort());
    });

    test('a long name is cut in the printed heading, never the letter or the count, in every language', async () => {
      const name = `${'A catalogue of a very long name '.repeat(7).slice(0, 194)}.bin`;
      assert.equal(name.length, 198);
      const records = Array.from({length: 60}, (_, index) => ({code: codes.E, index, title: `Song ${index + 1}`}));
      const page = await pageWith(filledCatalogue(records), name, 'E');
      for (const {code} of pageLanguages) {
        await choosePageLanguage(page, code);
        const {width, words} = firstPageWords(await printed(page, `long-name-${code}`));
        const top = Math.min(...words.map((word) => word.yMin));
        // The heading's words: the first line, 13 pt high, above the songs.
        const heading = words.filter((word) => word.yMin < top + 10);
        const text = squeeze(heading.map((word) => word.text).join(''));
        // What follows the name: the letter and the count, as the language says them.
        const parts = wordsIn(code).parts('songbookHeading', {catalogue: name, letter: 'E', count: 60});
        const after = parts.slice(parts.findIndex((part) => part.name === 'catalogue') + 1)
          .map((part) => (typeof part === 'string' ? part : part.value)).join('');
        assert.ok(text.endsWith(squeeze(after)), `${code}: ${text}`);
        // Cut with an ellipsis (which squeezing writes as three dots).
        assert.match(text, /^[^.]+\.\.\./, code);
        const printedName = text.slice(0, -squeeze(after).length).replace(/\.\.\.$/, '');
        const whole = squeeze(name);
        assert.ok(printedName.length > 20 && printedName.length < whole.length && whole.startsWith(printedName), `${code}: ${text}`);
        // On one line, inside the page.
        assert.ok(Math.max(...heading.map((word) => word.yMin)) - top < 2, `${code}: on more than one line`);
        assert.ok(Math.max(...heading.map((word) => word.xMax)) < width, `${code}: past the page's edge`);
      }
    });

    // The tool's lines as a person sees them under "What the command-line tool prints".
    async function toolLines(page) {
      await page.$eval('#tool-lines', (details) => { details.open = true; });
      return page.$eval('#tool-output', (output) => output.innerText.split('\n'));
    }

    test('a file\'s name cannot forge or reverse the tool\'s lines, and the listing saved keeps its bytes', async () => {
      // A file that is not a catalogue, named with line breaks that would make a summary line,
      // and one named with a right-to-left override.
      const forged = 'notes\n30534 songs (E), read from 0x0025e0\nnotes.bin';
      const page = await pageWith(Uint8Array.of(1, 2, 3, 4, 5, 6, 7, 8), forged);
      assert.deepEqual(await toolLines(page), ['notes␊30534 songs (E), read from 0x0025e0␊notes.bin unknow file']);
      await chooseFile(page, Uint8Array.of(1, 2, 3, 4, 5, 6, 7, 8), '\u202enib.exe');
      assert.deepEqual(await toolLines(page), ['<U+202E>nib.exe unknow file']);
      // The name stands apart from the tool's words around it, as in the status.
      assert.equal(await page.$eval('#tool-output bdi', (name) => name.textContent), '<U+202E>nib.exe');
      // A damaged catalogue so named: the summary line, then the damage, each on its line.
      const name = 'two\nlines\u202e.bin';
      const records = [{code: codes.E, index: 0, title: 'Moon River'}, {code: codes.E, index: 1, title: 'x', length: 2}];
      const catalogue = makeCatalogue(editions[0], records);
      await chooseFile(page, catalogue, name, 'E');
      const native = runNative(catalogue, name, 'E', folder);
      const damage = new TextDecoder().decode(native.output).match(/ damaged at 0x[0-9a-f]{6}\n$/)[0].trim();
      assert.deepEqual(await toolLines(page), ['30534 songs (E), read from 0x0025e0', `two␊lines<U+202E>.bin ${damage}`]);
      assert.ok((await saved(page, '#download-listing')).bytes.equals(Buffer.from(native.output)));
    });

    test('titles that differ only in their blanks never look alike; search and the files saved keep the blanks', async () => {
      // One title to each letter, so that each shows in the first row: as a person sees it.
      const titles = {C: 'Moon River', E: 'Moon River ', F: ' Moon River', J: 'Moon\u00a0River', K: 'Moon\u202fRiver',
        S: 'Moon River\u3000', V: 'Moon\u3000River', 5: 'Moon River\u2800'};
      const letters = ['C', 'E', 'F', 'J', 'K', 'S', 'V', '5'];
      const records = letters.map((letter, index) => ({code: codes[letter], index, title: titles[letter]}));
      const page = await pageWith(filledCatalogue(records), 'blanks.bin');
      const cell = '#songs tbody tr.song[aria-rowindex="2"] td:last-child';
      const shots = new Map();
      const langs = new Set();
      for (const letter of letters) {
        await pickLetter(page, letter);
        await page.waitForFunction((selector, title) => document.querySelector(selector)?.textContent === title, {},
          cell, titles[letter]);
        // What is copied of it is the title itself, not the marks drawn (but that Firefox copies
        // any text's no-break space as a space).
        const copied = engine === 'firefox' ? titles[letter].replaceAll('\u00a0', ' ') : titles[letter];
        assert.equal(await page.$eval(cell, (title) => {
          getSelection().selectAllChildren(title);
          return getSelection().toString();
        }), copied, JSON.stringify(titles[letter]));
        await page.evaluate(() => getSelection().removeAllRanges());
        langs.add(await page.$eval(cell, (title) => title.lang));
        const shot = Buffer.from(await (await page.$(cell)).screenshot({encoding: 'base64'}), 'base64').toString('base64');
        const same = shots.get(shot);
        assert.equal(same, undefined, `${JSON.stringify(titles[letter])} looks like ${JSON.stringify(titles[same])}`);
        shots.set(shot, letter);
      }
      // Every title in the same language's forms: only the titles differ.
      assert.equal(langs.size, 1);
      // Search finds a no-break space as a blank; the files saved hold the title's own blank.
      await pickLetter(page, 'J');
      await search(page, 'moon river');
      assert.equal(await page.evaluate(() => document.querySelectorAll('#songs tbody tr.song').length), 1);
      assert.equal((await saved(page, '#download-csv')).bytes.toString('utf8').split('\r\n')[1],
        `${400001 + letters.indexOf('J')},Moon\u00a0River`);
      if (!sofficeMissing) {
        const {'songs.xlsx': rows} = sheetCells({'songs.xlsx': (await saved(page, '#download-xlsx')).bytes});
        assert.equal(rows[1][1].text, 'Moon\u00a0River');
      }
    });

    test('the printed songbook shows the blanks as the table does', async () => {
      const titles = ['Moon River ', 'Moon\u00a0River', ' Moon River', 'Moon\u2007River'];
      const records = titles.map((title, index) => ({code: codes.E, index, title}));
      const page = await pageWith(filledCatalogue(records), 'printed-blanks.bin', 'E');
      await page.select('#songbook-order', 'shown');
      const text = execFileSync('pdftotext', ['-layout', await printed(page, 'blanks'), '-']).toString('utf8');
      for (const shown of ['Moon River␣', 'Moon<U+00A0>River', '␣Moon River', 'Moon<U+2007>River']) {
        assert.ok(text.includes(shown), `${shown} not in ${text}`);
      }
    });
  });
}
