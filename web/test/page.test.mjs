// The page in real browsers, Chromium and Firefox, driven by puppeteer-core, loading
// songlist.html from disk. Everything the page shows or saves is checked against the native
// tool run on the same bytes. What only one engine's driver can reach is marked so.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {encodings} from '../src/text/title_encodings.js';
import {matchingSongs, searchTexts} from '../src/text/title_search.js';
import {nativeBinary, nativeDemo, webBuild} from '../support/builds.mjs';
import {codes, editions, filledCatalogue, largestCatalogue, letters, recordOffset} from '../support/catalogues.mjs';
import {axeViolations, chooseFile, dropFile, lettersScripts, nextFrame, openDemo, outsideRequests, pickLetter, problems,
  rowDrawn, saved, search, shownRows, statusAfter, statusText, takeProblems, takeRequests, testedEngines, text, toolText,
  useBrowser} from './page_driver.mjs';
import {csvCells, readWithLibreOffice, sofficeMissing} from './spreadsheet.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const demo = readFileSync(nativeDemo);

const demoSongs = (letter) => listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output);

// The lines the tool writes besides the listing, for a catalogue whose titles hold no line break.
function messageLines(output) {
  return new TextDecoder().decode(output).split('\n').slice(0, -1)
    .filter((line) => !/^[ \d]{6} /.test(line)).join('\n');
}

// A first-edition catalogue that starts with `records` and whose other records are all of
// `filler`'s letter, titled 'x'.
const catalogueWith = (records, filler = codes.K) => filledCatalogue(records, (index) => ({code: filler, index, title: 'x'}));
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

for (const engine of testedEngines) {
  describe(`the page in ${engine}`, () => {
    const browser = useBrowser(engine);

    const languageLabels = (page) => page.evaluate(() => [...document.querySelectorAll('input[name="language"]')]
      .map((radio) => radio.labels[0].textContent.trim()));
    const letterCounts = (page) => page.evaluate(() => [...document.querySelectorAll('#languages .count')]
      .map((count) => count.textContent));
    const checkedLetter = (page) => page.evaluate(() => document.querySelector('input[name="language"]:checked').value);

    // What shows that nothing is listed: no table, no counts, no encoding, nothing to save.
    const listingState = (page) => page.evaluate(() => ({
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
      const page = await browser.open();
      assert.deepEqual(await axeViolations(page), []);
      const visible = (selector) => page.$eval(selector, (element) => element.checkVisibility());
      for (const shown of ['label[for="catalogue"]', '#demo', '#drop-zone h2', '#page-language']) {
        assert.equal(await visible(shown), true, shown);
      }
      assert.equal(await text(page, '#drop-zone h2'), 'Open a song catalogue');
      assert.equal(await text(page, '#demo'), 'Try the demo catalogue');
      assert.match(await text(page, '.masthead p'), /never leaves your device/);
      // What needs a catalogue waits for one; the status is there, empty, to be heard when it speaks.
      for (const hidden of ['#languages', '#encoding', '#search', '#download-listing', '#listing', '#tool-lines']) {
        assert.equal(await visible(hidden), false, hidden);
      }
      assert.equal(await statusText(page), '');
      assert.deepEqual(await page.$$eval('input[name="language"]', (radios) => radios.map((radio) => radio.value)), letters);
      const options = await page.$$eval('#encoding option', (all) => all.map((option) => [option.value, option.textContent]));
      assert.deepEqual(options, [['auto', 'auto'], ...encodings.map(({label, name}) => [label, name])]);
      assert.deepEqual(await listingState(page), nothingListed);
      assert.deepEqual(problems(page), []);
    });

    test('before a letter is picked, each catalogue opens on its letter with the most songs', async () => {
      const page = await browser.open();
      // Japanese titles, J the largest letter; Korean, K the largest.
      await chooseFile(page, encodingsCatalogue(codes.J), 'japanese.bin');
      assert.equal(await checkedLetter(page), 'J');
      assert.match(await toolText(page), /^30534 songs \(J\)/);
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Shift_JIS.');
      assert.deepEqual((await shownRows(page)).slice(0, 3), japanese.map(([, title], index) => [String(400001 + index), title]));
      await chooseFile(page, encodingsCatalogue(codes.K), 'korean.bin');
      assert.equal(await checkedLetter(page), 'K');
      // Once the user picks one, even the letter already shown, it is kept for later files;
      // one that has no songs of it opens on the letter with the most, and says so.
      await pickLetter(page, 'K');
      await chooseFile(page, encodingsCatalogue(codes.J), 'japanese.bin');
      assert.equal(await checkedLetter(page), 'J');
      assert.match(await toolText(page), /^30534 songs \(J\)/);
      assert.equal(await text(page, '#letter-fallback'), 'Language K has no songs in this catalogue; showing J, which has the most.');
      await chooseFile(page, encodingsCatalogue(codes.K), 'korean.bin');
      assert.equal(await checkedLetter(page), 'K');
      assert.equal(await text(page, '#letter-fallback'), '');
      await pickLetter(page, 'C');
      await chooseFile(page, encodingsCatalogue(codes.K), 'korean.bin');
      assert.equal(await checkedLetter(page), 'C');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Big5.');
    });

    test('a letter of ASCII titles with a few in another encoding past the sample reads those right', async () => {
      const page = await browser.open();
      // 20,000 K titles, six of them Korean in EUC-KR, none where the sample looks.
      const korean = [1000, 2000, 3000, 5000, 7000, 11000];
      const records = Array.from({length: 20000}, (_, index) => ({code: codes.K, index,
        title: korean.includes(index) ? hex('bbe7b6fbc7d820b1d7b4eb') : `Song ${index}`}));
      await pickLetter(page, 'K');
      await chooseFile(page, catalogueWith(records, codes.E), 'mostly-ascii.bin');
      assert.match(await toolText(page), /^30534 songs \(K\)/);
      assert.equal(await text(page, '#encoding-used'), 'Titles read as EUC-KR.');
      await search(page, '그대');
      assert.equal(await text(page, '#matches'), '6 of 20,000 songs match');
      assert.deepEqual(await shownRows(page), korean.map((index) => [String(500001 + index), '사랑해 그대']));
    });

    test('the demo catalogue: status, counts and rows for several letters', async () => {
      const page = await browser.open();
      await pickLetter(page, 'C');
      await openDemo(page);
      assert.deepEqual(await letterCounts(page), letters.map((letter) => `(${demoSongs(letter).length.toLocaleString('en')})`));
      for (const letter of ['C', 'J', 'K', '5', 'E']) {
        await pickLetter(page, letter);
        const native = runNative(demo, 'demo-catalogue.bin', letter, folder);
        assert.equal(await toolText(page), messageLines(native.output));
        const songs = listingSongs(native.output);
        const count = songs.length.toLocaleString('en');
        assert.equal(await statusText(page), `A song catalogue, edition 1, of 30,534 songs. Language ${letter} has ${count} songs.`);
        assert.equal(await text(page, '#matches'), `${count} of ${count} songs match`);
        const rows = await shownRows(page);
        assert.ok(rows.length >= 20 && rows.length < 100, `${rows.length} rows on screen`);
        assert.deepEqual(rows, songs.slice(0, rows.length));
        assert.equal(await page.$eval('#songs', (table) => table.getAttribute('aria-rowcount')), String(songs.length + 1));
      }
      // Scrolled to the end, the last songs are on screen (drawn in the frame after the scroll).
      const last = demoSongs('E').at(-1);
      await page.$eval('#scroller', (scroller) => { scroller.scrollTop = scroller.scrollHeight; });
      assert.deepEqual((await rowDrawn(page, last)).at(-1), last);
      assert.deepEqual(await axeViolations(page), []);
    });

    test('from the keyboard, the arrows go from song to song and Enter shows a whole title', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await openDemo(page);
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
      assert.deepEqual(await axeViolations(page), []);
    });

    test('the catalogue shown is named in one place, however it came, and can be chosen again', async () => {
      const page = await browser.open();
      const named = () => text(page, '#shown-catalogue');
      const inputFiles = () => page.$eval('input[type="file"]', (input) => [input.value, input.files.length]);
      await pickLetter(page, 'E');
      const first = catalogueWith([{code: codes.E, index: 0, title: 'first version'}]);
      await chooseFile(page, first, 'songs.bin');
      assert.equal(await named(), `Catalogue: songs.bin (${first.length.toLocaleString('en')} bytes)`);
      // The input is emptied after each read, so that the same file, changed, is read again.
      assert.deepEqual(await inputFiles(), ['', 0]);
      assert.deepEqual(await shownRows(page), [['700001', 'first version']]);
      const changed = catalogueWith([{code: codes.E, index: 0, title: 'second version, longer'}]);
      await chooseFile(page, changed, 'songs.bin');
      assert.deepEqual(await shownRows(page), [['700001', 'second version, longer']]);
      assert.equal(await named(), `Catalogue: songs.bin (${changed.length.toLocaleString('en')} bytes)`);
      await dropFile(page, first, 'dropped.bin');
      assert.equal(await named(), `Catalogue: dropped.bin (${first.length.toLocaleString('en')} bytes)`);
      assert.equal(await toolText(page), '30534 songs (E), read from 0x0025e0');
      await openDemo(page);
      assert.equal(await named(), `Catalogue: demo-catalogue.bin (${demo.length.toLocaleString('en')} bytes)`);
      assert.deepEqual(await inputFiles(), ['', 0]);
    });

    test('a catalogue is named once its read ends, whatever is clicked meanwhile', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await openDemo(page);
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
      assert.equal(await text(page, '#shown-catalogue'), demoName);
      // Another letter lists the catalogue shown, under its own name.
      await pickLetter(page, 'J');
      assert.equal(await text(page, '#shown-catalogue'), demoName);
      assert.deepEqual((await shownRows(page))[0], demoSongs('J')[0]);
      await statusAfter(page, () => page.evaluate(() => window.endRead()));
      assert.equal(await text(page, '#shown-catalogue'), `Catalogue: slow.bin (${slow.length.toLocaleString('en')} bytes)`);
      await pickLetter(page, 'E');
      assert.deepEqual(await shownRows(page), [['700001', 'read slowly']]);
    });

    test('the file input shows no name of its own, and the keyboard still reaches it', async () => {
      const page = await browser.open();
      await openDemo(page);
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
      await chooseFile(page, catalogueWith([{code: codes.E, index: 0, title: 'named once'}]), 'once.bin');
      assert.deepEqual(await shown(), {box: true, label: 'Choose a catalogue…', labelShown: true});
      assert.match(await text(page, '#shown-catalogue'), /^Catalogue: once\.bin /);
    });

    test('an unknown, empty or unreadable file shows its message alone', async () => {
      const page = await browser.open();
      // A dropped file whose read fails (the first read: the stand-in puts the real one back).
      const unreadable = (reason) => () => statusAfter(page, () => page.evaluate((message) => {
        const arrayBuffer = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = () => {
          Blob.prototype.arrayBuffer = arrayBuffer;
          return Promise.reject(new DOMException(message, 'NotReadableError'));
        };
        const dropped = new DataTransfer();
        dropped.items.add(new File(['x'], 'gone.bin'));
        dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
      }, reason));
      // A dropped folder, as the browser tells it: its entry is a directory.
      const directory = () => statusAfter(page, () => page.evaluate(() => {
        const item = DataTransferItem.prototype;
        const entry = item.webkitGetAsEntry;
        item.webkitGetAsEntry = () => ({isDirectory: true, isFile: false, name: 'folder'});
        const dropped = new DataTransfer();
        dropped.items.add(new File([], 'folder'));
        dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
        item.webkitGetAsEntry = entry;
      }));
      const nativeFolder = join(folder, 'folder');
      mkdirSync(nativeFolder, {recursive: true});
      const nativeOnFolder = spawnSync(nativeBinary, ['folder', 'E'], {cwd: folder}).stdout.toString();
      const cases = [
        ['unknown', () => chooseFile(page, Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt'),
          messageLines(runNative(Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt', 'E', folder).output),
          'notes.txt is not a song catalogue that this page knows: its first four bytes are not one of the two song counts (30,534 or 30,926).'],
        ['too short', () => chooseFile(page, Uint8Array.of(0, 0, 0x77), 'short.bin'),
          messageLines(runNative(Uint8Array.of(0, 0, 0x77), 'short.bin', 'E', folder).output),
          'short.bin holds only 3 bytes: too few for a song catalogue.'],
        ['empty', () => chooseFile(page, new Uint8Array(0), 'empty.bin'),
          messageLines(runNative(new Uint8Array(0), 'empty.bin', 'E', folder).output), 'empty.bin is empty: it is not a song catalogue.'],
        ['unreadable', unreadable('The file is gone.'), 'gone.bin cannot be read (The file is gone.)', 'gone.bin could not be read.'],
        ['a directory', directory, nativeOnFolder.replace(/\n$/, ''), 'folder is a folder. Choose the catalogue file itself.'],
      ];
      assert.equal(cases[4][2], 'folder cannot be read (Is a directory)');
      await pickLetter(page, 'E');
      for (const [what, open, message, sentence] of cases) {
        await openDemo(page);
        assert.equal((await listingState(page)).listed, true);
        await open();
        assert.equal(await toolText(page), message, what);
        assert.equal(await statusText(page), sentence, what);
        assert.deepEqual(await listingState(page), nothingListed, what);
        // Another letter lists nothing more.
        await pickLetter(page, 'J');
        assert.deepEqual(await listingState(page), nothingListed, what);
        await pickLetter(page, 'E');
      }
      assert.deepEqual(problems(page), []);
    });

    if (engine === 'chromium') {
      test('a folder dropped for real reads "cannot be read (Is a directory)" (Chromium: only its driver drops files)', async () => {
        const page = await browser.open();
        const dropped = join(folder, 'folder');
        mkdirSync(dropped, {recursive: true});
        const session = await page.createCDPSession();
        const data = {items: [], files: [dropped], dragOperationsMask: 1};
        await statusAfter(page, async () => {
          for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', {type, x: 300, y: 300, data});
        });
        assert.equal(await toolText(page), 'folder cannot be read (Is a directory)');
        assert.equal(await text(page, '#shown-catalogue'), 'Catalogue: folder');
        await session.detach();
      });
    }

    test('search folds what people type, and a query of digits matches the number', async () => {
      const page = await browser.open();
      await openDemo(page);
      for (const letter of ['F', 'J', 'E']) {
        await pickLetter(page, letter);
        const songs = demoSongs(letter);
        const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
        const queries = {F: ['MEMOIRE', 'memoire', 'Mémoire', 'coeur', '20001'], J: ['さくら', 'サクラ', 'ｻｸﾗ', '40012'],
          E: ['MOON river', 'Heart', '70012', '7000', 'zzz', ' ']}[letter];
        for (const query of queries) {
          await search(page, query);
          const wanted = matchingSongs(texts, query).map((song) => songs[song]);
          assert.equal(await text(page, '#matches'), `${wanted.length.toLocaleString('en')} of ${songs.length.toLocaleString('en')} songs match`, query);
          const rows = await shownRows(page);
          assert.deepEqual(rows, wanted.slice(0, rows.length), query);
          assert.equal(rows.length > 0, wanted.length > 0, query);
        }
      }
      // Folding and numbers, as people type them.
      await pickLetter(page, 'F');
      await search(page, 'memoire');
      const accented = await text(page, '#matches');
      await search(page, 'mémoire');
      assert.equal(await text(page, '#matches'), accented);
      assert.notEqual(accented, `0 of ${demoSongs('F').length.toLocaleString('en')} songs match`);
      await search(page, '200012');
      assert.deepEqual(await shownRows(page), demoSongs('F').filter(([number]) => number.includes('200012')));
    });

    test('what is asked for as soon as the rows show takes every title, decoded or not yet', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      const songs = demoSongs('E');
      assert.ok(songs.length > 1000);
      const query = 'heart';
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      const wanted = matchingSongs(texts, query).map((song) => songs[song]);
      assert.ok(wanted.some((song) => songs.indexOf(song) > 500), 'matches far down the list');
      // In the task that shows the demo's rows, before any other: a search, the CSV, or a scroll to
      // the end.
      const atOnce = (action, typed) => page.evaluate((what, queried) => new Promise((resolve) => {
        const status = document.querySelector('[role="status"]');
        const observer = new MutationObserver(() => {
          observer.disconnect();
          if (what === 'search') {
            const search = document.getElementById('search');
            search.value = queried;
            search.dispatchEvent(new Event('input'));
            // What the search found is drawn in the frame after the keystroke.
            requestAnimationFrame(() => resolve(document.getElementById('matches').textContent));
          } else if (what === 'scroll') {
            const scroller = document.getElementById('scroller');
            scroller.scrollTop = scroller.scrollHeight;
            resolve();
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
      const rows = await shownRows(page);
      assert.deepEqual(rows, wanted.slice(0, rows.length));
      await search(page, '');
      // Blob.text() reads UTF-8 without its byte order mark.
      assert.equal(await atOnce('csv'), `number,title\r\n${songs.map((row) => row.join(',')).join('\r\n')}\r\n`);
      // The last rows, drawn before their titles were decoded, show them once they are.
      await atOnce('scroll');
      assert.deepEqual((await rowDrawn(page, songs.at(-1))).at(-1), songs.at(-1));
    });

    // Six E titles in a file order that is neither the numbers' nor the titles'.
    const sortTitles = [[5, 'Track 10'], [3, 'track 9'], [0, 'Éclair'], [4, 'apple'], [1, 'Zebra'], [2, 'banana']];
    const sortCatalogue = catalogueWith(sortTitles.map(([index, title]) => ({code: codes.E, index, title})), codes.F);
    const sortRows = sortTitles.map(([index, title]) => [String(700001 + index), title]);
    const byTitle = ['apple', 'banana', 'Éclair', 'track 9', 'Track 10', 'Zebra']
      .map((title) => sortRows.find((row) => row[1] === title));
    const byNumber = [...sortRows].sort((a, b) => Number(a[0]) - Number(b[0]));

    test('a click on a column head sorts by it, and aria-sort says how', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await chooseFile(page, sortCatalogue, 'sorting.bin');
      const sortState = () => page.$$eval('#songs thead th', (heads) => heads.map((head) => head.getAttribute('aria-sort')));
      assert.deepEqual(await shownRows(page), sortRows);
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
        await nextFrame(page);
        assert.deepEqual(await shownRows(page), rows, `${head} ${state}`);
        assert.deepEqual(await sortState(), state);
      }
      // Search keeps the order sorted; a new letter or file too.
      await search(page, 'ra');
      assert.deepEqual(await shownRows(page), byTitle.filter(([, title]) => /ra/i.test(title)));
      await search(page, '');
      await chooseFile(page, sortCatalogue, 'sorting.bin');
      assert.deepEqual(await shownRows(page), byTitle);
      await page.click('#songs thead button::-p-text(Title)');
      await nextFrame(page);
      await page.click('#songs thead button::-p-text(Title)');
      await nextFrame(page);
      assert.deepEqual(await shownRows(page), sortRows);
    });

    test('the CSV and the songbook hold the songs shown; the listing is the tool\'s, whole', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await chooseFile(page, sortCatalogue, 'sorting.bin');
      const native = runNative(sortCatalogue, 'sorting.bin', 'E', folder);
      const csvOf = (rows) => `\ufeffnumber,title\r\n${rows.map((row) => row.join(',')).join('\r\n')}\r\n`;
      const labels = () => page.$$eval('#download-listing, #download-csv, #download-xlsx, #print', (buttons) =>
        buttons.map((button) => button.textContent));
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (6 songs)', 'Download spreadsheet (6 songs)',
        'Print songbook (6 songs)']);
      await page.click('#songs thead button::-p-text(Title)');
      await search(page, 'ra');
      const shown = byTitle.filter(([, title]) => /ra/i.test(title));
      assert.equal(shown.length, 3);
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (3 songs)', 'Download spreadsheet (3 songs)',
        'Print songbook (3 songs)']);
      const csv = await saved(page, '#download-csv');
      assert.equal(csv.name, 'sorting-E.csv');
      assert.equal(csv.bytes.toString('utf8'), csvOf(shown));
      const spreadsheet = await saved(page, '#download-xlsx');
      assert.equal(spreadsheet.name, 'sorting-E.xlsx');
      assert.deepEqual(spreadsheetCells(spreadsheet.bytes) ?? cellsOf(shown), cellsOf(shown));
      const listing = await saved(page, '#download-listing');
      assert.equal(listing.name, 'sorting-E.txt');
      assert.ok(listing.bytes.equals(Buffer.from(native.output)));
      // The songbook as shown, as printing makes it: the same songs, in the same order; emptied after.
      await page.select('#songbook-order', 'shown');
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      const songbook = await page.$$eval('#songbook li', (items) => items.map((item) =>
        [item.querySelector('.number').textContent, item.querySelector('.title').textContent]));
      assert.deepEqual(songbook, shown);
      assert.match(await text(page, '#songbook'), /sorting\.bin/);
      // While it prints, the title names it, for a browser that prints the title as its header;
      // the name set apart, so that one written right to left reorders nothing around it.
      assert.equal(await page.evaluate(() => document.title), '\u2068sorting.bin\u2069 · Language E · 3 songs');
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      assert.equal(await page.$eval('#songbook', (element) => element.childElementCount), 0);
      assert.match(await page.evaluate(() => document.title), /^songlist: /);
      await page.select('#songbook-order', 'title');
      // One song: the labels say so.
      await search(page, 'zebra');
      assert.deepEqual(await labels(), ['Download listing (all 6 songs)', 'Download CSV (1 song)', 'Download spreadsheet (1 song)',
        'Print songbook (1 song)']);
    });

    test('the Print songbook button prints, with the songbook filled', async () => {
      const page = await browser.open();
      await openDemo(page);
      await pickLetter(page, 'K');
      await search(page, '바다');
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
        // The button makes the songbook, a slice at a time, then asks for the print.
        document.getElementById('print').click();
      }));
      assert.equal(printed, wanted.length);
    });

    test('printing (Ctrl+P) gives the songbook and no controls', async () => {
      const page = await browser.open();
      await openDemo(page);
      await pickLetter(page, 'K');
      await search(page, '바다');
      const pdf = join(folder, `songbook-${engine}.pdf`);
      writeFileSync(pdf, await page.pdf({format: 'A4'}));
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
        const page = await browser.open();
        const downloads = join(folder, 'downloads');
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads,
          browserContextId: page.browserContext().id, eventsEnabled: true});
        // The browser says when the download has ended, and how.
        const ended = new Promise((resolve) => {
          session.on('Browser.downloadProgress', ({state}) => { if (state !== 'inProgress') resolve(state); });
        });
        await openDemo(page);
        await pickLetter(page, 'J');
        await page.evaluate(() => { window.reallyDownload = true; });
        await page.click('#download-listing');
        assert.equal(await ended, 'completed');
        const path = join(downloads, 'demo-catalogue-J.txt');
        assert.ok(readFileSync(path).equals(Buffer.from(runNative(demo, 'demo-catalogue.bin', 'J', folder).output)));
        rmSync(path);
        await session.detach();
      });
    }

    test('a title cut on a narrow screen shows whole when its row is clicked or tapped', async () => {
      const page = await browser.open();
      const long = `${'a long title of many words '.repeat(8)}end`;
      await pickLetter(page, 'E');
      const shorts = Array.from({length: 80}, (_, index) => ({code: codes.E, index: index + 1, title: `short ${index}`}));
      await chooseFile(page, catalogueWith([{code: codes.E, index: 0, title: long}, ...shorts]), 'long.bin');
      await page.setViewport({width: 400, height: 800});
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
    });

    test('a damaged catalogue: its message, and the rows before the damage', async () => {
      const page = await browser.open();
      const damaged = new Uint8Array(demo);
      const at = recordOffset(demo, editions[0].offset, 12345);
      damaged[at] = 2;
      await pickLetter(page, 'S');
      await chooseFile(page, damaged, 'damaged.bin');
      const native = runNative(damaged, 'damaged.bin', 'S', folder);
      assert.equal(native.status, 1);
      const expected = `30534 songs (S), read from 0x0025e0\ndamaged.bin damaged at 0x${at.toString(16).padStart(6, '0')}`;
      assert.equal(await toolText(page), expected);
      assert.equal(messageLines(native.output), expected);
      const songs = listingSongs(native.output);
      assert.ok(songs.length > 1000 && songs.length < 2000);
      const count = songs.length.toLocaleString('en');
      assert.equal(await statusText(page), `This catalogue is damaged at byte ${at.toLocaleString('en')}. Only the ${count} songs ` +
        'of language S before the damage are listed, and none after it.');
      assert.equal(await text(page, '#matches'), `${count} of ${count} songs match`);
      assert.deepEqual(await shownRows(page), songs.slice(0, (await shownRows(page)).length));
      // The counts are those of the records before the damage.
      const counts = Object.fromEntries(letters.map((letter) => [letter,
        listingSongs(runNative(damaged, 'damaged.bin', letter, folder).output).length]));
      assert.deepEqual(await letterCounts(page), letters.map((letter) => `(${counts[letter].toLocaleString('en')})`));
      assert.ok((await saved(page, '#download-listing')).bytes.equals(Buffer.from(native.output)));
      // Cut before its records: the summary line, the message, and no song of any letter.
      await chooseFile(page, demo.subarray(0, 100), 'cut.bin');
      assert.equal(await toolText(page), messageLines(runNative(demo.subarray(0, 100), 'cut.bin', 'S', folder).output));
      assert.equal(await toolText(page), '30534 songs (S), read from 0x0025e0\ncut.bin damaged at 0x0025e0');
      assert.equal(await statusText(page), 'This catalogue is damaged at byte 9,696, before any song of language S: none can be listed.');
      assert.deepEqual(await languageLabels(page), letters.map((letter) => `${letter} (0)`));
    });

    test('titles keep every byte, and controls show without breaking a row', async () => {
      const page = await browser.open();
      const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) =>
        typeof part === 'string' ? [...new TextEncoder().encode(part)] : [part]));
      const catalogue = catalogueWith([
        {code: codes.E, index: 0, title: bytes(0xef, 0xbb, 0xbf, 'byte order mark')},
        {code: codes.E, index: 1, title: bytes('next', 0xc2, 0x85, 'line', 0xc2, 0x9f, 0)},
        {code: codes.F, index: 2, title: bytes('x', 0x81, 'y', 0x9d, 'z', 0x80)},
      ]);
      await pickLetter(page, 'E');
      await chooseFile(page, catalogue, 'controls.bin');
      const shown = [['700001', '<U+FEFF>byte order mark'], ['700002', 'next<U+0085>line<U+009F>␀']];
      assert.equal(await text(page, '#encoding-used'), 'Titles read as UTF-8.');
      assert.deepEqual(await shownRows(page), shown);
      const heights = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().height));
      assert.ok(heights.every((height) => height < 40), String(heights));
      assert.equal((await saved(page, '#download-csv')).bytes.toString('utf8'),
        `\ufeffnumber,title\r\n${shown.map((row) => row.join(',')).join('\r\n')}\r\n`);
      assert.ok((await saved(page, '#download-listing')).bytes.equals(Buffer.from(runNative(catalogue, 'controls.bin', 'E', folder).output)));
      // Bytes that Windows-1252 leaves undefined decode to C1 controls.
      await pickLetter(page, 'F');
      await page.select('#encoding', 'windows-1252');
      assert.deepEqual(await shownRows(page), [['200003', 'x<U+0081>y<U+009D>z€']]);
    });

    test('titles a spreadsheet would run stay text: guarded in the CSV, blanks before them or not; as they are in the spreadsheet', async () => {
      const page = await browser.open();
      const titles = ['=1+1', ' =1+1', '\u3000=1+1', '\u00a0@SUM(1)', '-2', '0007', '7/11', 'TRUE', 'a=1'];
      const catalogue = catalogueWith(titles.map((title, index) => ({code: codes.S, index, title})), codes.F);
      await pickLetter(page, 'S');
      await chooseFile(page, catalogue, 'formulas.bin');
      const rows = titles.map((title, index) => [String(300001 + index), title]);
      assert.deepEqual(await shownRows(page), rows);
      const guarded = ["'=1+1", "' =1+1", "'\u3000=1+1", "'\u00a0@SUM(1)", "'-2", '0007', '7/11', 'TRUE', 'a=1'];
      assert.equal((await saved(page, '#download-csv')).bytes.toString('utf8'),
        `\ufeffnumber,title\r\n${guarded.map((title, index) => `${300001 + index},${title}`).join('\r\n')}\r\n`);
      assert.deepEqual(spreadsheetCells((await saved(page, '#download-xlsx')).bytes) ?? cellsOf(rows), cellsOf(rows));
    });

    test('auto decides per letter; a chosen encoding applies to its letter until another file', async () => {
      const page = await browser.open();
      const catalogue = encodingsCatalogue(codes.F);
      await pickLetter(page, 'J');
      await chooseFile(page, catalogue, 'encodings.bin');
      assert.equal(await toolText(page), '30534 songs (J), read from 0x0025e0');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Shift_JIS.');
      assert.deepEqual(await shownRows(page), japanese.map(([, title], index) => [String(400001 + index), title]));
      await pickLetter(page, 'C');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Big5.');
      assert.deepEqual(await shownRows(page), chinese.map(([, title], index) => [String(600001 + index), title]));
      // Control bytes show as control pictures and keep to their row.
      await pickLetter(page, 'E');
      assert.deepEqual(await shownRows(page), [['700001', 'tab␉here␀nul␍␊end␡']]);
      assert.ok((await page.$eval('#songs tbody tr.song', (row) => row.getBoundingClientRect().height)) < 40);
      // The CSV holds the title as shown; the listing the raw bytes.
      assert.equal((await saved(page, '#download-csv')).bytes.toString('utf8'), '\ufeffnumber,title\r\n700001,tab␉here␀nul␍␊end␡\r\n');
      const cells = cellsOf([['700001', 'tab␉here␀nul␍␊end␡']]);
      assert.deepEqual(spreadsheetCells((await saved(page, '#download-xlsx')).bytes) ?? cells, cells);
      assert.ok((await saved(page, '#download-listing')).bytes.equals(Buffer.from(runNative(catalogue, 'encodings.bin', 'E', folder).output)));
      // A chosen encoding is used as it is, for its letter only, and it says so.
      await pickLetter(page, 'J');
      await page.select('#encoding', 'windows-1252');
      assert.equal((await shownRows(page))[0][1], '‚³‚<U+00AD>‚ç'); // a soft hyphen, shown
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Windows-1252.');
      assert.equal(await text(page, '#encoding-scope'), 'For language J only, until you open another file.');
      await pickLetter(page, 'C');
      assert.deepEqual(await shownRows(page), chinese.map(([, title], index) => [String(600001 + index), title]));
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Big5.');
      assert.equal(await text(page, '#encoding-scope'), '');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'auto');
      await pickLetter(page, 'J');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'windows-1252');
      assert.equal((await shownRows(page))[0][1], '‚³‚<U+00AD>‚ç');
      // Another file: every letter is read as auto reads it.
      await chooseFile(page, catalogue, 'encodings.bin');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'auto');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as Shift_JIS.');
      assert.deepEqual(await shownRows(page), japanese.map(([, title], index) => [String(400001 + index), title]));
    });

    test('each letter names the script of its titles, and every title has its lang', async () => {
      const page = await browser.open();
      await pickLetter(page, 'J');
      await chooseFile(page, encodingsCatalogue(codes.F), 'scripts.bin');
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
      await pickLetter(page, 'C');
      assert.deepEqual(await titleLangs(), ['zh-Hant']);
      // Latin letters tell no language: undetermined, in Latin letters.
      await pickLetter(page, 'E');
      assert.deepEqual(await titleLangs(), ['und-Latn']);
    });

    test('a letter or a search without songs says so where the rows would be, with a way back', async () => {
      const page = await browser.open();
      await pickLetter(page, 'J');
      await chooseFile(page, encodingsCatalogue(codes.F), 'empty-states.bin');
      const state = () => page.evaluate(() => ({
        rows: document.getElementById('scroller').checkVisibility(),
        empty: document.getElementById('empty-state').checkVisibility() ? document.getElementById('empty-message').textContent : null,
        clear: document.getElementById('clear-search').checkVisibility(),
      }));
      assert.deepEqual(await state(), {rows: true, empty: null, clear: false});
      await pickLetter(page, 'K');
      assert.deepEqual(await state(), {rows: false, empty: 'Language K has no songs in this catalogue.', clear: false});
      await pickLetter(page, 'J');
      await search(page, 'nothing like it');
      assert.deepEqual(await state(), {rows: false, empty: 'No songs match “nothing like it”.', clear: true});
      await page.click('#clear-search');
      await nextFrame(page);
      assert.deepEqual(await state(), {rows: true, empty: null, clear: false});
      assert.equal(await page.$eval('#search', (search) => search.value), '');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'search');
      assert.equal((await shownRows(page)).length, japanese.length);
      // A query that would hide a part of itself shows it whole.
      await search(page, '\u202ezz');
      assert.equal((await state()).empty, 'No songs match “<U+202E>zz”.');
      await search(page, '');
      // Shown again after an empty letter, the table draws as many rows as its height holds.
      await pickLetter(page, 'K');
      await pickLetter(page, 'F');
      const rows = (await shownRows(page)).length;
      assert.ok(rows >= 20, `${rows} rows drawn`);
    });

    test('a file\'s name is shown as a title is, wherever it appears', async () => {
      const page = await browser.open();
      const name = 'songs\u202egnp.bin';
      const shown = 'songs<U+202E>gnp.bin';
      await pickLetter(page, 'E');
      await chooseFile(page, catalogueWith([{code: codes.E, index: 0, title: 'named'}]), name);
      assert.match(await text(page, '#shown-catalogue'), new RegExp(`^Catalogue: ${shown.replace(/[+.]/g, '\\$&')} \\(`));
      assert.equal(await page.$eval('#catalogue', (input) => input.getAttribute('aria-label')), `Choose a catalogue (open now: ${shown})`);
      // Set apart from the sentence around it.
      assert.deepEqual(await page.$$eval('#shown-catalogue bdi', (names) => names.map((bdi) => bdi.textContent)), [shown]);
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      assert.equal(await text(page, '#songbook .songbook-heading'), `${shown} · Language E · 1 song`);
      assert.equal(await page.evaluate(() => document.title), `\u2068${shown}\u2069 · Language E · 1 song`);
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      await chooseFile(page, Uint8Array.of(1, 2, 3, 4, 5), name);
      assert.match(await statusText(page), new RegExp(`^${shown.replace(/[+.]/g, '\\$&')} is not a song catalogue`));
      assert.deepEqual(await page.$$eval('[role="status"] bdi', (names) => names.map((bdi) => bdi.textContent)), [shown]);
      // The tool's line shows the name as the status does; the listing saved keeps its bytes.
      assert.equal(await toolText(page), `${shown} unknow file`);
    });

    test('the count Search settles on is announced once, politely', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await openDemo(page);
      const songs = demoSongs('E');
      assert.equal(await page.$eval('#matches-announced', (region) => region.getAttribute('aria-live')), 'polite');
      // Three keystrokes in a row: the region changes once, to the count of the last.
      // Every change until the region says the count shown, that of the last.
      const changes = await page.evaluate(() => new Promise((resolve) => {
        const region = document.getElementById('matches-announced');
        const matches = document.getElementById('matches');
        const seen = [];
        new MutationObserver(() => {
          seen.push(region.textContent);
          if (region.textContent === matches.textContent) resolve(seen);
        }).observe(region, {childList: true, characterData: true, subtree: true});
        const search = document.getElementById('search');
        for (const query of ['h', 'he', 'hea']) {
          search.value = query;
          search.dispatchEvent(new Event('input'));
        }
      }));
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      const count = matchingSongs(texts, 'hea').length.toLocaleString('en');
      assert.deepEqual(changes, [`${count} of ${songs.length.toLocaleString('en')} songs match`]);
    });

    test('a row says whether its whole title shows, and the table how many rows it has', async () => {
      const page = await browser.open();
      await pickLetter(page, 'E');
      await openDemo(page);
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
      await search(page, 'heart');
      const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
      assert.equal(await rowCount(), String(matchingSongs(texts, 'heart').length + 1));
      assert.deepEqual(await page.$$eval('#songs tbody tr.song', (rows) => rows.slice(0, 2).map((row) => row.getAttribute('aria-rowindex'))), ['2', '3']);
    });

    test('a file too large for the module\'s memory is reported, and the last listing not kept', async () => {
      // A page whose module memory cannot grow from its first 16 MiB.
      const small = await browser.open({beforeLoad: () => {
        WebAssembly.Memory.prototype.grow = () => { throw new RangeError('no more memory'); };
      }});
      await pickLetter(small, 'E');
      await openDemo(small);
      // The largest catalogue, with more bytes after it than the memory holds.
      const large = new Uint8Array(20 << 20);
      large.set(largestCatalogue());
      await chooseFile(small, large, 'large.bin');
      assert.equal(await toolText(small), 'large.bin cannot be read (Cannot allocate memory)');
      assert.equal(await statusText(small), 'There is not enough memory to open large.bin.');
      assert.equal(await small.$eval('#listing', (section) => section.hidden), true);
      // Neither the demo's listing nor the large file is kept to be listed for another letter.
      await pickLetter(small, 'J');
      assert.equal(await toolText(small), 'large.bin cannot be read (Cannot allocate memory)');
      // The module lists again.
      await openDemo(small);
      assert.match(await toolText(small), /^30534/);
    });

    test('the page makes no network request, and its policy forbids them', async () => {
      const page = await browser.open();
      // A catalogue listed, searched and saved: all from the page itself (as every test's page
      // is checked to be, when it closes). The search finds songs, so that there is a CSV to save.
      await pickLetter(page, 'E');
      await search(page, 'river');
      assert.notEqual((await shownRows(page)).length, 0);
      await saved(page, '#download-csv');
      assert.deepEqual(outsideRequests(page), []);
      // What the policy does with a script, an image and a fetch that are not the page's own:
      // each refused, and each refusal reported (in a task of its own).
      await page.evaluate(() => {
        window.violations = [];
        window.probesEnded = 0;
        document.addEventListener('securitypolicyviolation', ({effectiveDirective}) => window.violations.push(effectiveDirective));
        const script = document.createElement('script');
        script.textContent = 'window.injected = true';
        document.body.append(script);
        const image = new Image();
        image.onerror = () => { window.probesEnded += 1; };
        image.onload = image.onerror;
        image.src = 'http://127.0.0.1:9/probe.png';
        fetch('http://127.0.0.1:9/probe').catch(() => {}).finally(() => { window.probesEnded += 1; });
      });
      // (Should a refusal never come, the wait ends without it, and the list below shows which.)
      await page.waitForFunction(() => window.probesEnded === 2 && window.violations.length >= 3).catch(() => {});
      assert.deepEqual((await page.evaluate(() => window.violations)).sort(), ['connect-src', 'img-src', 'script-src-elem']);
      assert.equal(await page.evaluate(() => window.injected), undefined);
      // Those asked for are the probes (a browser may start one before the policy refuses it).
      assert.deepEqual(takeRequests(page).filter((url) => !/^http:\/\/127\.0\.0\.1:9\/probe/.test(url)), []);
      // The browser logs each refusal: nothing else went wrong.
      const refusals = /probe|injected|Content.Security.Policy|Content-Security-Policy/i;
      assert.deepEqual(takeProblems(page).filter((problem) => !refusals.test(problem)), []);
    });

    test('the page shown with a listing is accessible, and nothing went wrong in it', async () => {
      const page = await browser.open();
      await openDemo(page);
      await pickLetter(page, 'J');
      await page.click('#songs thead button::-p-text(Title)');
      assert.deepEqual(await axeViolations(page), []);
      await page.click('#songs thead button::-p-text(Title)');
      await page.click('#songs thead button::-p-text(Title)');
      await lettersScripts(page); // the picture in the README shows every letter's script
      if (engine === 'chromium') await page.screenshot({path: join(webBuild, 'page.png')});
      assert.deepEqual(problems(page), []);
    });
  });
}
