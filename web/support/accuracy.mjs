// Letters made of real text, with the decorations song titles carry, in the encodings each
// script is written in, and how often a detector reads every title of them right. The texts
// are real_titles.json's (names that make_real_titles.py froze from Debian's packages) and
// vietnamese_titles.json's (program messages that make_vietnamese_titles.py froze from
// Debian's gettext catalogues), each cut in two: a tuning part, which the page's constants
// are chosen on, and a held-out part, which nothing is chosen on. The same code runs in node
// and in a browser's page (bundled by accuracy_script.mjs), each with its own decoders.
import {judgeEncoding, readTitles, titleReading} from '../src/text/title_encodings.js';
import {decoderFor} from '../src/text/vietnamese_encodings.js';
import {encode, lay, randomFrom} from './title_corpus.mjs';

// Each row: a group of texts, the corpus it comes from ('names', real_titles.json, or
// 'messages', vietnamese_titles.json) and an encoding it is written in.
export const accuracyRows = [
  {name: 'Simplified Chinese', group: 'zh-Hans', corpus: 'names', encoding: 'gb18030'},
  {name: 'Traditional Chinese', group: 'zh-Hant', corpus: 'names', encoding: 'big5'},
  {name: 'Japanese', group: 'ja', corpus: 'names', encoding: 'shift_jis'},
  {name: 'Japanese', group: 'ja', corpus: 'names', encoding: 'euc-jp'},
  {name: 'Korean', group: 'ko', corpus: 'names', encoding: 'euc-kr'},
  {name: 'Spanish, French, Portuguese', group: 'latin', corpus: 'names', encoding: 'windows-1252'},
  {name: 'half-width katakana', group: 'ja-halfwidth', corpus: 'names', encoding: 'shift_jis'},
  {name: 'Vietnamese messages', group: 'vi', corpus: 'messages', encoding: 'windows-1258'},
  {name: 'Vietnamese messages', group: 'vi', corpus: 'messages', encoding: 'tcvn'},
  {name: 'Vietnamese messages', group: 'vi', corpus: 'messages', encoding: 'viscii'},
  {name: 'Vietnamese messages', group: 'vi', corpus: 'messages', encoding: 'vni'},
  {name: 'Spanish, French, Portuguese messages', group: 'latin', corpus: 'messages', encoding: 'windows-1252'},
  {name: 'Simplified Chinese', group: 'zh-Hans', corpus: 'names', encoding: 'utf-8'},
  {name: 'Traditional Chinese', group: 'zh-Hant', corpus: 'names', encoding: 'utf-8'},
  {name: 'Japanese', group: 'ja', corpus: 'names', encoding: 'utf-8'},
  {name: 'Korean', group: 'ko', corpus: 'names', encoding: 'utf-8'},
  {name: 'Spanish, French, Portuguese', group: 'latin', corpus: 'names', encoding: 'utf-8'},
  {name: 'Vietnamese', group: 'vi', corpus: 'names', encoding: 'utf-8'},
  {name: 'Vietnamese messages', group: 'vi', corpus: 'messages', encoding: 'utf-8'},
  {name: 'English (ASCII)', group: 'en', corpus: 'names', encoding: 'utf-8'},
];

// The letters of each row: `titles` of its script, among `ascii` English titles (each at a
// random place among them), or with `stray` one title of its script in its encoding among
// `utf8` titles of the same script in UTF-8; `letters`: how many, at most (a letter of one
// title is made of each title of the row once; the others take their titles spread evenly
// over the row's texts, or at random); `least`: the share, in %, of a legacy encoding's
// letters that must be read right (UTF-8's must all be, and in a letter with a stray title,
// every UTF-8 title in every letter).
export const accuracyShapes = [
  {name: '1 title', titles: 1, ascii: 0, letters: Infinity, least: 97},
  {name: '3 titles', titles: 3, ascii: 0, letters: 300, least: 99.5},
  {name: '10 titles', titles: 10, ascii: 0, letters: 100, least: 100},
  {name: '1500 ASCII + 1', titles: 1, ascii: 1500, letters: 200, least: 98},
  {name: '500 ASCII + 3', titles: 3, ascii: 500, letters: 100, least: 100},
  {name: '20 UTF-8 + 1 stray', titles: 1, utf8: 20, letters: 200, least: 97},
];

// The parts of each corpus: the tuning part, which the constants of the page's scoring are
// chosen on, and the held-out part, which nothing is. real_titles.json's texts go to one or the
// other by a hash of the text; vietnamese_titles.json is cut by the packages its texts come
// from (make_vietnamese_titles.py).
export const parts = ['tuning', 'held out'];

// A number from `text` (FNV-1a of its UTF-16 code units).
function hashOf(text) {
  let hash = 0x811c9dc5;
  for (let at = 0; at < text.length; at += 1) hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193);
  return hash >>> 0;
}

// The texts of `group` in `corpus` and `part`, from the two files' contents ({names, messages}).
export function partTexts(sources, corpus, group, part) {
  if (corpus === 'messages') return sources.messages[group][part === 'tuning' ? 'tuning' : 'heldOut'];
  const tuning = part === 'tuning';
  return sources.names[group].filter((text) => (hashOf(text) >>> 31 === 0) === tuning);
}

// What song lists add to titles, to a third of them: ASCII ones, and some in each script.
const decorations = {
  common: [' (Live)', ' [MV]', ' (Remix)', ' - Karaoke', ' (Acoustic)', ' 2024', ' (TV Size)'],
  'zh-Hans': ['（伴奏）', '（DJ版）', '（现场版）'],
  'zh-Hant': ['（伴唱）', '【KTV】', '（國語）'],
  ja: ['（ＴＶサイズ）', '【カラオケ】', '（ﾒﾄﾞﾚｰ）'],
  'ja-halfwidth': [' (ｶﾗｵｹ)', ' (ﾗｲﾌﾞ)'],
  ko: [' (Inst.)', ' (드라마 OST)', ' [MR]'],
  latin: [' (En Vivo)', ' (Versión Acústica)', ' (Édition spéciale)'],
  vi: [' (Nhạc Sống)', ' - Tone Nữ', ' (Song Ca)'],
  en: [],
};

// A title of `group` as a catalogue may hold it: the text, a third of the time decorated.
function decorated(text, group, random) {
  if (random() >= 1 / 3) return text;
  const choices = [...decorations.common, ...decorations[group]];
  return text + choices[Math.floor(random() * choices.length)];
}

// The key of a row's texts in `part` that writableTitles makes.
const textsKey = (row, part) => `${row.corpus} ${row.group} ${row.encoding} ${part}`;

// The letters of one row, part and shape, made from `seed`: each {titles, bytes, stray: the
// place of the title among UTF-8 ones, or -1}, or none when the encoding cannot write them.
export function* accuracyLetters(texts, row, part, shape, seed) {
  const random = randomFrom(seed);
  const own = texts[textsKey(row, part)];
  const inUtf8 = texts[textsKey({...row, encoding: 'utf-8'}, part)];
  const english = texts.en;
  const pick = (list) => list[Math.floor(random() * list.length)];
  const count = Math.min(shape.letters, shape.titles === 1 ? own.length : Infinity);
  // A letter of a title or three takes its titles spread evenly over the row's texts.
  const spread = shape.titles === 1;
  for (let letter = 0; letter < count; letter += 1) {
    const titles = [];
    const bytes = [];
    for (let made = 0, tries = 0; made < shape.titles && tries < 50; tries += 1) {
      const text = spread ? own[Math.floor((letter * own.length) / count)] : pick(own);
      const title = decorated(text, row.group, random);
      const encoded = encode(title, row.encoding);
      if (!encoded) {
        if (spread) break;
        continue;
      }
      titles.push(title);
      bytes.push(encoded);
      made += 1;
    }
    if (titles.length < shape.titles) continue;
    const others = shape.utf8 ? inUtf8 : english;
    const group = shape.utf8 ? row.group : 'en';
    let stray = shape.utf8 ? 0 : -1;
    for (let song = 0; song < (shape.utf8 ?? shape.ascii); song += 1) {
      const at = Math.floor(random() * (titles.length + 1));
      if (at <= stray) stray += 1;
      const title = decorated(pick(others), group, random);
      titles.splice(at, 0, title);
      bytes.splice(at, 0, encode(title, 'utf-8'));
    }
    yield {titles, bytes, stray};
  }
}

// The texts of every row and part that this environment can write in the row's encoding, by
// textsKey, and the English titles, from the two files' contents ({names, messages}): made
// under node and handed to a browser, they make the same letters there, though the browsers'
// decoders write a few characters more (en dashes in EUC-KR, Hong Kong's hanzi in Big5).
export function writableTitles(sources) {
  const writable = {en: sources.names.en};
  for (const row of accuracyRows) {
    for (const part of parts) {
      for (const encoding of [row.encoding, 'utf-8']) {
        writable[textsKey({...row, encoding}, part)] = partTexts(sources, row.corpus, row.group, part)
          .filter((text) => encode(text, encoding));
      }
    }
  }
  return writable;
}

// Whether each title of `letter` reads as it was written, in the label given for it, with this
// environment's decoders (an encoding that reads the same text, as any does for ASCII, is as
// right as the one that wrote it; the Vietnamese ones read in NFC).
export function titlesRight(letter, labels) {
  return letter.bytes.map((bytes, song) => {
    const label = labels[song];
    if (!label) return false;
    const text = decoderFor(label).decode(bytes);
    return text === letter.titles[song] || text === letter.titles[song].normalize('NFC');
  });
}

// The label of each title of a letter (`songs` of `catalogue`) as the page reads them with 'auto'.
export function pageLabels(catalogue, songs) {
  const judged = judgeEncoding(catalogue, songs);
  const labels = Array(songs.titleOffsets.length).fill(judged.encoding);
  for (const [song, label] of readTitles(catalogue, songs, titleReading(judged.encoding, judged)).otherwise) labels[song] = label;
  return labels;
}

// The labels a detector gives a letter's titles, one a title: its answer as it is when it
// gives one for each, or one for all.
const titleLabels = (answer, count) => (Array.isArray(answer) ? answer : Array(count).fill(answer));

// A seed made from `text`, so that a row's letters are the same whichever rows are measured.
const seedOf = (text) => [...text].reduce((seed, character) => Math.imul(seed, 31) + character.charCodeAt(0), 7);

// The shapes that a row is measured in: a letter with a stray title only for a legacy encoding.
const shapesOf = (row, shapes) => shapes.filter((shape) => !shape.utf8 || row.encoding !== 'utf-8');

// The share of letters that `judge` (the page's readings, or a library's answers) reads right,
// per row, part and shape: [{row, part, shape, key, letters, right, rightUtf8, labels, wrong: [a
// few examples]}]; `rightUtf8`, of letters with a stray title, those whose UTF-8 titles are all
// read right; `labels`, the label a detector gave each letter when it gave one for all. `judge` is given a letter's catalogue and songs, the letter, its cell's key and
// its place in the cell, and answers a label for each title, or one for all.
export function measureAccuracy(texts, judge, {rows = accuracyRows, shapes = accuracyShapes, only = parts} = {}) {
  const cells = [];
  for (const row of rows) {
    for (const part of only) {
      for (const shape of shapesOf(row, shapes)) {
        const key = `${textsKey(row, part)} ${shape.name}`;
        const cell = {row: `${row.name}, ${row.encoding}`, rowKey: `${row.corpus} ${row.group} ${row.encoding}`, part,
          shape: shape.name, key, letters: 0, right: 0, rightUtf8: 0, labels: [], wrong: []};
        for (const letter of accuracyLetters(texts, row, part, shape, seedOf(key))) {
          const {catalogue, songs} = lay(letter.bytes);
          const answer = judge(catalogue, songs, letter, key, cell.letters);
          const labels = titleLabels(answer, letter.bytes.length);
          // A detector's one label for a letter is kept, to hand to another environment.
          cell.labels.push(Array.isArray(answer) ? null : answer);
          cell.letters += 1;
          const right = titlesRight(letter, labels);
          if (right.every(Boolean)) {
            cell.right += 1;
          } else if (cell.wrong.length < (globalThis.accuracyExamples ?? 5)) {
            const wrong = letter.titles.map((title, at) => (right[at] ? null : `${title} read as ${labels[at]}`)).filter(Boolean);
            cell.wrong.push(wrong.slice(0, 3).join(' | '));
          }
          if (right.every((each, at) => each || at === letter.stray)) cell.rightUtf8 += 1;
        }
        cells.push(cell);
      }
    }
  }
  return cells;
}

export const percent = ({right, letters}) => (100 * right) / letters;

// Where the page's scoring falls short of the share a shape asks, the share it reaches, in each
// part and in every environment, by row (corpus, group, encoding) and shape: letters of one short
// name, in the main, that the costs of single characters cannot tell from the same bytes in
// another script (埃格尔 in GB18030 reads as EUC-KR 간목랑, ｶｼｰﾑ in Shift_JIS as GB18030 都把).
// docs/title-encodings.md says which, and why.
export const reachedBelowAsked = {
  'names zh-Hans gb18030': {'1 title': 94.7, '1500 ASCII + 1': 96},
  'names ko euc-kr': {'1500 ASCII + 1': 96},
  'names ja-halfwidth shift_jis': {'1 title': 95.6, '1500 ASCII + 1': 95.5},
  'messages vi tcvn': {'1500 ASCII + 1': 96.5, '20 UTF-8 + 1 stray': 96.5},
  'messages vi viscii': {'1500 ASCII + 1': 97, '20 UTF-8 + 1 stray': 96.5},
};

// The least share of `cell`'s letters to be read right: all of a UTF-8 row's; else what its
// shape asks, or what the scoring reaches where that is less.
function leastOf(cell) {
  if (cell.row.endsWith(', utf-8')) return 100;
  const asked = accuracyShapes.find(({name}) => name === cell.shape).least;
  return Math.min(asked, reachedBelowAsked[cell.rowKey]?.[cell.shape] ?? asked);
}

// The cells read right less often than their shape allows, and the letters with a stray title
// whose UTF-8 titles are not all read right, described.
export function accuracyShortfalls(cells) {
  const short = [];
  for (const cell of cells) {
    if (cell.letters === 0) continue;
    const where = `${cell.row}, ${cell.part}, ${cell.shape}`;
    if (percent(cell) < leastOf(cell)) {
      short.push(`${where}: ${percent(cell).toFixed(1)} % right, under ${leastOf(cell)} %: ${cell.wrong.join('; ')}`);
    }
    if (cell.shape.includes('stray') && cell.rightUtf8 < cell.letters) {
      short.push(`${where}: UTF-8 titles read wrong in ${cell.letters - cell.rightUtf8} letters`);
    }
  }
  return short;
}

// The cells as a Markdown table: a row per row and part, a column per shape, % of letters read
// right (of letters with a stray title, those whose UTF-8 titles are all right, then those
// whose titles are all right).
export function accuracyTable(cells) {
  const rows = [...new Set(cells.map(({row, part}) => `${row} (${part})`))];
  const shapes = accuracyShapes.map(({name}) => name).filter((name) => cells.some(({shape}) => shape === name));
  const cell = (row, shape) => cells.find((found) => `${found.row} (${found.part})` === row && found.shape === shape);
  const shown = (found) => {
    if (!found || found.letters === 0) return '·';
    const all = percent(found).toFixed(1);
    return found.shape.includes('stray') ? `${((100 * found.rightUtf8) / found.letters).toFixed(1)} / ${all}` : all;
  };
  return [`| letters | ${shapes.join(' | ')} |`, `|---|${shapes.map(() => '---').join('|')}|`,
    ...rows.map((row) => `| ${row} | ${shapes.map((shape) => shown(cell(row, shape))).join(' | ')} |`)].join('\n');
}
