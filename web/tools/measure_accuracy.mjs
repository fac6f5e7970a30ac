// Prints the accuracy tables of docs/title-encodings.md: the share of letters of real text
// that the page's `auto` reads right, beside two libraries' (chardet and jschardet, given the
// letter's titles joined by line feeds, as a page would), under node and in Chromium and
// Firefox ESR, each reading with its own decoders. The libraries' answers do not depend on
// the decoders; whether the encoding they name reads the titles right does. Takes a few
// minutes (the libraries are slow on long letters).
//
//   node test/measure_accuracy.mjs
import chardet from 'chardet';
import jschardet from 'jschardet';

import {detectEncoding} from '../src/text/title_encodings.js';
import {engines, launchBrowser} from '../support/browsers.mjs';
import {accuracyRows, accuracyShapes, measureAccuracy, writableTitles} from '../support/accuracy.mjs';
import {accuracyScript} from '../support/accuracy_script.mjs';
import {realTitles} from '../support/real_titles.mjs';

const titles = writableTitles(realTitles());
const joined = (letter) => Buffer.concat(letter.bytes.flatMap((bytes) => [Buffer.from(bytes), Buffer.from('\n')]));

// A library's name for an encoding as the label of the decoder that reads it, if any: ASCII
// reads as any of them does.
function labelOf(name) {
  if (!name) return null;
  if (/^ascii$/i.test(name)) return 'windows-1252';
  try {
    return new TextDecoder(name).encoding;
  } catch {
    return null;
  }
}
const libraries = {
  chardet: (letter) => labelOf(chardet.detect(joined(letter))),
  jschardet: (letter) => labelOf(jschardet.detect(joined(letter)).encoding),
};

const results = {node: {page: measureAccuracy(titles, detectEncoding)}};
const answers = {};
for (const [name, library] of Object.entries(libraries)) {
  const cells = measureAccuracy(titles, (catalogue, songs, letter) => library(letter));
  results.node[name] = cells;
  answers[name] = Object.fromEntries(cells.map(({key, labels}) => [key, labels]));
}
for (const engine of engines) {
  const {browser, close} = await launchBrowser(engine);
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.addScriptTag({content: await accuracyScript()});
  results[engine] = await page.evaluate((real, given) => {
    const {measureAccuracy: measure, detectEncoding: detect} = accuracyWork;
    const measured = {page: measure(real, detect)};
    for (const [name, labels] of Object.entries(given)) {
      measured[name] = measure(real, (catalogue, songs, letter, key, at) => labels[key][at]);
    }
    return measured;
  }, titles, answers);
  await close();
}

// Letters made in a browser must be the ones the libraries were given in node.
for (const [where, measured] of Object.entries(results)) {
  for (const [at, cell] of measured.page.entries()) {
    if (cell.letters !== results.node.page[at].letters) throw new Error(`${where} made other letters for ${cell.key}`);
  }
}

const names = ['page', ...Object.keys(libraries)];
const percent = ({right, letters}) => (letters ? Math.round((100 * right) / letters) : '·');
for (const [where, measured] of Object.entries(results)) {
  console.log(`\n${where}: % of letters read right, ${names.join(' / ')}\n`);
  console.log(`| letters | ${accuracyShapes.map(({name}) => name).join(' | ')} |`);
  console.log(`|---|${accuracyShapes.map(() => '---').join('|')}|`);
  for (const [rowAt, row] of accuracyRows.entries()) {
    const cells = accuracyShapes.map((_, shapeAt) => {
      const at = rowAt * accuracyShapes.length + shapeAt;
      return names.map((name) => percent(measured[name][at])).join(' / ');
    });
    console.log(`| ${row.name}, ${row.encoding} | ${cells.join(' | ')} |`);
  }
  const letters = measured.page.reduce((sum, cell) => sum + cell.letters, 0);
  console.log(`\n${letters} letters.`);
}
// Letters read right under node and wrong in a browser, by the page.
for (const engine of engines) {
  let differ = 0;
  for (const [at, cell] of results[engine].page.entries()) differ += Math.abs(cell.right - results.node.page[at].right);
  console.log(`${engine}: ${differ} letters read otherwise than under node by the page`);
}
