// The page in real browsers, Chromium and Firefox, driven by puppeteer-core, loading
// songlist.html from disk. Everything the page shows or saves is checked against the native
// tool run on the same bytes. What only one engine's driver can reach is marked so.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {encodings} from '../src/text/title_encodings.js';
import {matchingSongs, searchTexts} from '../src/text/title_search.js';
import {engines, launchBrowser} from '../support/browsers.mjs';
import {nativeBinary, nativeDemo, pagePath, webBuild} from '../support/builds.mjs';
import {codes, editions, largestCatalogue, letters, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {csvCells, readWithLibreOffice, sofficeMissing} from './spreadsheet.mjs';
import {lettersScripts, listingSongs, runNative, scratchFolder} from './support.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const folder = scratchFolder();
const demo = readFileSync(nativeDemo);
const pageUrl = pathToFileURL(pagePath).href;

const demoSongs = (letter) => listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The lines the tool writes besides the listing, for a catalogue whose titles hold no line break.
function messageLines(output) {
  return new TextDecoder().decode(output).split('\n').slice(0, -1)
    .filter((line) => !/^[ \d]{6} /.test(line)).join('\n');
}

// A first-edition catalogue that starts with `records` and whose other records are all of
// `filler`'s letter, titled 'x'.
function catalogueWith(records, filler = codes.K) {
  const all = [...records];
  for (let index = records.length; index < editions[0].count; index += 1) all.push({code: filler, index, title: 'x'});
  return makeCatalogue(editions[0], all);
}
const hex = (digits) => Uint8Array.from(digits.match(/../g), (pair) => parseInt(pair, 16));
const japanese = [['82b382ad82e7', 'さくら'], ['96e98bf3836d838083528345', '夜空ノムコウ'],
  ['8c4e82c689c48dd582e8', '君と夏祭り']];
const chinese = [['a4ebab47a54eaaeda7daaabaa4df', '月亮代表我的心'], ['b2a2bb65bb65', '甜蜜蜜'],
  ['a470abb0ac47a8c6', '小城故事']];
// Three Shift_JIS titles of J, three Big5 titles of C, one E title of control bytes, then
// `filler`'s letter.
const encodingsCatalogue = (filler) => catalogueWith([
  ...japanese.map(([bytes], index) => ({code: codes.J, index, title: hex(bytes)})),
  ...chinese.map(([bytes], index) => ({code: codes.C, index, title: hex(bytes)})),
  {code: codes.E, index: 0, title: 'tab\there\0nul\r\nend\x7f'},
], filler);

// ENGINES=firefox (or chromium) runs one engine's tests only.
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

for (const engine of tested) {
  describe(`the page in ${engine}`, () => {
    let browser;
    let page;
    const requests = [];
    const problems = [];

    async function openPage() {
      const opened = await browser.browser.newPage();
      opened.on('pageerror', (error) => problems.push(error.message));
      opened.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text());
      });
      await opened.setViewport({width: 1100, height: 900});
      await opened.goto(pageUrl);
      await opened.waitForSelector('html[data-ready]');
      // What the page saves is kept here instead of downloaded: the blob and the file name.
      await opened.evaluate(() => {
        window.saves = [];
        const createObjectURL = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
          window.saves.push({blob});
          return createObjectURL.call(URL, blob);
        };
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
          if (!this.download || window.reallyDownload) return click.call(this);
          window.saves.at(-1).name = this.download;
        };
      });
      return opened;
    }

    before(async () => {
      browser = await launchBrowser(engine);
      page = await openPage();
      page.on('request', (request) => requests.push(request.url()));
    });

    after(async () => {
      await browser?.close();
    });

    const text = (selector, on = page) => on.$eval(selector, (element) => element.textContent);
    // The status in sentences, and the tool's own lines beside it.
    const statusText = (on = page) => text('[role="status"]', on);
    const toolText = (on = page) => text('#tool-output', on);
    const shownRows = (on = page) => on.$$eval('#songs tbody tr.song', (rows) =>
      rows.map((row) => [row.cells[0].textContent, row.cells[1].textContent]));
    const languageLabels = (on = page) => on.$$eval('input[name="language"]', (radios) =>
      radios.map((radio) => radio.labels[0].textContent.trim()));
    const letterCounts = (on = page) => on.$$eval('#languages .count', (counts) => counts.map((count) => count.textContent));
    const checkedLetter = (on = page) => on.$eval('input[name="language"]:checked', (radio) => radio.value);
    // A letter is picked once a catalogue is open: on the first screen there is none to pick.
    async function chooseLetter(letter, on = page) {
      if (await on.$eval('body', (body) => body.classList.contains('first-screen'))) await openDemo(on);
      await on.click(`input[name="language"][value="${letter}"]`);
    }

    // Opens a catalogue made in the test through the file input, as a person would choose it.
    async function chooseFile(bytes, name, on = page) {
      const path = join(folder, name);
      writeFileSync(path, bytes);
      const input = await on.$('input[type="file"]');
      await on.evaluate(() => { document.querySelector('[role="status"]').textContent = ''; });
      await input.uploadFile(path);
      await on.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    }

    // Drops a file holding `bytes` on the page (a drop event made in the page).
    async function dropFile(bytes, name) {
      await page.evaluate((content, fileName) => {
        document.querySelector('[role="status"]').textContent = '';
        const dropped = new DataTransfer();
        dropped.items.add(new File([Uint8Array.from(content)], fileName));
        dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
      }, [...bytes], name);
      await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    }

    async function openDemo(on = page) {
      await on.evaluate(() => { document.querySelector('[role="status"]').textContent = ''; });
      await on.click('::-p-text(Try the demo catalogue)');
      await on.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    }

    // Clicks a save button and returns what the page saved: {name, bytes}.
    async function saved(selector) {
      await page.evaluate(() => { window.saves = []; });
      await page.click(selector);
      await page.waitForFunction(() => window.saves.length > 0 && window.saves[0].name);
      const file = await page.evaluate(async () => {
        const {blob, name} = window.saves[0];
        return {name, bytes: [...new Uint8Array(await blob.arrayBuffer())]};
      });
      return {name: file.name, bytes: Buffer.from(file.bytes)};
    }

    async function axeViolations() {
      await page.evaluate(axeSource);
      const results = await page.evaluate(() => axe.run());
      return results.violations.map((violation) =>
        `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    }

    async function setSearch(query) {
      await page.click('#search', {clickCount: 3});
      await page.keyboard.press('Backspace');
      await page.$eval('#search', (search) => {
        search.value = '';
        search.dispatchEvent(new Event('input'));
      });
      if (query) await page.type('#search', query);
    }

    // What shows that nothing is listed: no table, no counts, no encoding, nothing to save.
    const listingState = () => page.evaluate(() => ({
      listed: !document.getElementById('listing').hidden,
      counts: [...document.querySelectorAll('#languages .count')].map((count) => count.textContent).join(''),
      encoding: document.getElementById('encoding-used').textContent,
      matches: document.getElementById('matches').textContent,
      saving: ['download-listing', 'download-csv', 'download-xlsx', 'print'].filter((id) => !document.getElementById(id).disabled),
      labels: ['download-listing', 'download-csv', 'download-xlsx', 'print'].map((id) => document.getElementById(id).textContent),
    }));
    const nothingListed = {listed: false, counts: '', encoding: '', matches: '', saving: [],
      labels: ['Download listing', 'Download CSV', 'Download spreadsheet', 'Print songbook']};

    // The cells of a spreadsheet the page saved, as LibreOffice reads them; null without it.
    const spreadsheetCells = (bytes) => (sofficeMissing ? null : csvCells(readWithLibreOffice({'saved.xlsx': bytes})['saved.xlsx']));
    const cellsOf = (rows) => [[{text: 'Number'}, {text: 'Title'}], ...rows.map(([number, title]) => [{number: Number(number)}, {text: title}])];

    test('the first screen says what the page is for, and holds only what opens a catalogue', async () => {
      assert.deepEqual(await axeViolations(), []);
      const visible = (selector) => page.$eval(selector, (element) => element.checkVisibility());
      for (const shown of ['label[for="catalogue"]', '#demo', '#drop-zone h2', '#page-language']) {
        assert.equal(await visible(shown), true, shown);
      }
      assert.equal(await text('#drop-zone h2'), 'Open a song catalogue');
      assert.match(await text('.masthead p'), /never leaves your device/);
      // What needs a catalogue waits for one; the status is there, empty, to be heard when it speaks.
      for (const hidden of ['#languages', '#encoding', '#search', '#download-listing', '#listing']) {
        assert.equal(await visible(hidden), false, hidden);
      }
      assert.equal(await statusText(), '');
      assert.deepEqual(await page.$$eval('input[name="language"]', (radios) => radios.map((radio) => radio.value)), letters);
      const options = await page.$$eval('#encoding option', (all) => all.map((option) => [option.value, option.textContent]));
      assert.deepEqual(options, [['auto', 'auto'], ...encodings.map(({label, name}) => [label, name])]);
      assert.deepEqual(await listingState(), nothingListed);
      assert.deepEqual(problems, []);
    });

    test('before a letter is picked, each catalogue opens on its letter with the most songs', async () => {
      const fresh = await openPage();
      try {
        // Japanese titles, J the largest letter; Korean, K the largest.
        await chooseFile(encodingsCatalogue(codes.J), 'japanese.bin', fresh);
        assert.equal(await checkedLetter(fresh), 'J');
        assert.match(await toolText(fresh), /^30534 songs \(J\)/);
        assert.equal(await text('#encoding-used', fresh), 'Titles read as Shift_JIS.');
        assert.deepEqual((await shownRows(fresh)).slice(0, 3), japanese.map(([, title], index) => [String(400001 + index), title]));
        await chooseFile(encodingsCatalogue(codes.K), 'korean.bin', fresh);
        assert.equal(await checkedLetter(fresh), 'K');
        // Once the user picks one, even the letter already shown, it is kept for later files;
        // one that has no songs of it opens on the letter with the most, and says so.
        await chooseLetter('K', fresh);
        await chooseFile(encodingsCatalogue(codes.J), 'japanese.bin', fresh);
        assert.equal(await checkedLetter(fresh), 'J');
        assert.match(await toolText(fresh), /^30534 songs \(J\)/);
        assert.equal(await text('#letter-fallback', fresh), 'Language K has no songs in this catalogue; showing J, which has the most.');
        await chooseFile(encodingsCatalogue(codes.K), 'korean.bin', fresh);
        assert.equal(await checkedLetter(fresh), 'K');
        assert.equal(await text('#letter-fallback', fresh), '');
        await chooseLetter('C', fresh);
        await chooseFile(encodingsCatalogue(codes.K), 'korean.bin', fresh);
        assert.equal(await checkedLetter(fresh), 'C');
        assert.equal(await text('#encoding-used', fresh), 'Titles read as Big5.');
      } finally {
        await fresh.close();
      }
    });

    test('a letter of ASCII titles with a few in another encoding past the sample reads those right', async () => {
      // 20,000 K titles, six of them Korean in EUC-KR, none where the sample looks.
      const korean = [1000, 2000, 3000, 5000, 7000, 11000];
      const records = Array.from({length: 20000}, (_, index) => ({code: codes.K, index,
        title: korean.includes(index) ? hex('bbe7b6fbc7d820b1d7b4eb') : `Song ${index}`}));
      await chooseLetter('K');
      await chooseFile(catalogueWith(records, codes.E), 'mostly-ascii.bin');
      assert.match(await toolText(), /^30534 songs \(K\)/);
      assert.equal(await text('#encoding-used'), 'Titles read as EUC-KR.');
      await setSearch('그대');
      assert.equal(await text('#matches'), '6 of 20,000 songs match');
      assert.deepEqual(await shownRows(), korean.map((index) => [String(500001 + index), '사랑해 그대']));
      await setSearch('');
    });

    test('the demo catalogue: status, counts and rows for several letters', async () => {
      await chooseLetter('C');
      await openDemo();
      assert.deepEqual(await letterCounts(), letters.map((letter) => `(${demoSongs(letter).length.toLocaleString('en')})`));
      for (const letter of ['C', 'J', 'K', '5', 'E']) {
        await chooseLetter(letter);
        const native = runNative(demo, 'demo-catalogue.bin', letter, folder);
        assert.equal(await toolText(), messageLines(native.output));
        const songs = listingSongs(native.output);
        const count = songs.length.toLocaleString('en');
        assert.equal(await statusText(), `A song catalogue, edition 1, of 30,534 songs. Language ${letter} has ${count} songs.`);
        assert.equal(await text('#matches'), `${count} of ${count} songs match`);
        const rows = await shownRows();
        assert.ok(rows.length >= 20 && rows.length < 100, `${rows.length} rows on screen`);
        assert.deepEqual(rows, songs.slice(0, rows.length));
        assert.equal(await page.$eval('#songs', (table) => table.getAttribute('aria-rowcount')), String(songs.length + 1));
      }
      // Scrolled to the end, the last songs are on screen.
      await page.$eval('#scroller', (scroller) => { scroller.scrollTop = scroller.scrollHeight; });
      await pause(150);
      assert.deepEqual((await shownRows()).at(-1), demoSongs('E').at(-1));
      assert.deepEqual(await axeViolations(), []);
    });

    test('from the keyboard, the arrows go from song to song and Enter shows a whole title', async () => {
      await chooseLetter('E');
      await openDemo();
      const songs = demoSongs('E');
      const focused = () => page.evaluate(() => {
        const row = document.activeElement.closest('tr.song');
        return row ? [row.cells[0].textContent, row.classList.contains('whole')] : document.activeElement.id;
      });
      await page.focus('#scroller');
      await page.keyboard.press('ArrowDown');
      assert.deepEqual(await focused(), [songs[0][0], false]);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      assert.deepEqual(await focused(), [songs[1][0], true]);
      assert.deepEqual(await page.$$eval('#songs tr.whole', (rows) => rows.length), 1);
      await page.keyboard.press(' ');
      assert.deepEqual(await focused(), [songs[1][0], false]);
      // Past the rows drawn at first: the focus follows onto rows drawn anew.
      for (let step = 0; step < 60; step += 1) await page.keyboard.press('ArrowDown');
      assert.deepEqual(await focused(), [songs[61][0], false]);
      await page.keyboard.press('Enter');
      assert.deepEqual(await focused(), [songs[61][0], true]);
      await page.keyboard.press('End');
      assert.deepEqual(await focused(), [songs.at(-1)[0], false]);
      await page.keyboard.press('Home');
      assert.deepEqual(await focused(), [songs[0][0], false]);
      assert.deepEqual(await axeViolations(), []);
    });

    test('the catalogue shown is named in one place, however it came, and can be chosen again', async () => {
      const named = () => text('#shown-catalogue');
      const inputFiles = () => page.$eval('input[type="file"]', (input) => [input.value, input.files.length]);
      await chooseLetter('E');
      const first = catalogueWith([{code: codes.E, index: 0, title: 'first version'}]);
      await chooseFile(first, 'songs.bin');
      assert.equal(await named(), `Catalogue: songs.bin (${first.length.toLocaleString('en')} bytes)`);
      // The input is emptied after each read, so that the same file, changed, is read again.
      assert.deepEqual(await inputFiles(), ['', 0]);
      assert.deepEqual(await shownRows(), [['700001', 'first version']]);
      const changed = catalogueWith([{code: codes.E, index: 0, title: 'second version, longer'}]);
      await chooseFile(changed, 'songs.bin');
      assert.deepEqual(await shownRows(), [['700001', 'second version, longer']]);
      assert.equal(await named(), `Catalogue: songs.bin (${changed.length.toLocaleString('en')} bytes)`);
      await dropFile(first, 'dropped.bin');
      assert.equal(await named(), `Catalogue: dropped.bin (${first.length.toLocaleString('en')} bytes)`);
      assert.equal(await toolText(), '30534 songs (E), read from 0x0025e0');
      await openDemo();
      assert.equal(await named(), `Catalogue: demo-catalogue.bin (${demo.length.toLocaleString('en')} bytes)`);
      assert.deepEqual(await inputFiles(), ['', 0]);
    });

    test('a catalogue is named once its read ends, whatever is clicked meanwhile', async () => {
      await chooseLetter('E');
      await openDemo();
      const demoName = `Catalogue: demo-catalogue.bin (${demo.length.toLocaleString('en')} bytes)`;
      const slow = catalogueWith([{code: codes.E, index: 0, title: 'read slowly'}]);
      // A drop whose read ends only when the test says so.
      await page.evaluate((content) => {
        const arrayBuffer = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () {
          Blob.prototype.arrayBuffer = arrayBuffer;
          return new Promise((resolve) => { window.endRead = () => resolve(arrayBuffer.call(this)); });
        };
        const dropped = new DataTransfer();
        dropped.items.add(new File([Uint8Array.from(content)], 'slow.bin'));
        dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
      }, [...slow]);
      await page.waitForFunction(() => window.endRead);
      assert.equal(await text('#shown-catalogue'), demoName);
      // Another letter lists the catalogue shown, under its own name.
      await chooseLetter('J');
      assert.equal(await text('#shown-catalogue'), demoName);
      assert.deepEqual((await shownRows())[0], demoSongs('J')[0]);
      await page.evaluate(() => { document.querySelector('[role="status"]').textContent = ''; window.endRead(); });
      await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
      assert.equal(await text('#shown-catalogue'), `Catalogue: slow.bin (${slow.length.toLocaleString('en')} bytes)`);
      await chooseLetter('E');
      assert.deepEqual(await shownRows(), [['700001', 'read slowly']]);
    });

    test('the file input shows no name of its own, and the keyboard still reaches it', async () => {
      // The browser's own control would name the file chosen, or none: only a label shows.
      const shown = () => page.$eval('#catalogue', (input) => {
        const box = input.getBoundingClientRect();
        return {box: box.width <= 1 && box.height <= 1, label: input.labels[0].textContent,
          labelShown: input.labels[0].getBoundingClientRect().width > 0};
      });
      assert.deepEqual(await shown(), {box: true, label: 'Choose a catalogue…', labelShown: true});
      await page.focus('#demo');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'catalogue');
      await chooseFile(catalogueWith([{code: codes.E, index: 0, title: 'named once'}]), 'once.bin');
      assert.deepEqual(await shown(), {box: true, label: 'Choose a catalogue…', labelShown: true});
      assert.match(await text('#shown-catalogue'), /^Catalogue: once\.bin /);
    });

    test('an unknown, empty or unreadable file shows its message alone', async () => {
      const unreadable = (reason) => async () => {
        await page.evaluate((message) => {
          document.querySelector('[role="status"]').textContent = '';
          const arrayBuffer = Blob.prototype.arrayBuffer;
          Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException(message, 'NotReadableError'));
          const dropped = new DataTransfer();
          dropped.items.add(new File(['x'], 'gone.bin'));
          dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
          setTimeout(() => { Blob.prototype.arrayBuffer = arrayBuffer; });
        }, reason);
        await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
      };
      // A dropped folder, as the browser tells it: its entry is a directory.
      const directory = async () => {
        await page.evaluate(() => {
          document.querySelector('[role="status"]').textContent = '';
          const item = DataTransferItem.prototype;
          const entry = item.webkitGetAsEntry;
          item.webkitGetAsEntry = () => ({isDirectory: true, isFile: false, name: 'folder'});
          const dropped = new DataTransfer();
          dropped.items.add(new File([], 'folder'));
          dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
          item.webkitGetAsEntry = entry;
        });
        await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
      };
      const nativeFolder = join(folder, 'folder');
      mkdirSync(nativeFolder, {recursive: true});
      const nativeOnFolder = spawnSync(nativeBinary, ['folder', 'E'], {cwd: folder}).stdout.toString();
      const cases = [
        ['unknown', () => chooseFile(Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt'),
          messageLines(runNative(Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt', 'E', folder).output),
          'notes.txt is not a song catalogue that this page knows: its first four bytes are not one of the two song counts (30,534 or 30,926).'],
        ['too short', () => chooseFile(Uint8Array.of(0, 0, 0x77), 'short.bin'),
          messageLines(runNative(Uint8Array.of(0, 0, 0x77), 'short.bin', 'E', folder).output),
          'short.bin holds only 3 bytes: too few for a song catalogue.'],
        ['empty', () => chooseFile(new Uint8Array(0), 'empty.bin'),
          messageLines(runNative(new Uint8Array(0), 'empty.bin', 'E', folder).output), 'empty.bin is empty: it is not a song catalogue.'],
        ['unreadable', unreadable('The file is gone.'), 'gone.bin cannot be read (The file is gone.)', 'gone.bin could not be read.'],
        ['a directory', directory, nativeOnFolder.replace(/\n$/, ''), 'folder is a folder. Choose the catalogue file itself.'],
      ];
      assert.equal(cases[4][2], 'folder cannot be read (Is a directory)');
      await chooseLetter('E');
      for (const [what, open, message, sentence] of cases) {
        await openDemo();
        assert.equal((await listingState()).listed, true);
        await open();
        assert.equal(await toolText(), message, what);
        assert.equal(await statusText(), sentence, what);
        assert.deepEqual(await listingState(), nothingListed, what);
        // Another letter lists nothing more.
        await chooseLetter('J');
        assert.deepEqual(await listingState(), nothingListed, what);
        await chooseLetter('E');
      }
      assert.deepEqual(problems, []);
    });

    if (engine === 'chromium') {
      test('a folder dropped for real reads "cannot be read (Is a directory)" (Chromium: only its driver drops files)', async () => {
        const session = await page.createCDPSession();
        const data = {items: [], files: [join(folder, 'folder')], dragOperationsMask: 1};
        await page.evaluate(() => { document.querySelector('[role="status"]').textContent = ''; });
        for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', {type, x: 300, y: 300, data});
        await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
        assert.equal(await toolText(), 'folder cannot be read (Is a directory)');
        assert.equal(await text('#shown-catalogue'), 'Catalogue: folder');
        await session.detach();
      });
    }

    test('search folds what people type, and a query of digits matches the number', async () => {
      await openDemo();
      for (const letter of ['F', 'J', 'E']) {
        await chooseLetter(letter);
        const songs = demoSongs(letter);
        const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
        const queries = {F: ['MEMOIRE', 'memoire', 'Mémoire', 'coeur', '20001'], J: ['さくら', 'サクラ', 'ｻｸﾗ', '40012'],
          E: ['MOON river', 'Heart', '70012', '7000', 'zzz', ' ']}[letter];
        for (const query of queries) {
          await setSearch(query);
          const wanted = matchingSongs(texts, query).map((song) => songs[song]);
          assert.equal(await text('#matches'), `${wanted.length.toLocaleString('en')} of ${songs.length.toLocaleString('en')} songs match`, query);
          const rows = await shownRows();
          assert.deepEqual(rows, wanted.slice(0, rows.length), query);
          assert.equal(rows.length > 0, wanted.length > 0, query);
        }
      }
      // Folding and numbers, as people type them.
      await chooseLetter('F');
      await setSearch('memoire');
      const accented = await text('#matches');
      await setSearch('mémoire');
      assert.equal(await text('#matches'), accented);
      assert.notEqual(accented, `0 of ${demoSongs('F').length.toLocaleString('en')} songs match`);
      await setSearch('200012');
      assert.deepEqual(await shownRows(), demoSongs('F').filter(([number]) => number.includes('200012')));
      await setSearch('');
    });

    test('what is asked for as soon as the rows show takes every title, decoded or not yet', async () => {
      await chooseLetter('E');
      const songs = demoSongs('E');
      assert.ok(songs.length > 1000);
      const query = 'heart';
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      const wanted = matchingSongs(texts, query).map((song) => songs[song]);
      assert.ok(wanted.some((song) => songs.indexOf(song) > 500), 'matches far down the list');
      // In the task that shows the demo's rows, before any other: a search, or the CSV.
      const atOnce = (action, typed) => page.evaluate((what, queried) => new Promise((resolve) => {
        const status = document.querySelector('[role="status"]');
        status.textContent = '';
        const observer = new MutationObserver(() => {
          observer.disconnect();
          if (what === 'search') {
            const search = document.getElementById('search');
            search.value = queried;
            search.dispatchEvent(new Event('input'));
            resolve(document.getElementById('matches').textContent);
          } else {
            window.saves = [];
            document.getElementById('download-csv').click();
            window.saves[0].blob.text().then(resolve);
          }
        });
        observer.observe(status, {childList: true, characterData: true, subtree: true});
        document.getElementById('demo').click();
      }), action, typed);
      // A search then looks among the songs made searchable so far, says so, and goes on: the
      // rows say what it has found until it has looked at every song.
      const whole = `${wanted.length.toLocaleString('en')} of ${songs.length.toLocaleString('en')} songs match`;
      const first = await atOnce('search', query);
      const soFar = /^Searching… (\d+) songs? match(?:es)? so far$/.exec(first);
      assert.ok(first === whole || (soFar && Number(soFar[1]) <= wanted.length), first);
      await page.waitForFunction((text) => document.getElementById('matches').textContent === text, {}, whole);
      assert.deepEqual(await shownRows(), wanted.slice(0, (await shownRows()).length));
      await setSearch('');
      // Blob.text() reads UTF-8 without its byte order mark.
      assert.equal(await atOnce('csv'), `number,title\r\n${songs.map((row) => row.join(',')).join('\r\n')}\r\n`);
      await setSearch('');
    });

    // Six E titles in a file order that is neither the numbers' nor the titles'.
    const sortTitles = [[5, 'Track 10'], [3, 'track 9'], [0, 'Éclair'], [4, 'apple'], [1, 'Zebra'], [2, 'banana']];
    const sortCatalogue = catalogueWith(sortTitles.map(([index, title]) => ({code: codes.E, index, title})), codes.F);
    const sortRows = sortTitles.map(([index, title]) => [String(700001 + index), title]);
    const byTitle = ['apple', 'banana', 'Éclair', 'track 9', 'Track 10', 'Zebra']
      .map((title) => sortRows.find((row) => row[1] === title));
    const byNumber = [...sortRows].sort((a, b) => Number(a[0]) - Number(b[0]));

    test('a click on a column head sorts by it, and aria-sort says how', async () => {
      await chooseLetter('E');
      await chooseFile(sortCatalogue, 'sorting.bin');
      const sortState = () => page.$$eval('#songs thead th', (heads) => heads.map((head) => head.getAttribute('aria-sort')));
      assert.deepEqual(await shownRows(), sortRows);
      assert.deepEqual(await sortState(), [null, null]);
      const steps = [
        ['Number', [...byNumber], ['ascending', null]],
        ['Number', [...byNumber].reverse(), ['descending', null]],
        ['Number', sortRows, [null, null]],
        ['Title', byTitle, [null, 'ascending']],
        ['Title', [...byTitle].reverse(), [null, 'descending']],
        ['Title', sortRows, [null, null]],
        ['Title', byTitle, [null, 'ascending']],
      ];
      for (const [head, rows, state] of steps) {
        await page.click(`#songs thead button::-p-text(${head})`);
        assert.deepEqual(await shownRows(), rows, `${head} ${state}`);
        assert.deepEqual(await sortState(), state);
      }
      // Search keeps the order sorted; a new letter or file too.
      await setSearch('ra');
      assert.deepEqual(await shownRows(), byTitle.filter(([, title]) => /ra/i.test(title)));
      await setSearch('');
      await chooseFile(sortCatalogue, 'sorting.bin');
      assert.deepEqual(await shownRows(), byTitle);
      await page.click('#songs thead button::-p-text(Title)');
      await page.click('#songs thead button::-p-text(Title)');
      assert.deepEqual(await shownRows(), sortRows);
    });

    test('the CSV and the songbook hold the songs shown; the listing is the tool\'s, whole', async () => {
      await chooseLetter('E');
      await chooseFile(sortCatalogue, 'sorting.bin');
      const native = runNative(sortCatalogue, 'sorting.bin', 'E', folder);
      const csvOf = (rows) => `\ufeffnumber,title\r\n${rows.map((row) => row.join(',')).join('\r\n')}\r\n`;
      const labels = () => page.$$eval('#download-listing, #download-csv, #download-xlsx, #print', (buttons) =>
        buttons.map((button) => button.textContent));
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (6 songs)', 'Download spreadsheet (6 songs)',
        'Print songbook (6 songs)']);
      await page.click('#songs thead button::-p-text(Title)');
      await setSearch('ra');
      const shown = byTitle.filter(([, title]) => /ra/i.test(title));
      assert.equal(shown.length, 3);
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (3 songs)', 'Download spreadsheet (3 songs)',
        'Print songbook (3 songs)']);
      const csv = await saved('#download-csv');
      assert.equal(csv.name, 'sorting-E.csv');
      assert.equal(csv.bytes.toString('utf8'), csvOf(shown));
      const spreadsheet = await saved('#download-xlsx');
      assert.equal(spreadsheet.name, 'sorting-E.xlsx');
      assert.deepEqual(spreadsheetCells(spreadsheet.bytes) ?? cellsOf(shown), cellsOf(shown));
      const listing = await saved('#download-listing');
      assert.equal(listing.name, 'sorting-E.txt');
      assert.ok(listing.bytes.equals(Buffer.from(native.output)));
      // The songbook as shown, as printing makes it: the same songs, in the same order; emptied after.
      await page.select('#songbook-order', 'shown');
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      const songbook = await page.$$eval('#songbook li', (items) => items.map((item) =>
        [item.querySelector('.number').textContent, item.querySelector('.title').textContent]));
      assert.deepEqual(songbook, shown);
      assert.match(await text('#songbook'), /sorting\.bin/);
      // While it prints, the title names it, for a browser that prints the title as its header;
      // the name set apart, so that one written right to left reorders nothing around it.
      assert.equal(await page.evaluate(() => document.title), '\u2068sorting.bin\u2069 · Language E · 3 songs');
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      assert.equal(await page.$eval('#songbook', (element) => element.childElementCount), 0);
      assert.match(await page.evaluate(() => document.title), /^songlist: /);
      await page.select('#songbook-order', 'title');
      // One song: the labels say so.
      await setSearch('zebra');
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (1 song)', 'Download spreadsheet (1 song)',
        'Print songbook (1 song)']);
      await setSearch('');
      await page.click('#songs thead button::-p-text(Title)');
      await page.click('#songs thead button::-p-text(Title)');
    });

    test('the Print songbook button prints, with the songbook filled', async () => {
      await openDemo();
      await chooseLetter('K');
      await setSearch('바다');
      const wanted = demoSongs('K').filter(([, title]) => title.includes('바다'));
      const printed = await page.evaluate(() => new Promise((resolve) => {
        const print = window.print;
        // The browser's print fires beforeprint first; this one stands in for its dialog.
        window.print = () => {
          dispatchEvent(new Event('beforeprint'));
          const items = document.querySelectorAll('#songbook li').length;
          dispatchEvent(new Event('afterprint'));
          window.print = print;
          resolve(items);
        };
        document.getElementById('print').click();
        setTimeout(() => resolve('the browser was not asked to print'), 2000);
      }));
      assert.equal(printed, wanted.length);
      await setSearch('');
    });

    test('printing (Ctrl+P) gives the songbook and no controls', async () => {
      await openDemo();
      await chooseLetter('K');
      await setSearch('바다');
      const pdf = join(folder, 'songbook.pdf');
      try {
        writeFileSync(pdf, await page.pdf({format: 'A4'}));
      } finally {
        await setSearch('');
      }
      const lines = execFileSync('pdftotext', ['-layout', pdf, '-'], {maxBuffer: 1 << 26}).toString('utf8')
        .split('\n').map((line) => line.trim()).filter((line) => line !== '');
      const wanted = demoSongs('K').filter(([, title]) => title.includes('바다'));
      assert.match(lines[0], new RegExp(`demo-catalogue\\.bin.*K.*${wanted.length.toLocaleString('en')} songs`));
      assert.ok(!lines.some((line) => /Search|Download|Try the demo|Title encoding/.test(line)), 'no controls are printed');
      const printedNumbers = lines.slice(1).join(' ').match(/\b\d{6}\b/g);
      assert.deepEqual([...new Set(printedNumbers)].sort(), wanted.map(([number]) => number).sort());
    });

    if (engine === 'chromium') {
      test('a download is saved as a file (Chromium: only its driver sets where downloads go)', async () => {
        const downloads = join(folder, 'downloads');
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
        await openDemo();
        await chooseLetter('J');
        await page.evaluate(() => { window.reallyDownload = true; });
        await page.click('#download-listing');
        const path = join(downloads, 'demo-catalogue-J.txt');
        for (let wait = 0; wait < 100 && !(existsSync(path) &&
          !readdirSync(downloads).some((name) => name.endsWith('.crdownload'))); wait += 1) await pause(50);
        await page.evaluate(() => { window.reallyDownload = false; });
        assert.ok(readFileSync(path).equals(Buffer.from(runNative(demo, 'demo-catalogue.bin', 'J', folder).output)));
        rmSync(path);
        await session.detach();
      });
    }

    test('a title cut on a narrow screen shows whole when its row is clicked or tapped', async () => {
      const long = `${'a long title of many words '.repeat(8)}end`;
      await chooseLetter('E');
      const shorts = Array.from({length: 80}, (_, index) => ({code: codes.E, index: index + 1, title: `short ${index}`}));
      await chooseFile(catalogueWith([{code: codes.E, index: 0, title: long}, ...shorts]), 'long.bin');
      await page.setViewport({width: 400, height: 800});
      try {
        const longTitle = '#songs tbody tr.song[aria-rowindex="2"] td:last-child';
        // The title's cell as a person sees it, once it is drawn and laid out (for a moment after
        // the window resizes or the rows are drawn anew, it may have no box yet) and, given
        // `cut`, once it is cut or whole as asked (a click shows it whole in the next frame).
        const cell = async (cut = null) => (await page.waitForFunction((selector, wanted) => {
          const td = document.querySelector(selector);
          if (!td?.checkVisibility()) return false;
          const seen = {cut: td.scrollWidth > td.clientWidth + 1, height: td.getBoundingClientRect().height, text: td.textContent};
          return (wanted === null || seen.cut === wanted) && seen;
        }, {}, longTitle, cut)).jsonValue();
        // The rows of the file chosen are drawn in the frame after its status shows.
        await page.waitForFunction((selector, text) => document.querySelector(selector)?.textContent === text,
          {}, longTitle, long);
        const before = await cell();
        assert.equal(before.cut, true);
        assert.equal(before.text, long);
        // A click where the title is on screen (the rows are drawn anew as the table scrolls).
        const tap = async () => {
          const box = await page.$eval(longTitle, (td) => {
            const {x, y, width, height} = td.getBoundingClientRect();
            return {x: x + width / 2, y: y + Math.min(height / 2, 10)};
          });
          await page.mouse.click(box.x, box.y);
        };
        // The table draws the rows of a scroll in the next frame.
        const nextFrames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        await page.$eval('#scroller', (scroller) => scroller.scrollIntoView());
        await nextFrames();
        await tap();
        const whole = await cell(false);
        assert.ok(whole.height > 2 * before.height, `${whole.height} after ${before.height}`);
        // It stays whole when the rows are drawn again; another click cuts it again.
        await page.$eval('#scroller', (scroller) => { scroller.scrollTop = 2000; });
        await page.waitForFunction((selector) => !document.querySelector(selector), {}, longTitle);
        await page.$eval('#scroller', (scroller) => { scroller.scrollTop = 0; });
        await page.waitForSelector(longTitle);
        await nextFrames();
        assert.equal((await cell()).cut, false);
        await tap();
        await cell(true);
      } finally {
        await page.setViewport({width: 1100, height: 900});
      }
    });

    test('a damaged catalogue: its message, and the rows before the damage', async () => {
      const damaged = new Uint8Array(demo);
      const at = recordOffset(demo, editions[0].offset, 12345);
      damaged[at] = 2;
      await chooseLetter('S');
      await chooseFile(damaged, 'damaged.bin');
      const native = runNative(damaged, 'damaged.bin', 'S', folder);
      assert.equal(native.status, 1);
      const expected = `30534 songs (S), read from 0x0025e0\ndamaged.bin damaged at 0x${at.toString(16).padStart(6, '0')}`;
      assert.equal(await toolText(), expected);
      assert.equal(messageLines(native.output), expected);
      const songs = listingSongs(native.output);
      assert.ok(songs.length > 1000 && songs.length < 2000);
      const count = songs.length.toLocaleString('en');
      assert.equal(await statusText(), `This catalogue is damaged at byte ${at.toLocaleString('en')}. Only the ${count} songs ` +
        'of language S before the damage are listed, and none after it.');
      assert.equal(await text('#matches'), `${count} of ${count} songs match`);
      assert.deepEqual(await shownRows(), songs.slice(0, (await shownRows()).length));
      // The counts are those of the records before the damage.
      const counts = Object.fromEntries(letters.map((letter) => [letter,
        listingSongs(runNative(damaged, 'damaged.bin', letter, folder).output).length]));
      assert.deepEqual(await letterCounts(), letters.map((letter) => `(${counts[letter].toLocaleString('en')})`));
      assert.ok((await saved('#download-listing')).bytes.equals(Buffer.from(native.output)));
      // Cut before its records: the summary line, the message, and no song of any letter.
      await chooseFile(demo.subarray(0, 100), 'cut.bin');
      assert.equal(await toolText(), messageLines(runNative(demo.subarray(0, 100), 'cut.bin', 'S', folder).output));
      assert.equal(await toolText(), '30534 songs (S), read from 0x0025e0\ncut.bin damaged at 0x0025e0');
      assert.equal(await statusText(), 'This catalogue is damaged at byte 9,696, before any song of language S: none can be listed.');
      assert.deepEqual(await languageLabels(), letters.map((letter) => `${letter} (0)`));
    });

    test('titles keep every byte, and controls show without breaking a row', async () => {
      const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) =>
        typeof part === 'string' ? [...new TextEncoder().encode(part)] : [part]));
      const catalogue = catalogueWith([
        {code: codes.E, index: 0, title: bytes(0xef, 0xbb, 0xbf, 'byte order mark')},
        {code: codes.E, index: 1, title: bytes('next', 0xc2, 0x85, 'line', 0xc2, 0x9f, 0)},
        {code: codes.F, index: 2, title: bytes('x', 0x81, 'y', 0x9d, 'z', 0x80)},
      ]);
      await chooseLetter('E');
      await chooseFile(catalogue, 'controls.bin');
      const shown = [['700001', '<U+FEFF>byte order mark'], ['700002', 'next<U+0085>line<U+009F>␀']];
      assert.equal(await text('#encoding-used'), 'Titles read as UTF-8.');
      assert.deepEqual(await shownRows(), shown);
      const heights = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().height));
      assert.ok(heights.every((height) => height < 40), String(heights));
      assert.equal((await saved('#download-csv')).bytes.toString('utf8'),
        `\ufeffnumber,title\r\n${shown.map((row) => row.join(',')).join('\r\n')}\r\n`);
      assert.ok((await saved('#download-listing')).bytes.equals(Buffer.from(runNative(catalogue, 'controls.bin', 'E', folder).output)));
      // Bytes that Windows-1252 leaves undefined decode to C1 controls.
      await chooseLetter('F');
      await page.select('#encoding', 'windows-1252');
      assert.deepEqual(await shownRows(), [['200003', 'x<U+0081>y<U+009D>z€']]);
      await page.select('#encoding', 'auto');
    });

    test('titles a spreadsheet would run stay text: guarded in the CSV, blanks before them or not; as they are in the spreadsheet', async () => {
      const titles = ['=1+1', ' =1+1', '\u3000=1+1', '\u00a0@SUM(1)', '-2', '0007', '7/11', 'TRUE', 'a=1'];
      const catalogue = catalogueWith(titles.map((title, index) => ({code: codes.S, index, title})), codes.F);
      await chooseLetter('S');
      await chooseFile(catalogue, 'formulas.bin');
      const rows = titles.map((title, index) => [String(300001 + index), title]);
      assert.deepEqual(await shownRows(), rows);
      const guarded = ["'=1+1", "' =1+1", "'\u3000=1+1", "'\u00a0@SUM(1)", "'-2", '0007', '7/11', 'TRUE', 'a=1'];
      assert.equal((await saved('#download-csv')).bytes.toString('utf8'),
        `\ufeffnumber,title\r\n${guarded.map((title, index) => `${300001 + index},${title}`).join('\r\n')}\r\n`);
      assert.deepEqual(spreadsheetCells((await saved('#download-xlsx')).bytes) ?? cellsOf(rows), cellsOf(rows));
    });

    test('auto decides per letter; a chosen encoding applies to its letter until another file', async () => {
      const catalogue = encodingsCatalogue(codes.F);
      await chooseLetter('J');
      await chooseFile(catalogue, 'encodings.bin');
      assert.equal(await toolText(), '30534 songs (J), read from 0x0025e0');
      assert.equal(await text('#encoding-used'), 'Titles read as Shift_JIS.');
      assert.deepEqual(await shownRows(), japanese.map(([, title], index) => [String(400001 + index), title]));
      await chooseLetter('C');
      assert.equal(await text('#encoding-used'), 'Titles read as Big5.');
      assert.deepEqual(await shownRows(), chinese.map(([, title], index) => [String(600001 + index), title]));
      // Control bytes show as control pictures and keep to their row.
      await chooseLetter('E');
      assert.deepEqual(await shownRows(), [['700001', 'tab␉here␀nul␍␊end␡']]);
      assert.ok((await page.$eval('#songs tbody tr.song', (row) => row.getBoundingClientRect().height)) < 40);
      // The CSV holds the title as shown; the listing the raw bytes.
      assert.equal((await saved('#download-csv')).bytes.toString('utf8'), '\ufeffnumber,title\r\n700001,tab␉here␀nul␍␊end␡\r\n');
      const cells = cellsOf([['700001', 'tab␉here␀nul␍␊end␡']]);
      assert.deepEqual(spreadsheetCells((await saved('#download-xlsx')).bytes) ?? cells, cells);
      assert.ok((await saved('#download-listing')).bytes.equals(Buffer.from(runNative(catalogue, 'encodings.bin', 'E', folder).output)));
      // A chosen encoding is used as it is, for its letter only, and it says so.
      await chooseLetter('J');
      await page.select('#encoding', 'windows-1252');
      assert.equal((await shownRows())[0][1], '‚³‚<U+00AD>‚ç'); // a soft hyphen, shown
      assert.equal(await text('#encoding-used'), 'Titles read as Windows-1252.');
      assert.equal(await text('#encoding-scope'), 'For language J only, until you open another file.');
      await chooseLetter('C');
      assert.deepEqual(await shownRows(), chinese.map(([, title], index) => [String(600001 + index), title]));
      assert.equal(await text('#encoding-used'), 'Titles read as Big5.');
      assert.equal(await text('#encoding-scope'), '');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'auto');
      await chooseLetter('J');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'windows-1252');
      assert.equal((await shownRows())[0][1], '‚³‚<U+00AD>‚ç');
      // Another file: every letter is read as auto reads it.
      await chooseFile(catalogue, 'encodings.bin');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'auto');
      assert.equal(await text('#encoding-used'), 'Titles read as Shift_JIS.');
      assert.deepEqual(await shownRows(), japanese.map(([, title], index) => [String(400001 + index), title]));
    });

    test('each letter names the script of its titles, and every title has its lang', async () => {
      await chooseLetter('J');
      await chooseFile(encodingsCatalogue(codes.F), 'scripts.bin');
      // Found after the first paint, a letter at a time, for every letter with songs.
      await page.waitForFunction(() => [...document.querySelectorAll('#languages label')]
        .every((label) => label.querySelector('.count').textContent === '(0)' || label.querySelector('.script').textContent !== ''));
      const scripts = await page.$$eval('#languages .script', (all) => all.map((script) => script.textContent));
      assert.deepEqual(scripts, ['Chinese (Traditional)', 'Latin script', 'Latin script', 'Japanese', '', '', '', '']);
      const titleLangs = () => page.$$eval('#songs tbody tr.song td:last-child', (cells) => [...new Set(cells.map((cell) => cell.lang))]);
      assert.deepEqual(await titleLangs(), ['ja']);
      // The page's own words keep the page's language.
      assert.deepEqual(await page.$$eval('#songs thead th, #songs tbody td.number', (cells) => [...new Set(cells.map((cell) => cell.lang))]), ['']);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      assert.deepEqual(await page.$$eval('#songbook .title', (titles) => [...new Set(titles.map((title) => title.lang))]), ['ja']);
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      await chooseLetter('C');
      assert.deepEqual(await titleLangs(), ['zh-Hant']);
      // Latin letters tell no language: undetermined, in Latin letters.
      await chooseLetter('E');
      assert.deepEqual(await titleLangs(), ['und-Latn']);
    });

    test('a letter or a search without songs says so where the rows would be, with a way back', async () => {
      await chooseLetter('J');
      await chooseFile(encodingsCatalogue(codes.F), 'empty-states.bin');
      const state = () => page.evaluate(() => ({
        rows: document.getElementById('scroller').checkVisibility(),
        empty: document.getElementById('empty-state').checkVisibility() ? document.getElementById('empty-message').textContent : null,
        clear: document.getElementById('clear-search').checkVisibility(),
      }));
      assert.deepEqual(await state(), {rows: true, empty: null, clear: false});
      await chooseLetter('K');
      assert.deepEqual(await state(), {rows: false, empty: 'Language K has no songs in this catalogue.', clear: false});
      await chooseLetter('J');
      await setSearch('nothing like it');
      assert.deepEqual(await state(), {rows: false, empty: 'No songs match “nothing like it”.', clear: true});
      await page.click('#clear-search');
      assert.deepEqual(await state(), {rows: true, empty: null, clear: false});
      assert.equal(await page.$eval('#search', (search) => search.value), '');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'search');
      assert.equal((await shownRows()).length, japanese.length);
      // A query that would hide a part of itself shows it whole.
      await setSearch('\u202ezz');
      assert.equal((await state()).empty, 'No songs match “<U+202E>zz”.');
      await setSearch('');
      // Shown again after an empty letter, the table draws as many rows as its height holds.
      await chooseLetter('K');
      await chooseLetter('F');
      const rows = (await shownRows()).length;
      assert.ok(rows >= 20, `${rows} rows drawn`);
    });

    test('a file\'s name is shown as a title is, wherever it appears', async () => {
      const name = 'songs\u202egnp.bin';
      const shown = 'songs<U+202E>gnp.bin';
      await chooseLetter('E');
      await chooseFile(catalogueWith([{code: codes.E, index: 0, title: 'named'}]), name);
      assert.match(await text('#shown-catalogue'), new RegExp(`^Catalogue: ${shown.replace(/[+.]/g, '\\$&')} \\(`));
      assert.equal(await page.$eval('#catalogue', (input) => input.getAttribute('aria-label')), `Choose a catalogue (open now: ${shown})`);
      // Set apart from the sentence around it.
      assert.deepEqual(await page.$$eval('#shown-catalogue bdi', (names) => names.map((bdi) => bdi.textContent)), [shown]);
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      assert.equal(await text('#songbook .songbook-heading'), `${shown} · Language E · 1 song`);
      assert.equal(await page.evaluate(() => document.title), `\u2068${shown}\u2069 · Language E · 1 song`);
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      await chooseFile(Uint8Array.of(1, 2, 3, 4, 5), name);
      assert.match(await statusText(), new RegExp(`^${shown.replace(/[+.]/g, '\\$&')} is not a song catalogue`));
      assert.deepEqual(await page.$$eval('[role="status"] bdi', (names) => names.map((bdi) => bdi.textContent)), [shown]);
      // The tool's line keeps the name as the tool writes it.
      assert.equal(await toolText(), `${name} unknow file`);
    });

    test('the count Search settles on is announced once, politely', async () => {
      await chooseLetter('E');
      await openDemo();
      const songs = demoSongs('E');
      assert.equal(await page.$eval('#matches-announced', (region) => region.getAttribute('aria-live')), 'polite');
      // Three keystrokes in a row: the region changes once, to the count of the last.
      const changes = await page.evaluate(() => new Promise((resolve) => {
        const region = document.getElementById('matches-announced');
        const seen = [];
        new MutationObserver(() => seen.push(region.textContent)).observe(region, {childList: true, characterData: true, subtree: true});
        const search = document.getElementById('search');
        for (const query of ['h', 'he', 'hea']) {
          search.value = query;
          search.dispatchEvent(new Event('input'));
        }
        const wait = () => (seen.length > 0 ? setTimeout(() => resolve(seen), 100) : requestAnimationFrame(wait));
        wait();
      }));
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      const count = matchingSongs(texts, 'hea').length.toLocaleString('en');
      assert.deepEqual(changes, [`${count} of ${songs.length.toLocaleString('en')} songs match`]);
      await setSearch('');
    });

    test('a row says whether its whole title shows, and the table how many rows it has', async () => {
      await chooseLetter('E');
      await openDemo();
      const songs = demoSongs('E');
      const rowCount = () => page.$eval('#songs', (table) => table.getAttribute('aria-rowcount'));
      const expanded = () => page.$$eval('#songs tbody tr.song', (rows) => rows.slice(0, 3).map((row) =>
        row.querySelector('[role="button"]').getAttribute('aria-pressed')));
      assert.equal(await rowCount(), String(songs.length + 1));
      assert.deepEqual(await expanded(), ['false', 'false', 'false']);
      await page.click('#songs tbody tr.song[aria-rowindex="3"]');
      assert.deepEqual(await expanded(), ['false', 'true', 'false']);
      // From the keyboard too: the arrow right opens a row, the arrow left closes it.
      await page.focus('#songs tbody tr.song[aria-rowindex="2"] [role="button"]');
      await page.keyboard.press('ArrowRight');
      assert.deepEqual(await expanded(), ['true', 'false', 'false']);
      await page.keyboard.press('ArrowLeft');
      assert.deepEqual(await expanded(), ['false', 'false', 'false']);
      await setSearch('heart');
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      assert.equal(await rowCount(), String(matchingSongs(texts, 'heart').length + 1));
      assert.deepEqual(await page.$$eval('#songs tbody tr.song', (rows) => rows.slice(0, 2).map((row) => row.getAttribute('aria-rowindex'))), ['2', '3']);
      await setSearch('');
    });

    test('a file too large for the module\'s memory is reported, and the last listing not kept', async () => {
      // A page whose module memory cannot grow from its first 16 MiB.
      const small = await browser.browser.newPage();
      try {
        await small.evaluateOnNewDocument(() => {
          WebAssembly.Memory.prototype.grow = () => { throw new RangeError('no more memory'); };
        });
        await small.goto(pageUrl);
        await small.waitForSelector('html[data-ready]');
        await chooseLetter('E', small);
        await openDemo(small);
        // The largest catalogue, with more bytes after it than the memory holds.
        const large = new Uint8Array(20 << 20);
        large.set(largestCatalogue());
        await chooseFile(large, 'large.bin', small);
        assert.equal(await toolText(small), 'large.bin cannot be read (Cannot allocate memory)');
        assert.equal(await statusText(small), 'There is not enough memory to open large.bin.');
        assert.equal(await small.$eval('#listing', (section) => section.hidden), true);
        // Neither the demo's listing nor the large file is kept to be listed for another letter.
        await chooseLetter('J', small);
        assert.equal(await toolText(small), 'large.bin cannot be read (Cannot allocate memory)');
        // The module lists again.
        await openDemo(small);
        assert.match(await toolText(small), /^30534/);
      } finally {
        await small.close();
      }
    });

    test('the page makes no network request, and its policy forbids them', async () => {
      const outside = () => requests.filter((url) => url !== pageUrl && !/^(data|blob):/.test(url));
      assert.deepEqual(outside(), []);
      // What the policy does with a script, an image and a fetch that are not the page's own.
      const violations = await page.evaluate(() => new Promise((resolve) => {
        const seen = [];
        document.addEventListener('securitypolicyviolation', (event) => seen.push(event.effectiveDirective));
        const script = document.createElement('script');
        script.textContent = 'window.injected = true';
        document.body.append(script);
        new Image().src = 'http://127.0.0.1:9/probe.png';
        fetch('http://127.0.0.1:9/probe').catch(() => {});
        setTimeout(() => resolve(seen), 500);
      }));
      assert.deepEqual(violations.sort(), ['connect-src', 'img-src', 'script-src-elem']);
      assert.equal(await page.evaluate(() => window.injected), undefined);
    });

    test('the page shown with a listing is accessible, and nothing went wrong in it', async () => {
      await openDemo();
      await chooseLetter('J');
      await page.click('#songs thead button::-p-text(Title)');
      assert.deepEqual(await axeViolations(), []);
      await page.click('#songs thead button::-p-text(Title)');
      await page.click('#songs thead button::-p-text(Title)');
      await lettersScripts(page); // the picture in the README shows every letter's script
      if (engine === 'chromium') await page.screenshot({path: join(webBuild, 'page.png')});
      assert.deepEqual(problems.filter((problem) => !/probe|injected|Content.Security.Policy|Content-Security-Policy/i.test(problem)), []);
    });
  });
}
