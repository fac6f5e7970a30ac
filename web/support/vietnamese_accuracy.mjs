// Letters made of real text in the legacy Vietnamese encodings, and in the others the page
// reads, and how often the best reading among all of them (judgeReadings) is the right one.
// A letter is judged as the page judges one: on its titles that hold a byte above 0x7F (no
// other title tells an encoding), joined by line feeds.
import {encode, randomFrom} from './title_corpus.mjs';
import {encodeVietnamese, judgeReadings, readingOf, vietnameseLabels} from './vietnamese_corpus.mjs';

// The shapes of letter measured: `titles` of the row's text among `ascii` English ones; at
// most `letters` of them (letters of one title are each title once, or as many titles spread
// evenly over the texts); `least`: the share, in
// %, that must be read right.
export const vietnameseShapes = [
  {name: '1 title', titles: 1, ascii: 0, letters: Infinity, least: 97},
  {name: '3 titles', titles: 3, ascii: 0, letters: 300, least: 99.5},
  {name: '1500 ASCII + 1', titles: 1, ascii: 1500, letters: Infinity, least: 98},
];

// What song lists add to a third of the titles.
const decorations = {
  common: [' (Live)', ' [MV]', ' (Remix)', ' - Karaoke', ' (Acoustic)', ' 2024', ' (TV Size)'],
  vi: [' (Nhạc Sống)', ' - Tone Nữ', ' (Song Ca)'],
  latin: [' (En Vivo)', ' (Versión Acústica)', ' (Édition spéciale)'],
  'zh-Hans': ['（伴奏）', '（DJ版）'], 'zh-Hant': ['（伴唱）', '【KTV】'], ja: ['（ＴＶサイズ）', '【カラオケ】'],
  'ja-halfwidth': [' (ｶﾗｵｹ)'], ko: [' (Inst.)', ' [MR]'], en: [],
};

const encodeIn = (text, encoding) =>
  (vietnameseLabels.includes(encoding) ? encodeVietnamese(text, encoding) : encode(text, encoding));

const hasHighByte = (bytes) => bytes.some((byte) => byte > 0x7f);

// The letters of a row ({texts, group, encoding}) and shape, made from `seed`: each
// {titles, bytes}, the titles that hold a byte above 0x7F in the encoding (the others, read
// alike by every encoding the page weighs, are left out of both).
export function* lettersOf(row, shape, english, seed) {
  const random = randomFrom(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const decorated = (text, group) => {
    if (random() >= 1 / 3) return text;
    const choices = [...decorations.common, ...(decorations[group] ?? [])];
    return text + choices[Math.floor(random() * choices.length)];
  };
  const count = Math.min(shape.letters, shape.titles === 1 ? row.texts.length : Infinity);
  for (let letter = 0; letter < count; letter += 1) {
    const titles = [];
    const bytes = [];
    for (let made = 0, tries = 0; made < shape.titles && tries < 50; tries += 1) {
      // A letter of one title takes titles spread evenly over the row's (sorted) texts.
      const title = decorated(shape.titles === 1 ? row.texts[Math.floor((letter * row.texts.length) / count)]
        : pick(row.texts), row.group);
      const encoded = encodeIn(title, row.encoding);
      if (!encoded) {
        if (shape.titles === 1) break;
        continue;
      }
      titles.push(title);
      bytes.push(encoded);
      made += 1;
    }
    if (titles.length < shape.titles) continue;
    // The English titles hold no byte above 0x7F: they make the letter longer and are read
    // alike by every encoding, but are drawn all the same, so that the random numbers drawn
    // after them are a letter of that shape's own.
    for (let song = 0; song < shape.ascii; song += 1) decorated(pick(english), 'en');
    const telling = bytes.map((each, at) => [titles[at], each]).filter(([, each]) => hasHighByte(each));
    if (telling.length === 0) continue;
    yield {titles: telling.map(([title]) => title), bytes: telling.map(([, each]) => each)};
  }
}

// The titles of a letter joined by line feeds, as the page's sample is.
export function joinedBytes(bytes) {
  const size = bytes.reduce((sum, each) => sum + each.length + 1, 0);
  const joined = new Uint8Array(size);
  let at = 0;
  for (const each of bytes) {
    joined.set(each, at);
    at += each.length;
    joined[at] = 0x0a;
    at += 1;
  }
  return joined;
}

// Whether `label` reads every title of `letter` as written (an encoding that reads the same
// text is as right as the one that wrote it).
export const readsRight = (letter, label) =>
  letter.bytes.every((bytes, at) => readingOf(bytes, label) === letter.titles[at].normalize('NFC'));

const seedOf = (text) => [...text].reduce((seed, character) => Math.imul(seed, 31) + character.charCodeAt(0), 7);

// For each row and shape: {row, shape, letters, right, wrong: [examples], chosen: {label: n}}.
export function measureVietnamese(rows, english, {shapes = vietnameseShapes, labels, examples = 5} = {}) {
  const cells = [];
  for (const row of rows) {
    for (const shape of shapes) {
      const cell = {row: row.name, shape: shape.name, letters: 0, right: 0, wrong: [], chosen: {}};
      for (const letter of lettersOf(row, shape, english, seedOf(`${row.name} ${shape.name}`))) {
        const {label} = judgeReadings(joinedBytes(letter.bytes), labels);
        cell.letters += 1;
        cell.chosen[label] = (cell.chosen[label] ?? 0) + 1;
        if (readsRight(letter, label)) {
          cell.right += 1;
        } else if (cell.wrong.length < examples) {
          const read = letter.bytes.map((bytes) => readingOf(bytes, label));
          cell.wrong.push(`${letter.titles.join(' | ')} -> ${label}: ${read.join(' | ')}`);
        }
      }
      cells.push(cell);
    }
  }
  return cells;
}

export const percent = ({right, letters}) => (letters ? (100 * right) / letters : NaN);

// The cells as a Markdown table: a row per row, a column per shape, % of letters read right.
export function vietnameseTable(cells, shapes = vietnameseShapes) {
  const rows = [...new Set(cells.map(({row}) => row))];
  const cell = (row, shape) => cells.find((found) => found.row === row && found.shape === shape.name);
  return [`| letters | ${shapes.map(({name}) => name).join(' | ')} |`, `|---|${shapes.map(() => '---').join('|')}|`,
    ...rows.map((row) => `| ${row} | ${shapes.map((shape) => {
      const found = cell(row, shape);
      return found.letters ? `${percent(found).toFixed(1)} (${found.letters})` : '·';
    }).join(' | ')} |`)].join('\n');
}
