// Prints the accuracy tables of docs/title-encodings.md: the share of letters of real text
// whose every title the page's `auto` reads right, beside two libraries' (chardet and
// jschardet, given the letter's titles joined by line feeds, as a page would, and naming one
// encoding for all of them), under node and in Chromium and Firefox ESR, each reading with its
// own decoders, on the tuning and the held-out part of each corpus. The libraries' answers do
// not depend on the decoders; whether the encoding they name reads the titles right does.
// Takes some minutes (the libraries are slow on long letters).
//
//   node tools/measure_accuracy.mjs            PARTS=held-out, LIBRARIES=none to leave them out
import chardet from 'chardet';
import jschardet from 'jschardet';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {accuracyRows, accuracyShapes, measureAccuracy, pageLabels, parts, writableTitles} from '../support/accuracy.mjs';
import {accuracyScript} from '../support/accuracy_script.mjs';
import {realTitles} from '../support/real_titles.mjs';
import {vietnameseTitles} from '../support/vietnamese_corpus.mjs';

const titles = writableTitles({names: realTitles(), messages: vietnameseTitles()});
const only = process.env.PARTS === 'held-out' ? ['held out'] : parts;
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
const libraries = process.env.LIBRARIES === 'none' ? {} : {
  chardet: (letter) => labelOf(chardet.detect(joined(letter))),
  jschardet: (letter) => labelOf(jschardet.detect(joined(letter)).encoding),
};

const names = ['page', ...Object.keys(libraries)];
const results = {node: {page: measureAccuracy(titles, pageLabels, {only})}};
const answers = {};
for (const [name, library] of Object.entries(libraries)) {
  const cells = measureAccuracy(titles, (catalogue, songs, letter) => library(letter), {only});
  results.node[name] = cells;
  answers[name] = Object.fromEntries(cells.map(({key, labels}) => [key, labels]));
}
for (const engine of engines) {
  const {browser, close} = await launchBrowser(engine);
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.addScriptTag({content: await accuracyScript()});
  // The texts and answers handed over once; the rows measured one by one, as a script that runs a
  // minute is one that Firefox stops.
  await page.evaluate((real, given) => {
    globalThis.measured = {real, given};
  }, titles, answers);
  results[engine] = Object.fromEntries(names.map((name) => [name, []]));
  for (const [at] of accuracyRows.entries()) {
    const cells = await page.evaluate((row, measuredParts) => {
      const {measureAccuracy: measure, pageLabels: labelsOf, accuracyRows: rows} = accuracyWork;
      const {real, given} = globalThis.measured;
      const options = {rows: [rows[row]], only: measuredParts};
      const cells = {page: measure(real, labelsOf, options)};
      for (const [name, labels] of Object.entries(given)) {
        cells[name] = measure(real, (catalogue, songs, letter, key, place) => labels[key][place], options);
      }
      return cells;
    }, at, only);
    for (const name of names) results[engine][name].push(...cells[name]);
  }
  await close();
}

// Letters made in a browser must be the ones the libraries were given in node.
for (const [where, measured] of Object.entries(results)) {
  for (const [at, cell] of measured.page.entries()) {
    if (cell.letters !== results.node.page[at].letters) throw new Error(`${where} made other letters for ${cell.key}`);
  }
}

// The page's share with one decimal, the libraries' whole; of letters with a stray title, the
// share whose UTF-8 titles are all right, then the share whose titles are all right.
const shown = (cell, name) => {
  if (!cell || cell.letters === 0) return '·';
  const share = (right) => ((100 * right) / cell.letters).toFixed(name === 'page' ? 1 : 0);
  return cell.shape.includes('stray') ? `${share(cell.rightUtf8)}, ${share(cell.right)}` : share(cell.right);
};
for (const [where, measured] of Object.entries(results)) {
  console.log(`\n${where}: % of letters read right, ${names.join(' / ')}\n`);
  console.log(`| letters | ${accuracyShapes.map(({name}) => name).join(' | ')} |`);
  console.log(`|---|${accuracyShapes.map(() => '---').join('|')}|`);
  for (const row of accuracyRows) {
    for (const part of only) {
      const cells = accuracyShapes.map(({name: shape}) => names.map((name) => shown(measured[name].find((cell) =>
        cell.row === `${row.name}, ${row.encoding}` && cell.part === part && cell.shape === shape), name)).join(' / '));
      console.log(`| ${row.name}, ${row.encoding} (${part}) | ${cells.join(' | ')} |`);
    }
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
