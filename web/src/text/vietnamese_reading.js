// How well one reading of a letter's bytes reads as Vietnamese text: what its characters
// cost a writer of Vietnamese, in bits, against what the bytes cost as noise, as readingScore
// judges the other scripts, so that the scores of the two can be compared. A reading in the
// wrong encoding writes Vietnamese letters where no Vietnamese syllable has them ("Dieóm" for
// "Diễm"), two tones in a syllable, or marks on consonants; each costs it.
import {characterBits, syllableBits} from '../data/vietnamese_frequencies.js';
import {bitsPerAscii, bitsPerByte, bitsPerHighByte, impossible, isAsciiLetter, quarters}
  from './reading_score.js';
import {controlLetter} from './vietnamese_encodings.js';
import {acute, dotBelow, hashOf, hashTable, isCapital, isVowel, onsetLength, smallOf, toneless, toneOf}
  from './vietnamese_syllables.js';

// What a byte costs as noise, what an ASCII character costs in any script, and what a character
// costs that no writer writes (U+FFFD, C1 controls, private use) are readingScore's, so that the
// two scores can be compared. A Latin letter that Vietnamese does not write (ç, ñ, ü), a character of another script,
// a sign that the counts do not hold, a combining mark that no letter took.
const foreignLetter = 14;
const otherScript = 20;
const uncountedSign = 12;
const looseMark = 16;
// A Vietnamese letter that the counts do not hold. A capital costs as its small letter: a
// title written in capitals is written so throughout.
const uncountedLetter = 15;
// A syllable that no Vietnamese writes (no onset and rhyme of the language, two tones, a tone
// other than the acute or the dot below before a final c, ch, p or t, a letter that is no
// Vietnamese one), besides its characters: once, and for each of its letters that is not
// ASCII.
const noSyllable = 6;
const noSyllableLetter = 6;
// A capital inside a syllable of small letters ("DiƠm"), or a small one in a syllable of
// capitals.
const mixedCase = 8;
// What each letter that is not ASCII saves, in bits, in a syllable that Vietnamese writes
// and the counts hold (the letters its place allows are a few of all those counted), more
// in one of the commoner syllables (of 12 bits or less); and what it costs in one that the
// counts do not hold, which a reading in the wrong encoding makes more often than Vietnamese
// writes it.
const inCountedSyllable = 2;
const inCommonSyllable = 4;
const commonBits = 12;
const inUncountedSyllable = 0;
// A word that is syllables run together ("ChưaBiết", "TẬPTIN"), with capitals that tell
// them apart, or without ("tậptin", but also "paramốtre").
const runTogetherMarked = 2;
const runTogether = 8;
// A sign between two letters ("X­a", "Di©m"), as Windows-1252's reading costs it (‹T“c is
// 亀田 in Shift_JIS).
const signInWord = 12;
// The longest Vietnamese syllable ("nghiêng").
const longestSyllable = 7;


// What each BMP character costs, in quarters of a bit, small or capital.
let costs = null;

function costTable() {
  if (costs) return costs;
  costs = new Uint8Array(0x10000).fill(quarters(otherScript));
  const range = (from, to, bits) => costs.fill(quarters(bits), from, to + 1);
  range(0x00a0, 0x00bf, uncountedSign);
  range(0x2000, 0x206f, uncountedSign);
  range(0x00c0, 0x024f, foreignLetter);
  range(0x1e00, 0x1eff, foreignLetter);
  range(0x0300, 0x036f, looseMark);
  for (let code = 0x80; code < 0x2000; code += 1) {
    if (toneless[code] !== 0) costs[code] = quarters(uncountedLetter);
  }
  for (const [bits, characters] of Object.entries(characterBits)) {
    for (const character of characters) {
      const code = character.charCodeAt(0);
      costs[code] = quarters(Number(bits));
      const capital = character.toUpperCase();
      if (capital !== character && capital.length === 1) costs[capital.charCodeAt(0)] = quarters(Number(bits));
    }
  }
  range(0x0080, 0x009f, impossible);
  range(0xe000, 0xf8ff, impossible);
  range(0xfffd, 0xfffd, impossible);
  return costs;
}

// The rhymes Vietnamese writes, without tones: each vowel or vowel pair (a medial o or u
// before some) with the final consonants or glides it takes ('' for none).
const rhymeGrammar = {
  a: ' c ch i m n ng nh o p t u y', ă: 'c m n ng p t', â: 'c m n ng p t u y', e: ' c m n ng o p t',
  ê: ' c ch m n ng nh p t u', i: ' a c ch m n nh p t u', o: ' c i m n ng p t', ô: ' c i m n ng p t',
  ơ: ' i m n p t', u: ' a c i m n ng p t', ư: ' a c i m n ng t u', y: ' ch n nh t u', iê: 'c m n ng p t u',
  yê: 'm n ng t u', uô: 'c i m n ng t', ươ: 'c i m n ng p t u', oa: ' c ch i m n ng nh o p t y',
  oă: 'c m n ng t', oe: ' m n o t', oo: 'c ng', uâ: 'n ng t y', uê: ' ch n nh', uy: ' a ch n nh t u',
  uyê: 'n t', uơ: ' ',
};
const units = (text) => Uint16Array.from(text, (character) => character.charCodeAt(0));
const isRhyme = hashTable(Object.entries(rhymeGrammar).flatMap(([vowels, finals]) =>
  finals.split(' ').map((final) => {
    const rhyme = units(vowels + final);
    return [hashOf(rhyme, 0, rhyme.length), 1];
  })));

// A letter of a word: ASCII, Latin, or a combining mark.
const isWordLetter = (code) => isAsciiLetter(code) || (code >= 0xc0 && code <= 0x24f && code !== 0xd7 && code !== 0xf7) ||
  (code >= 0x300 && code <= 0x36f) || (code >= 0x1e00 && code <= 0x1eff);

// The word being read, a letter a place: small and toneless, small with its tone, its tone,
// and whether a capital.
const longestWord = 64;
const word = new Uint16Array(longestWord);
const wordSmall = new Uint16Array(longestWord);
const wordTone = new Uint8Array(longestWord);
const wordCapital = new Uint8Array(longestWord);
// Whether the word's letters up to each place are whole syllables.
const parsed = new Uint8Array(longestWord + 1);

let counted = null;

// The syllables the counts hold, small, with their tones, by their hash: 3 for the commoner
// ones, 2 for the others, 0 for any other.
function countedSyllables() {
  if (!counted) {
    counted = hashTable(Object.entries(syllableBits).flatMap(([bits, syllables]) => syllables.split(' ').map((syllable) => {
      const units = Uint16Array.from(syllable, (character) => character.charCodeAt(0));
      return [hashOf(units, 0, units.length), Number(bits) <= commonBits ? 3 : 2];
    })));
  }
  return counted;
}

// The vowels that carry a mark of their own (ă, â, ê, ô, ơ, ư): a tone goes on such a vowel.
const markedVowels = new Set(units('ăâêôơư'));
// The open rhymes of two vowels whose tone may go on either: "hòa" and "hoà", "thủy" and "thuỷ".
const eitherPlace = new Set(['oa', 'oe', 'uy'].map((pair) => pair.charCodeAt(0) * 0x10000 + pair.charCodeAt(1)));

// Whether a tone at `toneAt` stands where Vietnamese writes it in the rhyme from `from` to `to`:
// on its vowel with a mark of its own (the last, in ươ), else before a final consonant on the
// last vowel; in an open rhyme of two vowels on the first (mùa, mèo), or either for oa, oe, uy;
// of three, on the middle one (ngoài, khuỷu).
function toneInPlace(from, to, toneAt) {
  let first = -1;
  let last = -1;
  let marked = -1;
  let vowels = 0;
  for (let at = from; at < to; at += 1) {
    if (!isVowel(word[at])) continue;
    if (first < 0) first = at;
    last = at;
    vowels += 1;
    if (markedVowels.has(word[at])) marked = at;
  }
  if (vowels <= 1 || toneAt === marked) return true;
  if (marked >= 0) return false;
  if (!isVowel(word[to - 1])) return toneAt === last;
  if (vowels === 2) return toneAt === first || (toneAt === last && eitherPlace.has(word[first] * 0x10000 + word[last]));
  return toneAt === first + 1;
}

// Whether the letters of the word from `from` to `to` are a syllable that Vietnamese writes:
// an onset and a rhyme of the language, at most one tone, on the vowel that takes it, the
// acute or the dot below before a final c, ch, p or t, and capitals only first or throughout:
// 0 when not, 1 when the counts do not hold it, 2 or 3 when they do.
function syllableAt(from, to) {
  let tones = 0;
  let tone = 0;
  let toneAt = -1;
  let capitals = 0;
  for (let at = from; at < to; at += 1) {
    if (wordTone[at] !== 0) {
      tones += 1;
      tone = wordTone[at];
      toneAt = at;
    }
    capitals += wordCapital[at];
  }
  if (tones > 1) return 0;
  if (capitals > 0 && capitals < to - from && !(capitals === 1 && wordCapital[from])) return 0;
  const onset = onsetLength(word, from, to);
  if (onset === to - from || isRhyme(hashOf(word, from + onset, to)) === 0) return 0;
  if (tones === 1 && !toneInPlace(from + onset, to, toneAt)) return 0;
  const last = word[to - 1];
  const stopped = last === 0x63 || last === 0x70 || last === 0x74 || (last === 0x68 && word[to - 2] === 0x63);
  if (stopped && tone !== acute && tone !== dotBelow) return 0;
  return countedSyllables()(hashOf(wordSmall, from, to)) || 1;
}

// Whether a word of `length` letters (in the buffers above) is syllables run together
// ("ChưaBiết", "TẬPTIN"): each but the first with an onset, and the capitals telling them
// apart, all of them or each syllable's first, or none. Small ones alone might be any
// language's word cut so ("paramốtre"), and cost more.
function runTogetherParses(length, capitals) {
  // "Chưabiết" is capitalised as a title is, "ChưaBiết" each syllable.
  const eachFirst = capitals > 1 && capitals < length;
  parsed.fill(0, 0, length + 1);
  parsed[0] = 1;
  for (let from = 0; from < length; from += 1) {
    if (!parsed[from]) continue;
    if (from > 0 && (isVowel(word[from]) || (eachFirst && !wordCapital[from]))) continue;
    for (let to = from + 1; to <= Math.min(length, from + longestSyllable); to += 1) {
      if (!parsed[to] && syllableAt(from, to) !== 0) parsed[to] = 1;
    }
  }
  return parsed[length] === 1;
}

// What a word of `length` letters (in the buffers above), `nonAscii` of them not ASCII,
// costs beyond its characters, in quarters of a bit (less than nothing where it is a syllable
// that Vietnamese writes, at most what its characters cost: `characters`). A word longer than
// a syllable is syllables run together ("ChưaBiết"), when it can be cut into them.
function wordCost(length, nonAscii, foreign, characters) {
  let kind = 0;
  if (!foreign && length <= longestSyllable) kind = syllableAt(0, length);
  let capitals = 0;
  for (let at = 0; at < Math.min(length, longestWord); at += 1) capitals += wordCapital[at];
  if (!foreign && kind === 0 && length > 1 && runTogetherParses(length, capitals)) {
    return quarters(capitals > 1 ? runTogetherMarked : runTogether);
  }
  if (kind === 0) {
    const mixed = capitals > 0 && capitals < length && !(capitals === 1 && wordCapital[0]);
    return quarters(noSyllable + noSyllableLetter * nonAscii + (mixed ? mixedCase : 0));
  }
  const saved = [0, inUncountedSyllable, inCountedSyllable, inCommonSyllable][kind] * nonAscii;
  return -Math.min(characters, quarters(saved));
}

// Makes the tables now, as the page does when it is first idle, so that reading the first
// catalogue does not wait for them.
export function warmUpVietnamese() {
  costTable();
  countedSyllables();
}

// How well `text`, the reading of a sample in one of the Vietnamese encodings, reads as
// Vietnamese: the bits its characters save against noise, per bit that the sample's
// `highBytes` (bytes above 0x7F, of `bytes` in all) and the ASCII bytes taken into letters
// with marks could save, as readingScore. At most 1; at least vietnameseScoreBounds[0].
export function vietnameseScore(text, highBytes, bytes) {
  const table = costTable();
  const most = quarters(impossible);
  let cost = 0; // in quarters of a bit
  let ascii = 0;
  let length = 0;
  let nonAscii = 0;
  let foreign = false;
  let characters = 0; // what the word's letters cost
  for (let at = 0; at <= text.length; at += 1) {
    const code = at < text.length ? text.charCodeAt(at) : 0x0a;
    if (isWordLetter(code)) {
      const small = code < 0x2000 ? toneless[code] : 0;
      if (small === 0) foreign = true;
      if (length < longestWord) {
        word[length] = small;
        wordSmall[length] = code < 0x2000 ? smallOf[code] : 0;
        wordTone[length] = code < 0x2000 ? toneOf[code] : 0;
        wordCapital[length] = code < 0x2000 ? isCapital[code] : 0;
      }
      length += 1;
      if (code < 0x80) {
        ascii += 1;
        continue;
      }
      nonAscii += 1;
      const quartersOf = table[code] < most ? table[code] : most;
      characters += quartersOf;
      cost += quartersOf;
      continue;
    }
    if (nonAscii > 0) cost += wordCost(length, nonAscii, foreign || length > longestWord, characters);
    length = 0;
    nonAscii = 0;
    foreign = false;
    characters = 0;
    if (code < 0x20 && controlLetter[code]) {
      // A byte that TCVN3 or VISCII reads as a letter, read as a control: no title holds one.
      cost += quarters(impossible);
      continue;
    }
    if (code < 0x80) {
      ascii += 1;
      continue;
    }
    let quartersOf;
    if (code >= 0xd800 && code <= 0xdbff) {
      at += 1;
      quartersOf = quarters(otherScript);
    } else {
      quartersOf = table[code];
      if (isWordLetter(text.charCodeAt(at - 1)) && isWordLetter(text.charCodeAt(at + 1))) quartersOf += quarters(signInWord);
    }
    cost += quartersOf < most ? quartersOf : most;
  }
  const taken = bytes + 1 - highBytes - ascii; // the loop's closing line feed is not one of `bytes`
  return (bitsPerByte * highBytes + bitsPerAscii * taken - cost / 4) / (bitsPerHighByte * highBytes);
}

// The score's bounds, for a sample with a byte above 0x7F: at worst each such byte is two
// characters (a VNI mark after a letter it does not go on is two combining marks), each
// impossible and in a word of its own that is no syllable and mixes capitals and small
// letters.
export const vietnameseScoreBounds = [(bitsPerByte - 2 * (impossible + noSyllableLetter) - noSyllable - mixedCase) /
  bitsPerHighByte, 1];
