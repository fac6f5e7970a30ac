// LibreOffice as a spreadsheet reads what the page saves: headless soffice (Debian's
// libreoffice-calc-nogui) opens .xlsx and .csv files and writes each sheet back as CSV, every
// text cell quoted and every number bare, so that a cell's type is read back with its content;
// and, over UNO (python3-uno), says what its window would show of a file: frozen rows, widths.
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {scratchFolder} from './support.mjs';

export const soffice = process.env.SOFFICE || 'soffice';
// Why the spreadsheet tests cannot run here, or null when they can.
export const sofficeMissing = spawnSync(soffice, ['--version']).error ?
  `${soffice} is not installed (Debian's libreoffice-calc-nogui): the spreadsheet tests are skipped` : null;

// The Python that has LibreOffice's UNO bridge: Debian's own, whatever python3 comes first.
const python = process.env.PYTHON_UNO || '/usr/bin/python3';
export const unoMissing = sofficeMissing ?? (spawnSync(python, ['-c', 'import uno']).status === 0 ? null :
  `${python} cannot import uno (Debian's python3-uno): what LibreOffice shows of a file is not read`);

// CSV as LibreOffice writes it: comma, double quote, UTF-8, from the first line; every text cell
// quoted, numbers as they are (not as shown rounded).
const csvOut = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true';

// LibreOffice's CSV import with "Trim spaces" and "Evaluate formulas" on, in UTF-8: as a user
// who asks for both reads the page's CSV.
export const trimmingCsvImport = 'CSV:44,34,76,1,,0,false,true,false,false,true,-1,true';

// Each file of `files` ({name: bytes}) as LibreOffice reads it (with the import filter `infilter`
// when given), converted to CSV in one run of soffice, with a profile of its own: {name: text}.
export function readWithLibreOffice(files, {infilter} = {}) {
  const folder = scratchFolder();
  const input = join(folder, 'in');
  const output = join(folder, 'out');
  mkdirSync(input);
  const paths = Object.entries(files).map(([name, bytes]) => {
    writeFileSync(join(input, name), bytes);
    return join(input, name);
  });
  const run = spawnSync(soffice, [`-env:UserInstallation=${pathToFileURL(join(folder, 'profile')).href}`, '--headless',
    ...(infilter ? [`--infilter=${infilter}`] : []), '--convert-to', csvOut, '--outdir', output, ...paths],
  {encoding: 'utf8', maxBuffer: 1 << 24});
  if (run.error) throw run.error;
  return Object.fromEntries(Object.keys(files).map((name) => {
    const converted = join(output, name.replace(/\.[^.]*$/, '.csv'));
    try {
      return [name, readFileSync(converted, 'utf8')];
    } catch (error) {
      throw new Error(`soffice did not convert ${name} (status ${run.status}): ${run.stdout}${run.stderr}`, {cause: error});
    }
  }));
}

// What LibreOffice's window shows of each file of `files` ({name: bytes}): {name: {name of the
// first sheet, frozen, frozenRows, frozenColumns, widths of the first two columns in 1/100 mm}}.
export function viewInLibreOffice(files) {
  const folder = scratchFolder();
  const names = Object.keys(files);
  for (const name of names) writeFileSync(join(folder, name), files[name]);
  const script = join(dirname(fileURLToPath(import.meta.url)), 'spreadsheet_view.py');
  const run = spawnSync(python, [script, join(folder, 'profile'), ...names.map((name) => join(folder, name))],
    {encoding: 'utf8', env: {...process.env, SOFFICE: soffice}});
  if (run.error) throw run.error;
  const views = run.stdout.trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
  if (run.status !== 0 || views.length !== names.length) throw new Error(`spreadsheet_view.py (status ${run.status}): ${run.stderr}`);
  return Object.fromEntries(names.map((name, at) => [name, views[at]]));
}

// The cells of CSV text, row by row: {text} for a quoted cell (a text cell), {number} for a bare
// one, {} for an empty one.
export function csvCells(text) {
  const rows = [];
  let row = [];
  let at = 0;
  while (at < text.length) {
    let cell;
    if (text[at] === '"') {
      let value = '';
      at += 1;
      for (;;) {
        const quote = text.indexOf('"', at);
        if (quote < 0) throw new Error('a quoted cell that does not end');
        value += text.slice(at, quote);
        at = quote + 1;
        if (text[at] !== '"') break;
        value += '"';
        at += 1;
      }
      cell = {text: value};
    } else {
      const end = text.slice(at).search(/[,\n]/);
      const bare = end < 0 ? text.slice(at) : text.slice(at, at + end);
      at += bare.length;
      cell = bare === '' ? {} : {number: Number(bare)};
      if (bare !== '' && String(Number(bare)) !== bare) throw new Error(`a bare cell that is not a number: ${bare}`);
    }
    row.push(cell);
    if (text[at] === ',') {
      at += 1;
    } else {
      if (text[at] === '\r') at += 1;
      if (text[at] === '\n' || at >= text.length) {
        at += 1;
        rows.push(row);
        row = [];
      } else {
        throw new Error(`a cell followed by ${JSON.stringify(text[at])} at ${at}`);
      }
    }
  }
  return rows;
}

// LibreOffice's CSV import, in UTF-8, splitting at `separators` (their character codes: 44
// comma, 59 semicolon, 9 tab; several at once as 44/59/9), formulas evaluated, and spaces
// trimmed when `trim` is true.
export const csvImport = (separators, {trim}) => `CSV:${separators},34,76,1,,0,false,true,false,false,${trim},-1,true`;

const xmlEntities = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'"};
const xmlText = (xml) => xml.replace(/<text:s(?: text:c="(\d+)")?\/>/g, (_, count) => ' '.repeat(Number(count ?? 1)))
  .replace(/<text:tab\/>/g, '\t').replace(/<text:line-break\/>/g, '\n').replace(/<[^>]*>/g, '')
  .replace(/&(\w+);/g, (_, name) => xmlEntities[name]).replace(/&#(\d+);/g, (_, code) => String.fromCodePoint(Number(code)));

// The cells of the first sheet of each file of `files` ({name: bytes}) as LibreOffice reads it
// (with the import filter `infilter` when given), from its own flat file (.fods), where a cell
// made by a formula says so: {name: rows of {text, formula}}, formula null for plain content.
export function sheetCells(files, {infilter} = {}) {
  const folder = scratchFolder();
  const input = join(folder, 'in');
  mkdirSync(input);
  const paths = Object.entries(files).map(([name, bytes]) => {
    writeFileSync(join(input, name), bytes);
    return join(input, name);
  });
  const output = join(folder, 'out');
  const run = spawnSync(soffice, [`-env:UserInstallation=${pathToFileURL(join(folder, 'profile')).href}`, '--headless',
    ...(infilter ? [`--infilter=${infilter}`] : []), '--convert-to', 'fods', '--outdir', output, ...paths],
  {encoding: 'utf8', maxBuffer: 1 << 24});
  if (run.error) throw run.error;
  return Object.fromEntries(Object.keys(files).map((name) => {
    let document;
    try {
      document = readFileSync(join(output, name.replace(/\.[^.]*$/, '.fods')), 'utf8');
    } catch (error) {
      throw new Error(`soffice did not convert ${name} (status ${run.status}): ${run.stdout}${run.stderr}`, {cause: error});
    }
    const sheet = document.match(/<table:table [\s\S]*?<\/table:table>/)[0];
    const rows = [...sheet.matchAll(/<table:table-row[^>]*>([\s\S]*?)<\/table:table-row>/g)].map(([, row]) =>
      [...row.matchAll(/<table:(?:covered-)?table-cell([^>]*?)(?:\/>|>([\s\S]*?)<\/table:(?:covered-)?table-cell>)/g)]
        .flatMap(([, attributes, content = '']) => {
          const formula = attributes.match(/table:formula="([^"]*)"/)?.[1] ?? null;
          const text = [...content.matchAll(/<text:p>([\s\S]*?)<\/text:p>/g)].map(([, paragraph]) => xmlText(paragraph)).join('\n');
          const repeated = Number(attributes.match(/table:number-columns-repeated="(\d+)"/)?.[1] ?? 1);
          return Array.from({length: repeated}, () => ({text, formula: formula && xmlText(formula)}));
        }));
    // The empty cells and rows that fill the sheet out to its edges are left off.
    const filled = rows.map((row) => row.slice(0, row.findLastIndex((cell) => cell.text !== '' || cell.formula) + 1));
    return [name, filled.slice(0, filled.findLastIndex((row) => row.length > 0) + 1)];
  }));
}
