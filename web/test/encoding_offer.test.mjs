// The page in Chromium and Firefox ESR, when two encodings read a letter's titles close to as
// well: beside "Titles read as ...", it says which other one they might be in, and a button
// reads that letter's titles in it, and back.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {pagePath} from '../support/builds.mjs';
import {codes, editions, makeCatalogue} from '../support/catalogues.mjs';
import {encode} from '../support/title_corpus.mjs';
import {scratchFolder} from './support.mjs';

const folder = scratchFolder();
const short = encode('晴天', 'gb18030');
const japanese = ['さくら', '夜空ノムコウ', '君と夏祭り'];

// A first-edition catalogue: C holds one short GB18030 title, 晴天, whose bytes read about as
// well in EUC-JP; J twenty Shift_JIS titles, which leave no doubt; K every other record, 'x'.
function closeCatalogue() {
  const records = [{code: codes.C, index: 0, title: short},
    ...Array.from({length: 20}, (_, index) => ({code: codes.J, index, title: encode(japanese[index % 3], 'shift_jis')}))];
  for (let index = records.length; index < editions[0].count; index += 1) records.push({code: codes.K, index, title: 'x'});
  return makeCatalogue(editions[0], records);
}

// ENGINES=firefox (or chromium) runs one engine's tests only.
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

for (const engine of tested) {
  describe(`the other reading in ${engine}`, () => {
    let launched;
    let page;
    const problems = [];

    before(async () => {
      launched = await launchBrowser(engine);
      page = await launched.browser.newPage();
      page.on('pageerror', (error) => problems.push(error.message));
      await page.goto(pathToFileURL(pagePath).href);
      await page.waitForSelector('html[data-ready]');
    });
    after(async () => launched?.close());

    const text = (selector) => page.$eval(selector, (element) => element.textContent);
    const titles = () => page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.cells[1].textContent));
    // The button as a person sees it: its words, or null when it does not show.
    const offer = () => page.$eval('#other-reading', (button) =>
      (button.hidden || getComputedStyle(button).display === 'none' ? null : button.textContent));
    const chooseLetter = (letter) => page.click(`input[name="language"][value="${letter}"]`);

    test('a letter that two encodings read close offers the other one click away, for that letter', async () => {
      const path = join(folder, 'close.bin');
      writeFileSync(path, closeCatalogue());
      await (await page.$('input[type="file"]')).uploadFile(path);
      await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
      // K, the letter with the most songs, is ASCII: nothing to offer.
      assert.equal(await text('#encoding-used'), 'Titles read as UTF-8.');
      assert.equal(await offer(), null);

      await chooseLetter('C');
      await page.waitForFunction(() => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === '晴天');
      assert.equal(await text('#encoding-used'), 'Titles read as GB18030. They might be in EUC-JP.');
      assert.equal(await offer(), 'Read as EUC-JP');

      await page.click('#other-reading');
      const asJapanese = await page.evaluate((bytes) => new TextDecoder('euc-jp').decode(Uint8Array.from(bytes)), [...short]);
      assert.notEqual(asJapanese, '晴天');
      await page.waitForFunction((expected) => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === expected, {}, asJapanese);
      assert.deepEqual(await titles(), [asJapanese]);
      assert.equal(await text('#encoding-used'), 'Titles read as EUC-JP. They might be in GB18030.');
      assert.equal(await offer(), 'Read as GB18030');
      assert.equal(await page.$eval('#encoding', (select) => select.value), 'euc-jp');

      // The other letters keep their own reading; C keeps the one taken for it.
      await chooseLetter('J');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent === 'Titles read as Shift_JIS.');
      assert.equal(await offer(), null);
      assert.deepEqual((await titles()).slice(0, 3), japanese);
      await chooseLetter('C');
      await page.waitForFunction(() => document.querySelector('#encoding-used').textContent.startsWith('Titles read as EUC-JP.'));
      assert.deepEqual(await titles(), [asJapanese]);

      // And back, one click again.
      await page.click('#other-reading');
      await page.waitForFunction(() => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === '晴天');
      assert.equal(await text('#encoding-used'), 'Titles read as GB18030. They might be in EUC-JP.');
      assert.deepEqual(problems, []);
    });
  });
}
