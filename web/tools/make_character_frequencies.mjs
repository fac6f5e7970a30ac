// Writes src/data/character_frequencies.js: how often each character is written, in bits (-log2
// of its share of the script's characters), for the page's judging of title encodings:
//
//   node tools/make_character_frequencies.mjs > src/data/character_frequencies.js
//
// (UNICODE_DATA names another folder than /usr/share/unicode.) The lists come from:
//
//   hanzi     Unicode's Unihan database, as Debian's unicode-data package installs it:
//             kHanyuPinlu, the counts of the Xiandai Hanyu Pinlu Cidian (a corpus of 1.8 million
//             characters of modern Chinese), which lists a simplified and a traditional form
//             under the same count, so one list serves both scripts; and kFrequency, five classes
//             by frequency (see hanziBits).
//   kanji     Unihan's kJoyoKanji (the Joyo list) and kJinmeiyoKanji (the kanji allowed in names
//             besides them): lists, not counts.
//   japanese  the kana and kanji of the Japanese gettext catalogues of Debian's programs,
//             counted once by count_message_characters.py into message_character_counts.tsv;
//             half-width katakana by the counts of the katakana they stand for, among katakana
//             alone (a text written in them is written in nothing else).
//   hangul    the Hangul syllables of the Korean catalogues, counted in the same file.
//
// The table's test makes it again from the same files and compares, so that it cannot drift
// from them or be edited by hand.
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {missingUnicodeData, unicodeDataFile} from '../support/unicode_data.mjs';

export const unihanFiles = ['Unihan_Readings.txt', 'Unihan_DictionaryLikeData.txt', 'Unihan_Variants.txt',
  'Unihan_OtherMappings.txt'];
export const messageCountsFile = new URL('message_character_counts.tsv', import.meta.url);

// Characters rarer than this many bits are left to the encodings' own levels.
const rarest = 17;

const byCodePoint = (a, b) => a.codePointAt(0) - b.codePointAt(0);

// Each character's value of `field` in the text of a Unihan file, in the file's order.
function unihanValues(text, field) {
  const values = new Map();
  for (const line of text.split('\n')) {
    const fields = line.split('\t');
    if (fields.length === 3 && fields[0].startsWith('U+') && fields[1] === field) {
      values.set(String.fromCodePoint(parseInt(fields[0].slice(2), 16)), fields[2]);
    }
  }
  return values;
}

// The characters of `costs` (character to bits), grouped by their cost in whole bits, the
// cheapest first: {bits: characters}.
function byBits(costs) {
  const tiers = new Map();
  const sorted = [...costs].sort(([a, aCost], [b, bCost]) => aCost - bCost || byCodePoint(a, b));
  for (const [character, cost] of sorted) {
    const bits = Math.round(cost);
    if (bits > rarest) continue;
    if (!tiers.has(bits)) tiers.set(bits, []);
    tiers.get(bits).push(character);
  }
  return new Map([...tiers].sort(([a], [b]) => a - b).map(([bits, characters]) => [bits, characters.join('')]));
}

const total = (counts) => [...counts.values()].reduce((sum, count) => sum + count, 0);

// The characters of `counts` by their cost: -log2 of their share of all the characters counted.
function byCost(counts) {
  const all = total(counts);
  return byBits(new Map([...counts].map(([character, count]) => [character, -Math.log2(count / all)])));
}

// Each hanzi's cost: the cheaper of its count's and its kFrequency class's. kFrequency (Unihan:
// five classes, from the most frequent, measured on Usenet postings in Big5 and GB2312) holds
// many characters of names that the counts, taken from prose, hold as rare. A class costs as its
// characters' share of the counts, spread evenly over them.
function hanziBits(readings, dictionaryLikeData, variantsText) {
  const counts = new Map();
  for (const [character, value] of unihanValues(readings, 'kHanyuPinlu')) {
    const readingCounts = [...value.matchAll(/\((\d+)\)/g)].map((found) => Number(found[1]));
    counts.set(character, readingCounts.reduce((sum, count) => sum + count, 0));
  }
  const all = total(counts);
  const bits = new Map([...counts].map(([character, count]) => [character, -Math.log2(count / all)]));
  const classes = new Map();
  for (const [character, value] of unihanValues(dictionaryLikeData, 'kFrequency')) {
    if (!classes.has(value)) classes.set(value, []);
    classes.get(value).push(character);
  }
  const counted = (members) => members.reduce((sum, character) => sum + (counts.get(character) ?? 0), 0);
  const countedInClasses = [...classes.values()].reduce((sum, members) => sum + counted(members), 0);
  const cheaper = (character, cost) => bits.set(character, Math.min(bits.get(character) ?? Infinity, cost));
  for (const members of classes.values()) {
    const classBits = Math.log2(members.length / (counted(members) / countedInClasses));
    for (const character of members) cheaper(character, classBits);
  }
  // A traditional character is written as often as its simplified form, and the other way round
  // (Unihan's kSimplifiedVariant and kTraditionalVariant), where the lists above hold only one of
  // the two. In the file's order, the simplified variants first: a cost carried once may be
  // carried on.
  for (const field of ['kSimplifiedVariant', 'kTraditionalVariant']) {
    for (const [character, variants] of unihanValues(variantsText, field)) {
      for (const variant of variants.split(' ')) {
        const other = String.fromCodePoint(parseInt(variant.slice(2), 16));
        if (other !== character && bits.has(other)) cheaper(character, bits.get(other));
      }
    }
  }
  return bits;
}

// Half-width katakana, counted as the katakana they write: a voiced one as its base and the
// sound mark.
function halfWidthCounts(japanese) {
  const halfWidth = new Map();
  for (let code = 0xff66; code < 0xff9e; code += 1) {
    halfWidth.set(String.fromCharCode(code).normalize('NFKC'), String.fromCharCode(code));
  }
  const marks = new Map([['\u3099', '\uff9e'], ['\u309a', '\uff9f']]);
  const counts = new Map();
  const add = (character, count) => counts.set(character, (counts.get(character) ?? 0) + count);
  for (const [character, count] of japanese) {
    if (character < '\u30a1' || character > '\u30fc') continue;
    const [base, ...rest] = character.normalize('NFD');
    if (halfWidth.has(base)) add(halfWidth.get(base), count);
    for (const mark of rest) if (marks.has(mark)) add(marks.get(mark), count);
  }
  return counts;
}

// The counts of message_character_counts.tsv, by locale, and what they were counted in.
export function messageCounts(text) {
  const counts = new Map([['ja', new Map()], ['ko', new Map()]]);
  const packages = new Set();
  let system = 'an unnamed system';
  text.split('\n').forEach((line, at) => {
    const [kind, ...fields] = line.split('\t');
    if (kind === 'system') [system] = fields;
    if (kind === 'catalogue') packages.add(fields[1]);
    if (kind !== 'count') return;
    const [locale, character, count] = fields;
    if (!counts.has(locale) || [...character].length !== 1 || !/^[1-9][0-9]*$/.test(count)) {
      throw new Error(`message_character_counts.tsv line ${at + 1} is not a count of a Japanese or Korean character`);
    }
    counts.get(locale).set(character, Number(count));
  });
  for (const [locale, counted] of counts) {
    if (counted.size === 0) throw new Error(`message_character_counts.tsv counts no character of locale ${locale}`);
  }
  return {counts, packages: packages.size, system};
}

const unicodeVersion = (text) => /^# Unicode version: (.*)$/m.exec(text)?.[1] ?? 'unknown';

const jsTiers = (tiers) => `{\n${[...tiers].map(([bits, characters]) => `  ${bits}: '${characters}',`).join('\n')}\n}`;

// The module's text from the texts of the Unihan files (in the order of unihanFiles) and of
// message_character_counts.tsv.
export function characterFrequenciesModule([readings, dictionaryLikeData, variants, otherMappings], countsText) {
  const versions = [...new Set([readings, dictionaryLikeData, variants, otherMappings].map(unicodeVersion))];
  const messages = messageCounts(countsText);
  const japaneseCounts = messages.counts.get('ja');
  const hanzi = byBits(hanziBits(readings, dictionaryLikeData, variants));
  const japanese = byCost(japaneseCounts);
  const halfWidth = byCost(halfWidthCounts(japaneseCounts));
  const hangul = byCost(messages.counts.get('ko'));
  const kanji = (field) => [...unihanValues(otherMappings, field).keys()].sort(byCodePoint).join('');
  return `// Generated by web/tools/make_character_frequencies.mjs from Unihan (Unicode ${versions.join(', ')}) and
// web/tools/message_character_counts.tsv (counted in the Japanese and Korean messages of ${messages.packages}
// packages of ${messages.system}, whose versions it lists): do not edit.
//
// Each list maps a cost in bits, -log2 of a character's share of its script's text, to the
// characters of that cost; the generator says where each list comes from.

// Hanzi of modern Chinese, simplified and traditional forms alike, by their counts in a corpus.
export const hanziBits = ${jsTiers(hanzi)};

// Kana and kanji, by their counts in Japanese program messages.
export const japaneseBits = ${jsTiers(japanese)};

// Half-width katakana, by the counts of the katakana they write, among katakana.
export const halfWidthBits = ${jsTiers(halfWidth)};

// Hangul syllables, by their counts in Korean program messages.
export const hangulBits = ${jsTiers(hangul)};

// The kanji of everyday Japanese (the Joyo list) and those allowed in names besides them.
export const joyoKanji = '${kanji('kJoyoKanji')}';
export const jinmeiyoKanji = '${kanji('kJinmeiyoKanji')}';
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const unihan = unihanFiles.map((file) => {
    const text = unicodeDataFile(file);
    if (text === null) throw new Error(missingUnicodeData(file));
    return text;
  });
  process.stdout.write(characterFrequenciesModule(unihan, readFileSync(messageCountsFile, 'utf8')));
}
