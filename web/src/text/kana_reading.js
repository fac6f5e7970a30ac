// Reads a Japanese title's start in hiragana over a table of word and kanji readings (the
// table's module and its decoding are in japanese_readings.js; make_japanese_readings.mjs
// builds the table with this same reader, so that it holds only the words it misreads).

// How many kana of a title are read: the first give its row, the others its place in the row.
export const readingLength = 8;

// Kana in the table's readings are stored one ASCII character each, so that a reading takes a
// byte a kana in the page: the hiragana ぁ to ゖ from '#' to 'z' (skipping the quote and the
// backslash), and the long vowel mark as '~'.
const decodedKana = new Array(0x80);
for (let code = 0x23, kana = 0x3041; code <= 0x7a; code += 1) {
  if (code !== 0x27 && code !== 0x5c) decodedKana[code] = String.fromCharCode(kana++);
}
decodedKana[0x7e] = 'ー';
export const kanaText = (encoded) => {
  let text = '';
  for (let at = 0; at < encoded.length; at += 1) text += decodedKana[encoded.charCodeAt(at)];
  return text;
};

// Where a kanji that no word covers stands, which picks its reading: 安 reads あん at the head of
// 安心, やす before the okurigana of 安い; 心 reads しん after a kanji, こころ alone.
export const headOfCompound = 0;
export const beforeOkurigana = 1;
export const afterKanji = 2;
export const alone = 3;
export const places = 4;

// The hiragana after a noun that are particles, not okurigana: 花が, 雪の, 愛を.
const particles = new Set([...'のをがにへとでもはやよね']);

const isKanji = (code) => (code >= 0x3400 && code <= 0x4dbf) || (code >= 0x4e00 && code <= 0x9fff) ||
  (code >= 0xf900 && code <= 0xfaff) || code === 0x3005 || code === 0x3006 || (code >= 0x20000 && code <= 0x3ffff);
const isHiragana = (code) => code >= 0x3041 && code <= 0x3096;
const isKatakana = (code) => code >= 0x30a1 && code <= 0x30fa;
const longVowel = 0x30fc;
// Blanks and punctuation, which neither start a reading nor break one ("津軽海峡・冬景色").
const leadingPunctuation = /^[\p{P}\p{White_Space}]+/u;
const betweenWords = /^[\p{P}\p{White_Space}]$/u;
// Half-width katakana, full-width Latin and compatibility ideographs are read as their plain
// form; only a title's start is read, so only that much is made plain.
const needsPlainForm = /[\uff00-\uffef\uf900-\ufaff\u3099-\u309c]/;
const startLength = 32;

// A reader of titles over a decoded table: {words: Map of keys of two or more characters to
// their reading, stops: Set of the keys whose reading is cut short (the reading ends there),
// longest: Map of a key's first character to the length of its longest key, characters: Map
// of a kanji to its readings by place, oldForms: Map of a kanji's old form to the one written
// today (國 to 国), which is read instead}. `length` is how many kana of a title are read.
export function titleReader({words, stops, longest, characters, oldForms = new Map()}, length = readingLength) {
  const oldForm = oldForms.size > 0 ? new RegExp(`[${[...oldForms.keys()].join('')}]`, 'gu') : null;
  const newForm = (character) => oldForms.get(character);
  return (title) => {
    let text = title.replace(leadingPunctuation, '').slice(0, startLength);
    if (needsPlainForm.test(text)) text = text.normalize('NFKC');
    if (oldForm !== null) text = text.replace(oldForm, newForm);
    let reading = '';
    let previousKanji = false; // the character before was a kanji that no word covered
    let previousCharacter = '';
    for (let at = 0; at < text.length && reading.length < length;) {
      const code = text.codePointAt(at);
      if (isHiragana(code) || isKatakana(code) || code === longVowel) {
        reading += isKatakana(code) && code <= 0x30f6 ? String.fromCharCode(code - 0x60) : text[at];
        at += 1;
        previousKanji = false;
        continue;
      }
      if (!isKanji(code)) {
        if (betweenWords.test(text[at])) {
          at += 1;
          previousKanji = false;
          continue;
        }
        break; // Latin letters, digits, signs: the caller files such titles by their letters
      }
      const most = longest.get(code);
      let matched = 0;
      if (most !== undefined) {
        for (let size = Math.min(most, text.length - at); size >= 2; size -= 1) {
          const key = text.slice(at, at + size);
          const word = words.get(key);
          if (word === undefined) continue;
          reading += word;
          matched = size;
          if (stops.has(key)) return reading;
          break;
        }
      }
      if (matched > 0) {
        at += matched;
        previousKanji = false;
        previousCharacter = '';
        continue;
      }
      const size = code > 0xffff ? 2 : 1;
      let character = text.slice(at, at + size);
      // The iteration mark repeats the kanji before it (燦々 as 燦燦).
      if (code === 0x3005 && previousCharacter !== '') character = previousCharacter;
      const readings = characters.get(character);
      if (readings !== undefined) {
        const next = text.codePointAt(at + size) ?? 0;
        let place = alone;
        if (previousKanji) place = afterKanji;
        else if (isKanji(next)) place = headOfCompound;
        else if (isHiragana(next) && !particles.has(String.fromCharCode(next))) place = beforeOkurigana;
        reading += readings[place];
      }
      previousKanji = readings !== undefined;
      previousCharacter = character;
      at += size;
    }
    return reading;
  };
}

// The kana row (0 for あ to 9 for わ) that a reading is filed under, by its first kana: a
// voiced or small kana under its plain one, ゔ under あ, ん (which starts no word) under わ;
// -1 for a reading that starts with none.
const rowStarts = [...'ぁかさたなはまゃらゎ'];
export function kanaRow(reading) {
  const code = reading.charCodeAt(0);
  if (code === 0x3094) return 0;
  if (code === 0x3095 || code === 0x3096) return 1;
  if (!(code >= 0x3041 && code <= 0x3093)) return -1;
  let row = 0;
  while (row + 1 < rowStarts.length && code >= rowStarts[row + 1].charCodeAt(0)) row += 1;
  return row;
}

