// Real Vietnamese titles (vietnamese_titles.json, which tools/make_vietnamese_titles.py froze
// from Debian's gettext catalogues) in the legacy Vietnamese encodings, and the judging of a
// letter's readings among those encodings and the others the page reads, for the tests and
// the measurement of how often the right one wins.
import {readFileSync} from 'node:fs';

import {readingScore} from '../src/text/reading_score.js';
import {vniLetters, windows1252Punctuation} from '../src/data/vietnamese_tables.js';
import {VietnameseDecoder} from '../src/text/vietnamese_encodings.js';
import {vietnameseScore} from '../src/text/vietnamese_reading.js';

// {vi: {tuning, heldOut}, latin: {tuning, heldOut}, sources, parts}.
export const vietnameseTitles = () =>
  JSON.parse(readFileSync(new URL('./vietnamese_titles.json', import.meta.url), 'utf8'));

const toneMarks = new Set(['\u0300', '\u0301', '\u0303', '\u0309', '\u0323']);

// Each character of a table of one character a byte, mapped to its byte (the first, when two
// bytes make the same character).
function inverse(text) {
  const bytes = new Map();
  for (let byte = 0; byte < text.length; byte += 1) if (!bytes.has(text[byte])) bytes.set(text[byte], [byte]);
  return bytes;
}

// Every byte as a decoder reads it alone.
const alone = (label) => {
  const decoder = new VietnameseDecoder(label);
  return Array.from({length: 256}, (_, byte) => decoder.decode(Uint8Array.of(byte))).join('');
};

const encoders = new Map();

// The bytes of each character that `label` can write: a character its table holds as it is,
// else a letter it holds followed by the tone mark (Windows-1258 and TCVN write a tone so
// where the letter with it has no byte of its own, as Windows' and glibc's converters do).
function encoderOf(label) {
  if (encoders.has(label)) return encoders.get(label);
  let map;
  if (label === 'vni') {
    map = inverse(`${Array.from({length: 128}, (_, byte) => String.fromCharCode(byte)).join('')}${windows1252Punctuation}`);
    for (let byte = 0xa0; byte < 0x100; byte += 1) map.set(String.fromCharCode(byte), [byte]);
    const used = new Set();
    const letters = vniLetters.split(' ').map(([letter, ...bytes]) => [letter, bytes.map((byte) => byte.charCodeAt(0))]);
    for (const [, bytes] of letters) for (const byte of bytes) if (byte >= 0x80) used.add(byte);
    // A byte that VNI gives to its letters writes no Latin-1 character.
    for (const [character, bytes] of map) if (used.has(bytes[0])) map.delete(character);
    for (const [letter, bytes] of letters) map.set(letter, bytes);
  } else {
    const table = alone(label);
    map = inverse(table);
    // Bytes that decode as C1 controls stand for no character (Windows-1258's undefined ones).
    for (let byte = 0x80; byte < 0xa0; byte += 1) if (table.charCodeAt(byte) === byte) map.delete(table[byte]);
  }
  encoders.set(label, map);
  return map;
}

// The bytes of `text` in `label`, one of the Vietnamese encodings, or null when it cannot
// write all of it.
export function encodeVietnamese(text, label) {
  const map = encoderOf(label);
  const bytes = [];
  for (const character of text.normalize('NFC')) {
    let sequence = map.get(character);
    if (!sequence && label !== 'vni') {
      const parts = [...character.normalize('NFD')];
      const tone = parts.find((part) => toneMarks.has(part));
      const base = tone && parts.filter((part) => part !== tone).join('').normalize('NFC');
      if (base && map.has(base) && map.has(tone)) sequence = [...map.get(base), ...map.get(tone)];
    }
    if (!sequence) return null;
    bytes.push(...sequence);
  }
  return Uint8Array.from(bytes);
}

// Windows-1252 as the browsers read it: node reads its bytes 0x80 to 0x9F as C1 controls.
const windows1252 = new TextDecoder('windows-1252');
const c1 = /[\x80-\x9f]/g;
const punctuation = (character) => windows1252Punctuation[character.charCodeAt(0) - 0x80];
export const browserWindows1252 = (bytes) => windows1252.decode(bytes).replace(c1, punctuation);

// The readings judged: the page's legacy encodings, scored by readingScore, and the Vietnamese
// ones, by vietnameseScore; a tie goes to the earlier.
export const legacyLabels = ['shift_jis', 'euc-jp', 'big5', 'gb18030', 'euc-kr', 'windows-1252'];
export const vietnameseLabels = ['windows-1258', 'tcvn', 'viscii', 'vni'];

const cjkDecoders = new Map(legacyLabels.slice(0, 5).map((label) => [label, new TextDecoder(label)]));
const vietnameseDecoders = new Map(vietnameseLabels.map((label) => [label, new VietnameseDecoder(label)]));

// The reading of `bytes` in `label`, as a browser reads it.
export function readingOf(bytes, label) {
  if (label === 'windows-1252') return browserWindows1252(bytes);
  if (vietnameseDecoders.has(label)) return vietnameseDecoders.get(label).decode(bytes);
  return (cjkDecoders.get(label) ?? new TextDecoder(label)).decode(bytes);
}

const highBytesOf = (bytes) => bytes.reduce((high, byte) => high + (byte >> 7), 0);

// The best of `labels`' readings of `bytes` (titles joined by line feeds, with a byte above
// 0x7F): its label, and each label's score.
export function judgeReadings(bytes, labels = [...legacyLabels, ...vietnameseLabels]) {
  const high = highBytesOf(bytes);
  const scores = {};
  let best = null;
  for (const label of labels) {
    const text = readingOf(bytes, label);
    scores[label] = vietnameseDecoders.has(label) ? vietnameseScore(text, high, bytes.length)
      : readingScore(text, label, high, bytes.length);
    if (best === null || scores[label] > scores[best]) best = label;
  }
  return {label: best, scores};
}
