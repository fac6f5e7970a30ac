// What is left of English in a text of another of the page's languages: the words test checks
// the tables with it, the page's test what the page shows.
import {pageLanguages} from '../src/words/languages.js';

const english = pageLanguages.find(({code}) => code === 'en').words;
const variants = (entry) => (typeof entry === 'string' ? [entry] : Object.values(entry));

// Names that every language writes as they are: the encodings, the formats, the tool, the key.
const names = /UTF-8|Shift_JIS|EUC-JP|EUC-KR|Big5|GB18030|Windows-1252|CSV|songlist|Enter/g;
export const withoutNames = (text) => text.replace(/\{\w+\}/g, '').replace(names, '');

// The words of the English table.
const englishWords = new Set(Object.values(english).flatMap(variants)
  .flatMap((text) => withoutNames(text).toLowerCase().match(/\p{L}+/gu) ?? []));
// Words of English that are words of these languages too: Spanish "no" and "a" (to), the byte
// that Spanish and Vietnamese both say, Vietnamese "in" (print).
const shared = {
  es: ['no', 'a', 'byte', 'bytes'],
  vi: ['in', 'byte'],
};

// The English in `text`, of the page's language `code`: for a language written in Latin
// letters, the words of the English table it holds (but those it shares); for the others, any
// run of two Latin letters or more (one is a language's letter, C or J). Names are not English.
export function englishLeft(code, text) {
  const left = withoutNames(text);
  if (code in shared) {
    return (left.toLowerCase().match(/\p{L}+/gu) ?? []).filter((word) => englishWords.has(word) && !shared[code].includes(word));
  }
  return left.match(/[A-Za-z]{2,}/g) ?? [];
}
