// The page in Chromium and Firefox ESR on a catalogue whose letters mix encodings and hold
// Vietnamese in its own: a title that its letter's encoding cannot read is read in its own, its
// row says so to the eye and to a screen reader, and the encoding's line counts such titles in
// whole sentences; an encoding chosen by hand reads every title; Vietnamese reads composed.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {codes, filledCatalogue} from '../support/catalogues.mjs';
import {encode, languages} from '../support/title_corpus.mjs';
import {axeViolations, chooseFile, pickLetter, testedEngines, text, useBrowser} from './page_driver.mjs';
import {choosePageLanguage} from './page_language_control.mjs';

const titlesOf = (name) => languages.find((language) => language.name === name).titles;
const spanish = Array.from({length: 400}, (_, at) => `${titlesOf('Spanish')[at % titlesOf('Spanish').length]} ${at}`);
const japanese = titlesOf('Japanese').filter((title) => /[^\x00-\x7f]/.test(title) && encode(title, 'shift_jis')).slice(0, 20);
// With a title in capitals, which TCVN3 writes in ASCII's control bytes (Ừ is 0x04).
const vietnamese = [...titlesOf('Vietnamese').slice(0, 12), 'TỪ'];
// Where the stray titles of E stand: one among the first rows, one past those decoded before
// the first paint (titles with a letter that is not ASCII, whose bytes differ).
const accented = (title) => /[^\x00-\x7f]/.test(title);
const strayOnScreen = spanish.findIndex(accented);
const strayLater = spanish.findIndex((title, at) => at >= 350 && accented(title));

// A first-edition catalogue: E holds Spanish titles in UTF-8 but two in Windows-1252; J
// Japanese ones in Shift_JIS but one in UTF-8 (its eighth); C, F, K and V Vietnamese ones in
// Windows-1258, TCVN3, VISCII and VNI; S Spanish ones in Windows-1252; 5 every other record.
function mixedCatalogue() {
  const records = [];
  const add = (letter, titles) => {
    for (const [title, bytes] of titles) records.push({code: codes[letter], index: records.length, title: bytes ?? title});
  };
  add('E', spanish.map((title, at) => [title, encode(title, at === strayOnScreen || at === strayLater ? 'windows-1252' : 'utf-8')]));
  add('J', japanese.map((title, at) => [title, encode(title, at === 7 ? 'utf-8' : 'shift_jis')]));
  for (const [letter, encoding] of [['C', 'windows-1258'], ['F', 'tcvn'], ['K', 'viscii'], ['V', 'vni']]) {
    add(letter, vietnamese.map((title) => [title, encode(title, encoding)]));
  }
  add('S', titlesOf('Spanish').slice(0, 12).map((title) => [title, encode(title, 'windows-1252')]));
  return filledCatalogue(records, (index) => ({code: codes['5'], index, title: 'x'}));
}

const catalogue = mixedCatalogue();

// What the encoding's line says.
const used = (page) => text(page, '#encoding-used');

// Each row drawn: its number, its title without the mark, the mark's name as seen (null for
// none), whether the mark shows, and what the cell says to a screen reader (its text, hidden
// words and all).
const rows = (page) => page.evaluate(() => [...document.querySelectorAll('#songs tbody tr.song')].map((tr) => {
  const cell = tr.cells[1];
  const mark = cell.querySelector('.read-as');
  const seen = mark ? [...mark.childNodes].filter((node) => !node.classList?.contains('visually-hidden'))
    .map((node) => node.textContent).join('').trim() : null;
  const visible = mark ? getComputedStyle(mark).display !== 'none' && mark.getBoundingClientRect().width > 0 : false;
  return {number: tr.cells[0].textContent, title: cell.querySelector('.title').textContent, seen, visible,
    spoken: cell.textContent};
}));
const titles = async (page) => (await rows(page)).map(({title}) => title);

// A fresh page with the mixed catalogue open on `letter`.
async function openOn(browser, letter) {
  const page = await browser.open();
  await chooseFile(page, catalogue, 'mixed.bin');
  await pickLetter(page, letter);
  return page;
}

// The other titles are decoded after the first paint, a slice at a time: the line counts the
// stray title past the first rows once they are.
const bothStrayFound = (page) => page.waitForFunction(() =>
  document.getElementById('encoding-used').textContent.includes('2 titles'));

for (const engine of testedEngines) {
  describe(`mixed and Vietnamese encodings in ${engine}`, () => {
    const browser = useBrowser(engine);

    test('a stray title in a UTF-8 letter reads in its own encoding, and its row says so', async () => {
      const page = await openOn(browser, 'E');
      await bothStrayFound(page);
      assert.equal(await used(page), 'Titles read as UTF-8. 2 titles read as Windows-1252.');
      const shown = await rows(page);
      assert.deepEqual(shown.map(({title}) => title).slice(0, 6), spanish.slice(0, 6));
      const marked = shown.filter(({seen}) => seen !== null);
      assert.deepEqual(marked.map(({title, seen, visible}) => [title, seen, visible]),
        [[spanish[strayOnScreen], 'Windows-1252', true]]);
      assert.equal(marked[0].spoken, `Read as Windows-1252: ${spanish[strayOnScreen]}`);
      // The mark keeps the page accessible: its contrast, its language.
      assert.deepEqual(await axeViolations(page), []);
    });

    test('the status says it in whole sentences in Korean too', async () => {
      const page = await openOn(browser, 'E');
      await bothStrayFound(page);
      await choosePageLanguage(page, 'ko');
      assert.equal(await used(page), '제목을 UTF-8 인코딩으로 읽었습니다. 제목 2개는 Windows-1252 인코딩으로 읽었습니다.');
      const marked = (await rows(page)).filter(({seen}) => seen !== null);
      assert.equal(marked[0].spoken, `Windows-1252 인코딩으로 읽은 제목: ${spanish[strayOnScreen]}`);
    });

    test('an encoding chosen by hand reads every title in it', async () => {
      const page = await openOn(browser, 'E');
      await page.select('#encoding', 'windows-1252');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent === 'Titles read as Windows-1252.');
      const inUtf8 = spanish.findIndex((title, at) => at !== strayOnScreen && accented(title));
      const asWindows1252 = new TextDecoder('windows-1252').decode(encode(spanish[inUtf8], 'utf-8'));
      await page.waitForFunction((at, expected) => document.querySelectorAll('#songs tbody tr.song .title')[at]
        ?.textContent === expected, {}, inUtf8, asWindows1252);
      const shown = await rows(page);
      assert.deepEqual(shown.filter(({seen}) => seen !== null), []);
      assert.equal(shown[strayOnScreen].title, spanish[strayOnScreen]);
      assert.equal(shown[inUtf8].title, asWindows1252);
      await page.select('#encoding', 'auto');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent.startsWith('Titles read as UTF-8.'));
      await page.waitForFunction((at, expected) => document.querySelectorAll('#songs tbody tr.song .title')[at]
        ?.textContent === expected, {}, inUtf8, spanish[inUtf8]);
    });

    test('a UTF-8 title in a Shift_JIS letter reads as UTF-8', async () => {
      const page = await openOn(browser, 'J');
      assert.equal(await used(page), 'Titles read as Shift_JIS. 1 title read as UTF-8.');
      // The rows in view and a few around them are drawn, the UTF-8 one among them.
      const shown = await rows(page);
      assert.ok(shown.length > 7, `${shown.length} rows drawn`);
      assert.deepEqual(shown.map(({title}) => title), japanese.slice(0, shown.length));
      assert.deepEqual(shown.map(({seen}) => seen), shown.map((_, at) => (at === 7 ? 'UTF-8' : null)));
    });

    test('Vietnamese reads in each of its encodings, composed, and Spanish stays Windows-1252', async () => {
      const page = await openOn(browser, 'S');
      assert.equal(await used(page), 'Titles read as Windows-1252.');
      assert.deepEqual(await titles(page), titlesOf('Spanish').slice(0, 12));
      for (const [letter, name] of [['C', 'Windows-1258'], ['F', 'TCVN3'], ['K', 'VISCII'], ['V', 'VNI']]) {
        await pickLetter(page, letter);
        assert.equal(await used(page), `Titles read as ${name}.`, letter);
        const shown = await titles(page);
        assert.deepEqual(shown, vietnamese.map((title) => title.normalize('NFC')), letter);
        for (const title of shown) assert.equal(title, title.normalize('NFC'));
      }
      // The Vietnamese encodings are offered by hand too.
      const offered = await page.$$eval('#encoding option', (options) => options.map((option) => option.textContent));
      for (const name of ['Windows-1258', 'TCVN3', 'VISCII', 'VNI']) assert.ok(offered.includes(name), name);
    });
  });
}
