// Letters made of real text (real_titles.json, which make_real_titles.py froze from Debian's
// packages), with the decorations song titles carry, in the encodings each script is written
// in; and how often a detector reads them right. The same code runs in node and in a browser's
// page (bundled by bundle.mjs), each with its own decoders.
import {encode, lay, randomFrom} from './title_corpus.mjs';

// Each row: a group of real_titles.json and an encoding it is written in.
export const accuracyRows = [
  {name: 'Simplified Chinese', group: 'zh-Hans', encoding: 'gb18030'},
  {name: 'Traditional Chinese', group: 'zh-Hant', encoding: 'big5'},
  {name: 'Japanese', group: 'ja', encoding: 'shift_jis'},
  {name: 'Japanese', group: 'ja', encoding: 'euc-jp'},
  {name: 'Korean', group: 'ko', encoding: 'euc-kr'},
  {name: 'Spanish, French, Portuguese', group: 'latin', encoding: 'windows-1252'},
  {name: 'half-width katakana', group: 'ja-halfwidth', encoding: 'shift_jis'},
  {name: 'Simplified Chinese', group: 'zh-Hans', encoding: 'utf-8'},
  {name: 'Traditional Chinese', group: 'zh-Hant', encoding: 'utf-8'},
  {name: 'Japanese', group: 'ja', encoding: 'utf-8'},
  {name: 'Korean', group: 'ko', encoding: 'utf-8'},
  {name: 'Spanish, French, Portuguese', group: 'latin', encoding: 'utf-8'},
  {name: 'Vietnamese', group: 'vi', encoding: 'utf-8'},
  {name: 'English (ASCII)', group: 'en', encoding: 'utf-8'},
];

// The letters of each row: `titles` of its script, after `ascii` English titles (each at a
// random place among them); `letters`: how many, at most (a letter of one title is made of
// each title of the group once); `least`: the share, in %, of a legacy encoding's letters
// that must be read right (UTF-8's must all be). A letter of one or three titles can hold
// too little to tell its encoding: on simplified Chinese in GB18030, one title in 20 is read
// wrong (mostly as EUC-KR or as half-width katakana, whose readings cost the same there).
export const accuracyShapes = [
  {name: '1 title', titles: 1, ascii: 0, letters: Infinity, least: 95},
  {name: '3 titles', titles: 3, ascii: 0, letters: 300, least: 99},
  {name: '10 titles', titles: 10, ascii: 0, letters: 100, least: 100},
  {name: '1500 ASCII + 1', titles: 1, ascii: 1500, letters: 200, least: 95},
  {name: '500 ASCII + 3', titles: 3, ascii: 500, letters: 100, least: 100},
];

// What song lists add to titles, to a third of them: ASCII ones, and some in each script.
const decorations = {
  common: [' (Live)', ' [MV]', ' (Remix)', ' - Karaoke', ' (Acoustic)', ' 2024', ' (TV Size)'],
  'zh-Hans': ['（伴奏）', '（DJ版）', '（现场版）'],
  'zh-Hant': ['（伴唱）', '【KTV】', '（國語）'],
  ja: ['（ＴＶサイズ）', '【カラオケ】', '（ﾒﾄﾞﾚｰ）'],
  'ja-halfwidth': [' (ｶﾗｵｹ)', ' (ﾗｲﾌﾞ)'],
  ko: [' (Inst.)', ' (드라마 OST)', ' [MR]'],
  latin: [' (En Vivo)', ' (Versión Acústica)', ' (Édition spéciale)'],
  vi: [' (Nhạc Sống)', ' - Tone Nữ'],
  en: [],
};

// A title of `group` as a catalogue may hold it: the text, a third of the time decorated.
function decorated(text, group, random) {
  if (random() >= 1 / 3) return text;
  const choices = [...decorations.common, ...decorations[group]];
  return text + choices[Math.floor(random() * choices.length)];
}

// The letters of one row and shape, made from `seed`: each {titles, bytes}, or none when the
// encoding cannot write the titles.
export function* accuracyLetters(realTitles, row, shape, seed) {
  const random = randomFrom(seed);
  const texts = realTitles[`${row.group} ${row.encoding}`] ?? realTitles[row.group];
  const english = realTitles.en;
  const pick = (list) => list[Math.floor(random() * list.length)];
  const count = Math.min(shape.letters, shape.titles === 1 ? texts.length : Infinity);
  for (let letter = 0; letter < count; letter += 1) {
    const titles = [];
    const bytes = [];
    for (let made = 0, tries = 0; made < shape.titles && tries < 50; tries += 1) {
      const title = decorated(shape.titles === 1 ? texts[letter] : pick(texts), row.group, random);
      const encoded = encode(title, row.encoding);
      if (!encoded) {
        if (shape.titles === 1) break;
        continue;
      }
      titles.push(title);
      bytes.push(encoded);
      made += 1;
    }
    if (titles.length < shape.titles) continue;
    for (let song = 0; song < shape.ascii; song += 1) {
      const at = Math.floor(random() * (titles.length + 1));
      const title = decorated(pick(english), 'en', random);
      titles.splice(at, 0, title);
      bytes.splice(at, 0, encode(title, 'utf-8'));
    }
    yield {titles, bytes};
  }
}

// `realTitles` with, for each row, the texts of its group that this environment can write in
// its encoding: made under node and handed to a browser, they make the same letters there,
// though the browsers' decoders write a few characters more (en dashes in EUC-KR, Hong Kong's
// hanzi in Big5).
export function writableTitles(realTitles) {
  const writable = {...realTitles};
  for (const row of accuracyRows) {
    writable[`${row.group} ${row.encoding}`] = realTitles[row.group].filter((text) => encode(text, row.encoding));
  }
  return writable;
}

// Whether `label` reads every title of `letter` as it was written, with this environment's
// decoder (an encoding that reads the same text, as any does for ASCII, is as right as the
// one that wrote it).
export function readsRight(letter, label) {
  if (!label) return false;
  const decoder = new TextDecoder(label);
  return letter.bytes.every((bytes, song) => decoder.decode(bytes) === letter.titles[song]);
}

// A seed made from `text`, so that a row's letters are the same whichever rows are measured.
const seedOf = (text) => [...text].reduce((seed, character) => Math.imul(seed, 31) + character.charCodeAt(0), 7);

// The share of letters that `judge` (the page's detectEncoding, or a library's answers) reads
// right, per row and shape: [{row, shape, letters, right, labels, wrong: [a few examples]}].
// `judge` is given a letter's catalogue and songs, the letter, its cell's key and its place
// in the cell.
export function measureAccuracy(realTitles, judge, rows = accuracyRows, shapes = accuracyShapes) {
  const cells = [];
  for (const row of rows) {
    for (const shape of shapes) {
      let letters = 0;
      let right = 0;
      const wrong = [];
      const labels = [];
      const key = `${row.group} ${row.encoding} ${shape.name}`;
      for (const letter of accuracyLetters(realTitles, row, shape, seedOf(key))) {
        const {catalogue, songs} = lay(letter.bytes);
        const label = judge(catalogue, songs, letter, key, letters);
        labels.push(label);
        letters += 1;
        if (readsRight(letter, label)) right += 1;
        else if (wrong.length < 5) wrong.push(`${letter.titles.filter((title) => !/^[\x00-\x7f]*$/.test(title)).slice(0, 3).join(' | ')} read as ${label}`);
      }
      cells.push({row: `${row.name}, ${row.encoding}`, shape: shape.name, key, letters, right, labels, wrong});
    }
  }
  return cells;
}

const percent = ({right, letters}) => (100 * right) / letters;

// The cells read right less often than their shape allows, described.
export function accuracyShortfalls(cells) {
  const least = (cell) => (cell.row.endsWith(', utf-8') ? 100 : accuracyShapes.find(({name}) => name === cell.shape).least);
  return cells.filter((cell) => cell.letters > 0 && percent(cell) < least(cell))
    .map((cell) => `${cell.row}, ${cell.shape}: ${percent(cell).toFixed(1)} % right, under ${least(cell)} %: ${cell.wrong.join('; ')}`);
}

// The cells as a Markdown table: a row per row, a column per shape, % of letters read right.
export function accuracyTable(cells) {
  const rows = [...new Set(cells.map(({row}) => row))];
  const shapes = [...new Set(cells.map(({shape}) => shape))];
  const cell = (row, shape) => cells.find((found) => found.row === row && found.shape === shape);
  return [`| letters | ${shapes.join(' | ')} |`, `|---|${shapes.map(() => '---').join('|')}|`,
    ...rows.map((row) => `| ${row} | ${shapes.map((shape) => {
      const found = cell(row, shape);
      return found.letters > 0 ? percent(found).toFixed(1) : '·';
    }).join(' | ')} |`)].join('\n');
}
