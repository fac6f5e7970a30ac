// The largest catalogue of every letter: the second edition's 30926 records, each letter in turn,
// each letter's titles of one language from the title corpus, in an encoding its catalogues use,
// as the tests and the benchmarks of the songbook of every letter print it.
import {codes, editions, letters, makeCatalogue} from './catalogues.mjs';
import {languages, makeLetter, randomFrom} from './title_corpus.mjs';

// Each letter's language, the encoding its titles are written in, and the script the page reads.
// F's titles are long one time in four (medleys of two to nine), which wrap on several lines.
export const letterLanguages = {
  C: ['Chinese (traditional)', 'big5', 'zh-Hant'],
  E: ['English', 'utf-8', 'latin'],
  F: ['Spanish', 'utf-8', 'latin'],
  J: ['Japanese', 'shift_jis', 'ja'],
  K: ['Korean', 'euc-kr', 'ko'],
  S: ['Spanish', 'windows-1252', 'latin'],
  V: ['Vietnamese', 'utf-8', 'vi'],
  5: ['Chinese (simplified)', 'gb18030', 'zh-Hans'],
};

// The catalogue's bytes: every letter's titles made from `seed`.
export function everyLetterCatalogue(seed = 30926) {
  const random = randomFrom(seed);
  const perLetter = Math.ceil(editions[1].count / letters.length);
  const made = Object.fromEntries(letters.map((letter) => {
    const [name, encoding] = letterLanguages[letter];
    return [letter, makeLetter(languages.find((language) => language.name === name), encoding, perLetter, random)];
  }));
  // A record holds at most 251 bytes of title.
  const {titles} = made.F;
  made.F.bytes = titles.map((title, at) => {
    const parts = at % 4 ? [title] : Array.from({length: 2 + (at % 8)}, (_, part) => titles[(at + 7 * part) % titles.length]);
    let bytes;
    while ((bytes = new TextEncoder().encode(parts.join(' / '))).length > 251) parts.pop();
    return bytes;
  });
  const records = Array.from({length: editions[1].count}, (_, index) => {
    const letter = letters[index % letters.length];
    return {code: codes[letter], index, title: made[letter].bytes[Math.floor(index / letters.length)]};
  });
  return makeCatalogue(editions[1], records);
}
