// The reading of a Japanese title's start, in hiragana, as a printed songbook files and orders
// it (北国の春 under か, as きたぐにのはる): the longest word of the table that the title starts
// with, then the next, kana as themselves, and each kanji that no word covers by its own
// reading where it stands (kana_reading.js). The table (data/japanese_readings.js) is decoded
// on the first reading asked for, when a songbook is made, not when the page loads.
import {inflateSync} from 'fflate';
import {packedReadings} from '../data/japanese_readings.js';
import {alone, kanaText, places, titleReader} from './kana_reading.js';
import {finished} from './steps.js';

export {kanaRow} from './kana_reading.js';

// The table as the reader wants it, from the module's text (make_japanese_readings.mjs writes
// it, deflated and in base64): four lines, each kanji, its own reading, and a mark and a reading
// for each place that reads it otherwise; the old forms of kanji, each followed by its form of
// today; the words in code order, each as how many characters it shares with the one before
// and the rest; their readings, each ended by a blank, or by '!' when cut short.
const placeMarks = '{|}';
function* unpackingSteps() {
  const packed = atob(packedReadings);
  const bytes = new Uint8Array(packed.length);
  for (let at = 0; at < packed.length; at += 1) bytes[at] = packed.charCodeAt(at);
  yield;
  const inflated = inflateSync(bytes);
  yield;
  return new TextDecoder().decode(inflated);
}
export const unpackedReadings = () => finished(unpackingSteps());
// How many kanji or words are decoded between two looks at the clock.
const decodingStep = 512;

// The table decoded a part at a time: a generator that yields every decodingStep kanji or words
// and returns the table.
export function* decodingSteps() {
  const [characterReadings, oldForms, wordKeys, wordReadings] = (yield* unpackingSteps()).split('\n');
  yield;
  const characters = new Map();
  for (let at = 0; at < characterReadings.length;) {
    if (characters.size % decodingStep === decodingStep - 1) yield;
    const size = characterReadings.codePointAt(at) > 0xffff ? 2 : 1;
    const character = characterReadings.slice(at, at + size);
    at += size;
    const byPlace = new Array(places);
    let place = alone;
    let start = at;
    for (; ; at += 1) {
      const code = characterReadings.charCodeAt(at);
      if (code < 0x80 && placeMarks.indexOf(characterReadings[at]) < 0) continue;
      byPlace[place] = kanaText(characterReadings.slice(start, at));
      if (!(code < 0x80)) break; // the next kanji, or the end
      place = placeMarks.indexOf(characterReadings[at]);
      start = at + 1;
    }
    for (let other = 0; other < places; other += 1) byPlace[other] ??= byPlace[alone];
    characters.set(character, byPlace);
  }
  const words = new Map();
  const stops = new Set();
  const longest = new Map();
  let key = '';
  let readingAt = 0;
  for (let at = 0; at < wordKeys.length;) {
    if (words.size % decodingStep === decodingStep - 1) yield;
    const shared = wordKeys.charCodeAt(at) - 0x30;
    let end = at + 1;
    while (end < wordKeys.length && wordKeys.charCodeAt(end) >= 0x80) end += 1;
    key = key.slice(0, shared) + wordKeys.slice(at + 1, end);
    at = end;
    let readingEnd = readingAt;
    while (wordReadings[readingEnd] !== ' ' && wordReadings[readingEnd] !== '!') readingEnd += 1;
    words.set(key, kanaText(wordReadings.slice(readingAt, readingEnd)));
    if (wordReadings[readingEnd] === '!') stops.add(key);
    readingAt = readingEnd + 1;
    const first = key.codePointAt(0);
    if ((longest.get(first) ?? 0) < key.length) longest.set(first, key.length);
  }
  const folds = new Map();
  const pairs = [...oldForms];
  for (let at = 0; at + 1 < pairs.length; at += 2) folds.set(pairs[at], pairs[at + 1]);
  return {words, stops, longest, characters, oldForms: folds};
}

export const decodedReadings = () => finished(decodingSteps());

let reader = null;
// The one decoding of the table for the page, once begun: a songbook made in slices that is
// given up (the browser's print makes it at once) leaves it where it stood, not to begin again.
let decoding = null;

// Decodes the table, unless it is decoded already, a part at a time (a generator that yields
// between parts): what a songbook made in slices does before it reads its first title.
export function* readingsDecodedSteps() {
  decoding ??= decodingSteps();
  while (reader === null) {
    const {done, value} = decoding.next();
    if (done) reader = titleReader(value);
    else yield;
  }
}

// The reading of `title`'s start in hiragana, long enough to order titles by (about
// `readingLength` kana, the last word read whole): '' when it starts with nothing that can be
// read (Latin letters, digits).
export function titleReading(title) {
  if (reader === null) finished(readingsDecodedSteps());
  return reader(title);
}
