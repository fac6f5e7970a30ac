// vietnameseScore: a reading judged as Vietnamese text, on the scale of readingScore, so that
// the best reading of a letter among the Vietnamese encodings and the others is the right
// one; measured on real text held apart from what its counts and constants come from.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {vietnameseScore, vietnameseScoreBounds} from '../src/text/vietnamese_reading.js';
import {encode, languages, randomFrom} from '../support/title_corpus.mjs';
import {measureVietnamese, percent, vietnameseShapes} from '../support/vietnamese_accuracy.mjs';
import {encodeVietnamese, judgeReadings, readingOf, vietnameseLabels, vietnameseTitles}
  from '../support/vietnamese_corpus.mjs';
import {vietnameseLetters} from '../tools/make_vietnamese_tables.mjs';
import {vietnameseFrequenciesModule} from '../tools/make_vietnamese_frequencies.mjs';
import {realTitles} from '../support/real_titles.mjs';

test('the frequency table is what its generator counts in the tuning text', () => {
  const corpus = readFileSync(new URL('../support/vietnamese_titles.json', import.meta.url), 'utf8');
  const written = readFileSync(new URL('../src/data/vietnamese_frequencies.js', import.meta.url), 'utf8');
  assert.equal(vietnameseFrequenciesModule(corpus), written);
});

// The letters measured are written as the converters people used write them: the Vietnamese
// letters in Windows-1258 as glibc's iconv writes them (a letter and its tone mark where the
// letter with the tone has no byte), in TCVN 5712 and VISCII one byte each.
test('the measured letters are written as iconv writes them', () => {
  for (const [label, iconvName] of [['windows-1258', 'CP1258'], ['tcvn', 'TCVN5712-1'], ['viscii', 'VISCII']]) {
    for (const letter of vietnameseLetters) {
      const run = spawnSync('iconv', ['-f', 'UTF-8', '-t', iconvName], {input: Buffer.from(letter)});
      assert.deepEqual(encodeVietnamese(letter, label), new Uint8Array(run.stdout), `${letter} in ${label}`);
    }
  }
  assert.equal(encodeVietnamese('Diễm Xưa', 'vni').reduce((text, byte) => text + String.fromCharCode(byte), ''),
    'Die\xe3m X\xf6a');
  assert.equal(encodeVietnamese('ñ', 'vni'), null); // its byte is VNI's đ
});

test('the score stays within its bounds, whatever the bytes', () => {
  const random = randomFrom(26);
  for (const label of vietnameseLabels) {
    for (let run = 0; run < 300; run += 1) {
      const bytes = Uint8Array.from({length: 1 + Math.floor(random() * 60)}, () => Math.floor(random() * 256));
      if (!bytes.some((byte) => byte > 0x7f)) continue;
      const high = bytes.reduce((sum, byte) => sum + (byte >> 7), 0);
      const score = vietnameseScore(readingOf(bytes, label), high, bytes.length);
      assert.ok(score >= vietnameseScoreBounds[0] && score <= vietnameseScoreBounds[1], `${label}: ${score}`);
    }
  }
  const impossible = '\ufffd'.repeat(20);
  assert.ok(vietnameseScore(impossible, 20, 20) >= vietnameseScoreBounds[0]);
});

// Each rule of the syllable, by a word that keeps it and one that breaks it, both read from one
// byte above 0x7F: the one that breaks it scores lower.
test('a reading is judged by the syllables Vietnamese writes', () => {
  const cases = [
    ['tiết', 'tiềt', 'a final t takes the acute or the dot below'],
    ['Diễm', 'Dieóm', 'no rhyme "ieo"'],
    ['người', 'ngướì', 'one tone a syllable'],
    ['Diễm', 'DiƠm', 'a capital only first or throughout'],
    ['DIỄM', 'DIễM', 'a capital only first or throughout'],
    ['bá', 'b\u0301a', 'a tone on a vowel'],
    ['ChưaBiết', 'chưabiết', 'syllables run together, told apart by their capitals'],
    ['xin chào', 'xin chàoç', 'ç is no Vietnamese letter'],
    ['Hà Nội', 'Hà N©i', 'a sign inside a word'],
  ];
  const score = (text) => vietnameseScore(text, 1, text.length);
  for (const [kept, broken, rule] of cases) assert.ok(score(kept) > score(broken), `${kept} / ${broken}: ${rule}`);
});

const joined = (bytes) => Uint8Array.from(bytes.flatMap((title) => [...title, 0x0a]));
const vietnamese = languages.find(({name}) => name === 'Vietnamese').titles;
const spanish = languages.find(({name}) => name === 'Spanish').titles;

test('made-up Vietnamese song titles, three to a letter, are read in the encoding they were written in', () => {
  for (const label of vietnameseLabels) {
    for (let first = 0; first < vietnamese.length; first += 1) {
      const titles = [0, 1, 2].map((at) => vietnamese[(first + at) % vietnamese.length]);
      const bytes = titles.map((title) => encodeVietnamese(title, label));
      const judged = judgeReadings(joined(bytes)).label;
      assert.deepEqual(bytes.map((title) => readingOf(title, judged)), titles, `${label} read as ${judged}`);
    }
  }
});

test('Spanish song titles in Windows-1252 are read in none of the Vietnamese encodings', () => {
  for (const title of spanish) {
    const bytes = encode(title, 'windows-1252');
    if (!bytes.some((byte) => byte > 0x7f)) continue;
    const judged = judgeReadings(joined([bytes])).label;
    assert.ok(!vietnameseLabels.includes(judged) || readingOf(bytes, judged) === title, `${title} read as ${judged}`);
  }
});

// The held-out part of the corpus (the desktop libraries' labels, which nothing is counted or
// chosen on). A letter of one title can hold too little to tell VISCII from Windows-1258 or
// TCVN ("Mở rộng" in VISCII is "Mã ràng" in TCVN, both Vietnamese), or from a Big5 reading
// that takes the letter after it ("Chuẩn" as "Chu好"): about one VISCII title in 40 alone.
test('held-out Vietnamese text is read right in each encoding, and Windows-1252 text stays Windows-1252', () => {
  const corpus = vietnameseTitles();
  const rows = [...vietnameseLabels.map((encoding) => ({name: encoding, group: 'vi', encoding, texts: corpus.vi.heldOut})),
    {name: 'windows-1252', group: 'latin', encoding: 'windows-1252', texts: corpus.latin.heldOut}];
  const least = {'1 title': 97, '3 titles': 99.5, '1500 ASCII + 1': 97};
  const cells = measureVietnamese(rows, realTitles().en, {examples: 3});
  const short = cells.filter((cell) => percent(cell) < least[cell.shape])
    .map((cell) => `${cell.row}, ${cell.shape}: ${percent(cell).toFixed(1)} %: ${cell.wrong.join('; ')}`);
  assert.deepEqual(short, []);
  assert.equal(cells.length, rows.length * vietnameseShapes.length);
});
