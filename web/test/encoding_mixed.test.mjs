// The page in Chromium and Firefox ESR on a catalogue whose letters mix encodings and hold
// Vietnamese in its own: a title that its letter's encoding cannot read is read in its own, its
// row says so to the eye and to a screen reader, and the encoding's line counts such titles in
// whole sentences; an encoding chosen by hand reads every title; Vietnamese reads composed.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {pagePath} from '../support/builds.mjs';
import {codes, editions, makeCatalogue} from '../support/catalogues.mjs';
import {encode, languages} from '../support/title_corpus.mjs';
import {scratchFolder} from './support.mjs';
import {choosePageLanguage} from './page_language_control.mjs';

const folder = scratchFolder();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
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
  for (let index = records.length; index < editions[0].count; index += 1) records.push({code: codes['5'], index, title: 'x'});
  return makeCatalogue(editions[0], records);
}

// ENGINES=firefox (or chromium) runs one engine's tests only.
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

for (const engine of tested) {
  describe(`mixed and Vietnamese encodings in ${engine}`, () => {
    let launched;
    let page;
    const problems = [];

    before(async () => {
      launched = await launchBrowser(engine);
      page = await launched.browser.newPage();
      page.on('pageerror', (error) => problems.push(error.message));
      await page.goto(pathToFileURL(pagePath).href);
      await page.waitForSelector('html[data-ready]');
      const path = join(folder, 'mixed.bin');
      writeFileSync(path, mixedCatalogue());
      await (await page.$('input[type="file"]')).uploadFile(path);
      await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    });
    after(async () => launched?.close());

    const used = () => page.$eval('#encoding-used', (element) => element.textContent);
    // Each row drawn: its number, its title without the mark, the mark's name as seen (null for
    // none), whether the mark shows, and what the cell says to a screen reader (its text,
    // hidden words and all).
    const rows = () => page.$$eval('#songs tbody tr.song', (trs) => trs.map((tr) => {
      const cell = tr.cells[1];
      const mark = cell.querySelector('.read-as');
      const seen = mark ? [...mark.childNodes].filter((node) => !node.classList?.contains('visually-hidden'))
        .map((node) => node.textContent).join('').trim() : null;
      // The mark stands apart from the title by one blank.
      const rest = [...cell.childNodes].filter((node) => node !== mark).map((node) => node.textContent).join('');
      const title = mark ? rest.slice(1) : rest;
      const visible = mark ? getComputedStyle(mark).display !== 'none' && mark.getBoundingClientRect().width > 0 : false;
      return {number: tr.cells[0].textContent, title, seen, visible, spoken: cell.textContent};
    }));
    const chooseLetter = async (letter, first) => {
      await page.click(`input[name="language"][value="${letter}"]`);
      await page.waitForFunction((expected) => {
        const cell = document.querySelector('#songs tbody tr.song td:last-child');
        return cell && [...cell.childNodes].some((node) => node.nodeType === 3 && node.textContent === expected);
      }, {}, first);
    };

    test('a stray title in a UTF-8 letter reads in its own encoding, and its row says so', async () => {
      await chooseLetter('E', spanish[0]);
      // The title past the first rows is found once the rest is decoded, after the paint.
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent.includes('2 titles'));
      assert.equal(await used(), 'Titles read as UTF-8. 2 titles read as Windows-1252.');
      const shown = await rows();
      assert.deepEqual(shown.map(({title}) => title).slice(0, 6), spanish.slice(0, 6));
      const marked = shown.filter(({seen}) => seen !== null);
      assert.deepEqual(marked.map(({title, seen, visible}) => [title, seen, visible]),
        [[spanish[strayOnScreen], 'Windows-1252', true]]);
      assert.equal(marked[0].spoken, `Read as Windows-1252: ${spanish[strayOnScreen]}`);
      // The mark keeps the page accessible: its contrast, its language.
      await page.evaluate(axeSource);
      const {violations} = await page.evaluate(() => axe.run());
      assert.deepEqual(violations.map(({id, nodes}) => `${id}: ${nodes.map((node) => node.target.join(' ')).join(', ')}`), []);
    });

    test('the status says it in whole sentences in Korean too', async () => {
      await choosePageLanguage(page, 'ko');
      await page.waitForFunction(() => document.documentElement.lang === 'ko');
      assert.equal(await used(), '제목을 UTF-8 인코딩으로 읽었습니다. 제목 2개는 Windows-1252 인코딩으로 읽었습니다.');
      const marked = (await rows()).filter(({seen}) => seen !== null);
      assert.equal(marked[0].spoken, `Windows-1252 인코딩으로 읽은 제목: ${spanish[strayOnScreen]}`);
      await choosePageLanguage(page, 'en');
      await page.waitForFunction(() => document.documentElement.lang === 'en');
    });

    test('an encoding chosen by hand reads every title in it', async () => {
      await page.select('#encoding', 'windows-1252');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent === 'Titles read as Windows-1252.');
      const shown = await rows();
      assert.deepEqual(shown.filter(({seen}) => seen !== null), []);
      assert.equal(shown[strayOnScreen].title, spanish[strayOnScreen]);
      const inUtf8 = spanish.findIndex((title, at) => at !== strayOnScreen && accented(title));
      assert.equal(shown[inUtf8].title, new TextDecoder('windows-1252').decode(encode(spanish[inUtf8], 'utf-8')));
      await page.select('#encoding', 'auto');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent.startsWith('Titles read as UTF-8.'));
    });

    test('a UTF-8 title in a Shift_JIS letter reads as UTF-8', async () => {
      await chooseLetter('J', japanese[0]);
      assert.equal(await used(), 'Titles read as Shift_JIS. 1 title read as UTF-8.');
      // The rows in view and a few around them are drawn, the UTF-8 one among them.
      const shown = await rows();
      assert.ok(shown.length > 7, `${shown.length} rows drawn`);
      assert.deepEqual(shown.map(({title}) => title), japanese.slice(0, shown.length));
      assert.deepEqual(shown.map(({seen}) => seen), shown.map((_, at) => (at === 7 ? 'UTF-8' : null)));
    });

    test('Vietnamese reads in each of its encodings, composed, and Spanish stays Windows-1252', async () => {
      for (const [letter, name] of [['C', 'Windows-1258'], ['F', 'TCVN3'], ['K', 'VISCII'], ['V', 'VNI']]) {
        await chooseLetter(letter, vietnamese[0].normalize('NFC'));
        assert.equal(await used(), `Titles read as ${name}.`);
        const shown = (await rows()).map(({title}) => title);
        assert.deepEqual(shown, vietnamese.map((title) => title.normalize('NFC')), letter);
        for (const title of shown) assert.equal(title, title.normalize('NFC'));
      }
      await chooseLetter('S', titlesOf('Spanish')[0]);
      assert.equal(await used(), 'Titles read as Windows-1252.');
      assert.deepEqual((await rows()).map(({title}) => title), titlesOf('Spanish').slice(0, 12));
      // The Vietnamese encodings are offered by hand too.
      const offered = await page.$$eval('#encoding option', (options) => options.map((option) => option.textContent));
      for (const name of ['Windows-1258', 'TCVN3', 'VISCII', 'VNI']) assert.ok(offered.includes(name), name);
      assert.deepEqual(problems, []);
    });
  });
}
