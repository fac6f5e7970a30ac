// Title encodings detected in the browsers people read the page in, Chromium and Firefox ESR,
// with their own decoders (which differ from node's: Windows-1252's bytes 0x80 to 0x9F, Big5
// HKSCS and EUC-KR's user-defined bytes): real text (real_titles.json, vietnamese_titles.json)
// in each encoding it is written in, tuning and held-out parts, as letters of 1, 3 and 10
// titles, among 1500 or 500 ASCII titles, and one title among 20 UTF-8 ones: the same letters
// as under node (encoding.test.mjs), every title of each read as the page reads it.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {accuracyRows, accuracyShortfalls, accuracyTable, writableTitles} from '../support/accuracy.mjs';
import {accuracyScript} from '../support/accuracy_script.mjs';
import {realTitles} from '../support/real_titles.mjs';
import {vietnameseTitles} from '../support/vietnamese_corpus.mjs';

// ENGINES=firefox (or chromium) runs one engine's tests only.
const tested = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

for (const engine of tested) {
  describe(`title encodings in ${engine}`, () => {
    let launched;
    let page;
    before(async () => {
      launched = await launchBrowser(engine);
      page = await launched.browser.newPage();
      await page.goto('about:blank');
      await page.addScriptTag({content: await accuracyScript()});
    });
    after(async () => launched?.close());

    test('real text is read right in every encoding it is written in', async () => {
      // The texts handed over once; the rows measured one by one, as a script that runs a minute
      // is one that Firefox stops.
      await page.evaluate((titles) => {
        globalThis.accuracyTexts = titles;
      }, writableTitles({names: realTitles(), messages: vietnameseTitles()}));
      const cells = [];
      for (const [at] of accuracyRows.entries()) {
        cells.push(...await page.evaluate((row) => accuracyWork.measureAccuracy(accuracyTexts, accuracyWork.pageLabels,
          {rows: [accuracyWork.accuracyRows[row]]}), at));
      }
      console.log(`${engine}:\n${accuracyTable(cells)}`);
      assert.deepEqual(accuracyShortfalls(cells), []);
    });
  });
}
