// The page as a native reader of each of its languages meets it, in Chromium and Firefox: on a
// 375 px and a 320 px phone no label breaks inside a word or between a number and its unit;
// Korean breaks only between words, on phones and desktops; Japanese and Chinese set no space
// after 。; the words read as given; what cannot do anything is not offered; and a catalogue
// opens on the letter written in the reader's script. Breaks are found on what is drawn, from
// the boxes of each word's text, whatever the fonts.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, test} from 'node:test';

import {pageLanguages, wordsIn} from '../src/words/languages.js';
import {nativeDemo} from '../support/builds.mjs';
import {codes, editions, filledCatalogue, largestCatalogue, makeCatalogue} from '../support/catalogues.mjs';
import {encode} from '../support/title_corpus.mjs';
import {chooseFile, nextFrame, openDemo, pickLetter, search, testedEngines, text, useBrowser,
  withBrowser} from './page_driver.mjs';
import {choosePageLanguage} from './page_language_control.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const demo = readFileSync(nativeDemo);
const languageCodes = pageLanguages.map(({code}) => code);
const phones = [{width: 375, height: 667, deviceScaleFactor: 2}, {width: 320, height: 640, deviceScaleFactor: 2}];

const largest = largestCatalogue();
const openLargest = (page) => chooseFile(page, largest, 'largest.bin');
const notCatalogue = Uint8Array.of(1, 2, 3, 4, 5);
// The letter whose radio is checked.
const checkedLetter = (page) => page.evaluate(() => document.querySelector('input[name="language"]:checked').value);

// Vietnamese words of two syllables that the page's labels hold: a line never breaks inside one.
const vietnameseWords = ['Tải xuống', 'danh sách', 'danh mục', 'bảng tính', 'bài hát', 'Tiếng Trung', 'Phồn thể',
  'Giản thể', 'Tiếng Nhật', 'Tiếng Hàn', 'Tiếng Việt', 'Chữ Latinh', 'tìm kiếm', 'Ngôn ngữ', 'hiển thị', 'Dùng thử',
  'tất cả', 'Bảng mã', 'tên bài', 'Kết quả', 'công cụ', 'dòng lệnh'];

// In the page: each piece of a label that is drawn across two lines, named. A label is the text
// of a control or what names one: buttons, labels, legends, summaries, the catalogue's line.
// Its pieces: each word (Japanese and Chinese words as the browser's own word segmenter finds
// them, in other languages each run between spaces, and `extraWords`, matched across a plain
// or a no-break space), and what brackets hold with a number in it ("(330 songs)", "（全330曲）").
// A piece is on one line when every box of its text shares the height of a line with the others.
function splitLabels(extraWords) {
  const split = [];
  const labels = document.querySelectorAll('button, label, legend, summary, #shown-catalogue');
  for (const label of labels) {
    if (!label.checkVisibility() || label.closest('#songs tbody, .visually-hidden, #songbook')) continue;
    const nodes = [];
    let text = '';
    const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.parentElement.checkVisibility() || node.parentElement.closest('[aria-hidden="true"]')) continue;
      nodes.push({node, start: text.length});
      text += node.data;
    }
    if (text.trim() === '') continue;
    const position = (at) => {
      const found = nodes.findLast(({start}) => start <= at);
      return [found.node, Math.min(at - found.start, found.node.data.length)];
    };
    const oneLine = (from, to) => {
      const range = document.createRange();
      range.setStart(...position(from));
      range.setEnd(...position(to));
      const boxes = [...range.getClientRects()].filter((box) => box.width > 0.5);
      return boxes.every((one) => boxes.every((other) => Math.min(one.bottom, other.bottom) - Math.max(one.top, other.top) > 1));
    };
    const lang = label.closest('[lang]')?.lang ?? document.documentElement.lang;
    const pieces = [];
    if (/^(ja|zh)/.test(lang)) {
      for (const {segment, index, isWordLike} of new Intl.Segmenter(lang, {granularity: 'word'}).segment(text)) {
        if (isWordLike) pieces.push([index, index + segment.length]);
      }
    } else {
      for (const match of text.matchAll(/[^ \n\t]+/g)) pieces.push([match.index, match.index + match[0].length]);
    }
    for (const word of extraWords) {
      const pattern = new RegExp(word.replace(/ /g, '[ \\u00a0]'), 'g');
      for (const match of text.matchAll(pattern)) pieces.push([match.index, match.index + match[0].length]);
    }
    for (const match of text.matchAll(/[(（][^()（）]*\d[^()（）]*[)）]/g)) pieces.push([match.index, match.index + match[0].length]);
    for (const [from, to] of pieces) {
      if (!oneLine(from, to)) split.push(`${label.tagName.toLowerCase()}${label.id ? `#${label.id}` : ''}: "${text.slice(from, to)}" in "${text.trim()}"`);
    }
  }
  return split;
}

// In the page: each select on screen narrower than it would be with room for its choice.
function cutSelects() {
  const cut = [];
  for (const select of document.querySelectorAll('select')) {
    if (!select.checkVisibility()) continue;
    const free = select.cloneNode(true);
    free.value = select.value;
    free.style.position = 'absolute';
    free.style.width = 'auto';
    free.style.minWidth = '0';
    free.style.maxWidth = 'none';
    select.parentElement.append(free);
    const needs = free.getBoundingClientRect().width;
    free.remove();
    const has = select.getBoundingClientRect().width;
    if (has < needs - 0.5) cut.push(`${select.id}: ${has} px of ${needs}`);
  }
  return cut;
}

// In the page: each run of Korean words between spaces, in the page's own words on screen
// (titles too, given `titles`), that is drawn across two lines.
function splitKorean(titles) {
  const split = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!element.checkVisibility() || element.closest('.visually-hidden, #songbook, script, #tool-output, bdi')) continue;
    if (!titles && element.closest('#songs tbody')) continue;
    if (!/\p{Script=Hangul}/u.test(node.data) || element.closest('[lang]')?.lang !== 'ko') continue;
    for (const match of node.data.matchAll(/[^ \n\t]+/g)) {
      const range = document.createRange();
      range.setStart(node, match.index);
      range.setEnd(node, match.index + match[0].length);
      const boxes = [...range.getClientRects()].filter((box) => box.width > 0.5);
      if (!boxes.every((one) => boxes.every((other) => Math.min(one.bottom, other.bottom) - Math.max(one.top, other.top) > 1))) {
        split.push(`"${match[0]}" in "${node.data.trim()}"`);
      }
    }
  }
  return split;
}

// The text of the page as drawn, every line of it (innerText: what CSS shows, spaces collapsed).
const drawnText = (page) => page.evaluate(() => document.body.innerText);

// A first-edition catalogue: C holds one short GB18030 title that reads about as well in
// EUC-JP (the page offers the other reading), J twenty Shift_JIS titles but one in UTF-8 (its
// eighth), E a few English ones; K none; every other record is F.
function catalogueWithout(letter) {
  const japanese = ['さくら', '夜空ノムコウ', '君と夏祭り'];
  const records = [{code: codes.C, index: 0, title: encode('晴天', 'gb18030')},
    ...Array.from({length: 20}, (_, index) => ({code: codes.J, index,
      title: encode(japanese[index % 3], index === 7 ? 'utf-8' : 'shift_jis')})),
    ...['Moon River', 'Yesterday', 'Let It Be'].map((title, index) => ({code: codes.E, index, title}))];
  return filledCatalogue(records, (index) => ({code: letter === 'F' ? codes.S : codes.F, index, title: `chanson ${index}`}));
}

for (const engine of testedEngines) {
  describe(`a native reader in ${engine}`, () => {
    const browser = useBrowser(engine);

    for (const viewport of phones) {
      test(`on a ${viewport.width} px phone no label breaks inside a word or between a number and its unit, in any language`, async () => {
        const page = await browser.open({viewport});
        const firstScreen = async () => {};
        for (const open of [firstScreen, openDemo, openLargest]) {
          await open(page);
          for (const code of languageCodes) {
            await choosePageLanguage(page, code);
            const words = code === 'vi' ? vietnameseWords : [];
            assert.deepEqual(await page.evaluate(splitLabels, words), [], `${code}, ${open.name || 'first screen'}`);
            assert.deepEqual(await page.evaluate(cutSelects), [], `${code}, ${open.name || 'first screen'}`);
          }
          await choosePageLanguage(page, 'en');
        }
        // A sort shows its arrow beside the column head's word (drawn in the next frame).
        await page.click('#songs thead button[data-key="title"]');
        await nextFrame(page);
        for (const code of languageCodes) {
          await choosePageLanguage(page, code);
          assert.deepEqual(await page.evaluate(splitLabels, []), [], `${code}, sorted`);
        }
      });
    }

    test('Korean breaks only between words, on phones and desktops, in the page\'s words and in a title shown whole', async () => {
      const long = '주저하는 연인들을 위해 첫눈처럼 너에게 가겠다 어떻게 이별까지 사랑하겠어 널 사랑하는 거지';
      const catalogue = makeCatalogue(editions[0], [{code: codes.K, index: 0, title: long},
        ...Array.from({length: 30}, (_, index) => ({code: codes.K, index: index + 1, title: `사랑해 ${index}`}))]);
      for (const viewport of [...phones, {width: 1100, height: 900}]) {
        const page = await browser.open({viewport});
        await choosePageLanguage(page, 'ko');
        assert.deepEqual(await page.evaluate(splitKorean, false), [], `${viewport.width} px, first screen`);
        await openDemo(page);
        assert.deepEqual(await page.evaluate(splitKorean, false), [], `${viewport.width} px, the demo`);
        await chooseFile(page, catalogue, '노래 목록.bin');
        // The long title shown whole, wrapped.
        await page.click('#songs tbody tr.song[aria-rowindex="2"]');
        await page.waitForSelector('#songs tbody tr.whole');
        assert.ok(await page.$eval('#songs tbody tr.whole', (row) => row.getBoundingClientRect().height > 40) || viewport.width > 1000);
        assert.deepEqual(await page.evaluate(splitKorean, true), [], `${viewport.width} px, a title shown whole`);
        // A catalogue that is not one, and a letter without songs.
        await pickLetter(page, 'E');
        assert.deepEqual(await page.evaluate(splitKorean, false), [], `${viewport.width} px, a letter without songs`);
        await chooseFile(page, notCatalogue, 'notes.txt');
        assert.deepEqual(await page.evaluate(splitKorean, false), [], `${viewport.width} px, not a catalogue`);
      }
    });

    test('Japanese and Chinese set no space after 。, wherever sentences stand side by side', async () => {
      for (const code of ['ja', 'zh-Hans', 'zh-Hant']) {
        for (const viewport of [{width: 1100, height: 900}, phones[0]]) {
          const page = await browser.open({viewport});
          await choosePageLanguage(page, code);
          const seen = [await drawnText(page)];
          await openDemo(page);
          seen.push(await drawnText(page));
          // Two sentences side by side: the encoding read, and the other it might be.
          await chooseFile(page, catalogueWithout('K'), 'close.bin');
          await pickLetter(page, 'C');
          await page.waitForSelector('#other-reading:not([hidden])');
          seen.push(await drawnText(page));
          // And the encoding read, and the titles read in another.
          await pickLetter(page, 'J');
          await page.waitForFunction(() => /UTF-8/.test(document.getElementById('encoding-used').textContent));
          seen.push(await drawnText(page));
          await chooseFile(page, notCatalogue, 'notes.txt');
          seen.push(await drawnText(page));
          for (const text of seen) {
            assert.ok(text.includes('。'), `${code}: sentences on screen`);
            assert.deepEqual(text.match(/。[ \u00a0\u3000]+\S/g) ?? [], [], `${code}, ${viewport.width} px`);
          }
        }
      }
    });

    test('the words read as given', async () => {
      const page = await browser.open();
      const shown = async (selector) => (await text(page, selector)).replace(/\u00a0/g, ' ');
      await openDemo(page);
      const letter = await checkedLetter(page);
      const count = listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output).length;
      await choosePageLanguage(page, 'vi');
      const number = wordsIn('vi').number(count);
      assert.equal(await shown('#download-listing'), `Tải xuống danh sách (tất cả ${number} bài)`);
      assert.equal(await shown('#matches'), `Khớp ${number}/${number} bài`);
      assert.equal(await shown('#tool-lines summary'), 'Kết quả của công cụ dòng lệnh');
      for (const [code, wanted, not] of [['zh-Hans', '您的设备', '你的'], ['zh-Hant', '您的裝置', '你的']]) {
        await choosePageLanguage(page, code);
        assert.ok((await drawnText(page)).includes(wanted), `${code}: ${wanted}`);
        assert.ok(!(await drawnText(page)).includes(not), `${code}: ${not}`);
      }
      await chooseFile(page, notCatalogue, 'notes.txt');
      assert.match(await shown('#status'), /^notes\.txt 不是本網頁可辨識的歌曲目錄：/);
    });

    test('a letter without songs, a search that finds none and a file that is not a catalogue offer nothing they cannot do', async () => {
      const page = await browser.open();
      const offered = () => page.evaluate(() => {
        const state = (id) => {
          const control = document.getElementById(id);
          const reason = control.getAttribute('aria-describedby');
          return control.disabled ? `not offered: ${reason ? document.getElementById(reason).textContent : 'no reason'}`
            : 'offered';
        };
        return {listing: state('download-listing'), csv: state('download-csv'), spreadsheet: state('download-xlsx'),
          print: state('print'), order: document.getElementById('songbook-order').disabled ? 'not offered' : 'offered',
          search: state('search'), encoding: document.getElementById('encoding').disabled ? 'not offered' : 'offered',
          letters: state('languages'),
          labels: ['download-listing', 'download-csv', 'download-xlsx', 'print'].map((id) => document.getElementById(id).textContent)};
      });
      const everything = {listing: 'offered', csv: 'offered', spreadsheet: 'offered', print: 'offered', order: 'offered',
        search: 'offered', encoding: 'offered', letters: 'offered'};
      await chooseFile(page, catalogueWithout('K'), 'no-k.bin');
      await pickLetter(page, 'E');
      assert.deepEqual(await offered(), {...everything, labels: ['Download listing (all 3 songs)', 'Download CSV (3 songs)',
        'Download spreadsheet (3 songs)', 'Print songbook (3 songs)']});
      // A letter without songs: nothing to save, print, search or read; another letter is.
      await pickLetter(page, 'K');
      const none = 'not offered: Language K has no songs in this catalogue.';
      assert.deepEqual(await offered(), {listing: none, csv: none, spreadsheet: none, print: none, order: 'not offered',
        search: none, encoding: 'not offered', letters: 'offered',
        labels: ['Download listing', 'Download CSV', 'Download spreadsheet', 'Print songbook']});
      assert.equal(await text(page, '#matches'), '');
      // Printed anyway (Ctrl+P), there is no songbook of nothing: the page prints as itself.
      await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
      assert.equal(await page.evaluate(() => document.getElementById('songbook').childElementCount), 0);
      await page.evaluate(() => dispatchEvent(new Event('afterprint')));
      // A search that finds nothing: the listing is still the tool's, the rest holds nothing.
      await pickLetter(page, 'E');
      await search(page, 'zzz');
      const nothing = 'not offered: No songs match “zzz”.';
      assert.deepEqual(await offered(), {...everything, csv: nothing, spreadsheet: nothing, print: nothing, order: 'not offered',
        labels: ['Download listing (all 3 songs)', 'Download CSV', 'Download spreadsheet', 'Print songbook']});
      await search(page, '');
      // A file that is not a catalogue: no letter to pick, no search; the status says why.
      await chooseFile(page, notCatalogue, 'notes.txt');
      const notOne = `not offered: ${wordsIn('en').say('statusNotCatalogue', {name: 'notes.txt', first: 30534, second: 30926})}`;
      assert.deepEqual(await offered(), {listing: notOne, csv: notOne, spreadsheet: notOne, print: notOne, order: 'not offered',
        search: notOne, encoding: 'not offered', letters: notOne,
        labels: ['Download listing', 'Download CSV', 'Download spreadsheet', 'Print songbook']});
      assert.equal(await page.evaluate(() => [...document.querySelectorAll('input[name="language"]')]
        .every((radio) => radio.matches(':disabled'))), true);
      // A click on a letter does nothing; the next catalogue offers everything again.
      await page.click('input[name="language"][value="J"]');
      assert.equal(await checkedLetter(page), 'E');
      await chooseFile(page, catalogueWithout('K'), 'no-k.bin');
      assert.deepEqual({...await offered(), labels: []}, {...everything, labels: []});
    });

    test('a catalogue opens on the letter in the script of the page\'s language, until one is picked', async () => {
      // The demo: every letter has songs; its fullest is F, of Latin letters.
      const cases = [[['ja'], 'J'], [['ko-KR'], 'K'], [['vi'], 'V'], [['zh-TW'], 'C'], [['zh-CN'], 'C'], [['en'], 'F'],
        [['es'], 'F']];
      for (const [languages, letter] of cases) {
        await withBrowser(engine, {languages}, async (reader) => {
          const page = await reader.open();
          await openDemo(page);
          assert.equal(await checkedLetter(page), letter, String(languages));
          // A catalogue without the reader's script opens on its fullest letter; one picked stays.
          if (languages[0] === 'ja') {
            await chooseFile(page, catalogueWithout('K'), 'no-k.bin');
            assert.equal(await checkedLetter(page), 'J');
            await chooseFile(page, makeCatalogue(editions[0], [{code: codes.E, index: 0, title: 'Moon River'},
              {code: codes.F, index: 0, title: 'Chanson'}, {code: codes.F, index: 1, title: 'Rivière'}]), 'latin.bin');
            assert.equal(await checkedLetter(page), 'F');
            await pickLetter(page, 'E');
            await openDemo(page);
            assert.equal(await checkedLetter(page), 'E');
          }
        });
      }
    });
  });
}
