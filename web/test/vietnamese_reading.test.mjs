// vietnameseScore: a reading judged as Vietnamese text, on the scale of readingScore, so that
// the best reading of a letter among the Vietnamese encodings and the others is the right
// one; measured on real text held apart from what its counts and constants come from.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {decodeTitles, detectEncoding} from '../src/text/title_encodings.js';
import {decoderFor} from '../src/text/vietnamese_encodings.js';
import {vietnameseScore, vietnameseScoreBounds} from '../src/text/vietnamese_reading.js';
import {encode, encodeVietnamese, languages, lay, randomFrom} from '../support/title_corpus.mjs';
import {vietnameseLetters} from '../tools/make_vietnamese_tables.mjs';
import {vietnameseFrequenciesModule} from '../tools/make_vietnamese_frequencies.mjs';

const vietnameseLabels = ['windows-1258', 'tcvn', 'viscii', 'vni'];
const readingOf = (bytes, label) => decoderFor(label).decode(bytes);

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
    // The tone on the vowel that takes it: one with a mark of its own, the last before a final
    // consonant, the first of two in an open rhyme (either for oa, oe, uy), the middle of three.
    ['người', 'ngưòi', 'the tone on ơ, not i'],
    ['cứu', 'cưú', 'the tone on ư, not u (3월 in VISCII reads 3Ưù)'],
    ['toán', 'tóan', 'before a final consonant, on the last vowel'],
    ['mùa', 'muà', 'in an open rhyme of two vowels, on the first'],
    ['ngoài', 'ngòai', 'in an open rhyme of three vowels, on the middle one'],
    ['khuỷu', 'khủyu', 'in an open rhyme of three vowels, on the middle one'],
  ];
  const score = (text) => vietnameseScore(text, 1, text.length);
  for (const [kept, broken, rule] of cases) assert.ok(score(kept) > score(broken), `${kept} / ${broken}: ${rule}`);
});

const vietnamese = languages.find(({name}) => name === 'Vietnamese').titles;
const spanish = languages.find(({name}) => name === 'Spanish').titles;

// A letter of `titles` (bytes) read as the page reads it with 'auto'.
function readAuto(titles) {
  const {catalogue, songs} = lay(titles);
  const encoding = detectEncoding(catalogue, songs);
  return {encoding, titles: decodeTitles(catalogue, songs, encoding)};
}

test('made-up Vietnamese song titles, three to a letter, are read in the encoding they were written in', () => {
  for (const label of vietnameseLabels) {
    for (let first = 0; first < vietnamese.length; first += 1) {
      const titles = [0, 1, 2].map((at) => vietnamese[(first + at) % vietnamese.length]);
      const read = readAuto(titles.map((title) => encodeVietnamese(title, label)));
      assert.deepEqual(read.titles, titles, `${label} read as ${read.encoding}`);
    }
  }
});

test('Spanish song titles in Windows-1252 are read in none of the Vietnamese encodings', () => {
  for (const title of spanish) {
    const bytes = encode(title, 'windows-1252');
    if (!bytes.some((byte) => byte > 0x7f)) continue;
    const read = readAuto([bytes]);
    assert.ok(!vietnameseLabels.includes(read.encoding) || read.titles[0] === title, `${title} read as ${read.encoding}`);
  }
});
