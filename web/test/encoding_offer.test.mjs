// The page in Chromium and Firefox ESR, when two encodings read a letter's titles close to as
// well: beside "Titles read as ...", it says which other one they might be in, and a button
// reads that letter's titles in it, and back.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {codes, filledCatalogue} from '../support/catalogues.mjs';
import {encode} from '../support/title_corpus.mjs';
import {chooseFile, pickLetter, problems, testedEngines, text, useBrowser} from './page_driver.mjs';

const short = encode('晴天', 'gb18030');
const japanese = ['さくら', '夜空ノムコウ', '君と夏祭り'];

// A first-edition catalogue: C holds one short GB18030 title, 晴天, whose bytes read about as
// well in EUC-JP; J twenty Shift_JIS titles, which leave no doubt; K every other record, 'x'.
function closeCatalogue() {
  const records = [{code: codes.C, index: 0, title: short},
    ...Array.from({length: 20}, (_, index) => ({code: codes.J, index, title: encode(japanese[index % 3], 'shift_jis')}))];
  return filledCatalogue(records);
}

for (const engine of testedEngines) {
  describe(`the other reading in ${engine}`, () => {
    const browser = useBrowser(engine);

    test('a letter that two encodings read close offers the other one click away, for that letter', async () => {
      const page = await browser.open();
      const titles = () => page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.cells[1].textContent));
      // The button as a person sees it: its words, or null when it does not show.
      const offer = () => page.$eval('#other-reading', (button) =>
        (button.hidden || getComputedStyle(button).display === 'none' ? null : button.textContent));
      await chooseFile(page, closeCatalogue(), 'close.bin');
      // K, the letter with the most songs, is ASCII: nothing to offer.
      assert.equal(await text(page, '#encoding-used'), 'Titles read as UTF-8.');
      assert.equal(await offer(), null);

      await pickLetter(page, 'C');
      await page.waitForFunction(() => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === '晴天');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as GB18030. They might be in EUC-JP.');
      assert.equal(await offer(), 'Read as EUC-JP');

      await page.click('#other-reading');
      const asJapanese = await page.evaluate((bytes) => new TextDecoder('euc-jp').decode(Uint8Array.from(bytes)), [...short]);
      assert.notEqual(asJapanese, '晴天');
      await page.waitForFunction((expected) => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === expected, {}, asJapanese);
      assert.deepEqual(await titles(), [asJapanese]);
      assert.equal(await text(page, '#encoding-used'), 'Titles read as EUC-JP. They might be in GB18030.');
      assert.equal(await offer(), 'Read as GB18030');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'euc-jp');

      // The other letters keep their own reading; C keeps the one taken for it.
      await pickLetter(page, 'J');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent === 'Titles read as Shift_JIS.');
      assert.equal(await offer(), null);
      assert.deepEqual((await titles()).slice(0, 3), japanese);
      await pickLetter(page, 'C');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent.startsWith('Titles read as EUC-JP.'));
      assert.deepEqual(await titles(), [asJapanese]);

      // And back, one click again.
      await page.click('#other-reading');
      await page.waitForFunction(() => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === '晴天');
      assert.equal(await text(page, '#encoding-used'), 'Titles read as GB18030. They might be in EUC-JP.');
      assert.deepEqual(problems(page), []);
    });
  });
}
