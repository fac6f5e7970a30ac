// Search as people type: a query finds a title whatever its case, accents and other marks,
// full-width or half-width forms, hiragana or katakana, Simplified or Traditional Chinese
// characters, punctuation and apostrophes, and blanks at either end; a query of digits finds
// the song number too.
import {simplifiedForm} from './chinese_forms.js';

// Letters that carry their mark in themselves, not as a combining mark that decomposition
// takes off: what a keyboard without them types instead.
const letterFolds = new Map([['đ', 'd'], ['ð', 'd'], ['ħ', 'h'], ['ı', 'i'], ['ł', 'l'], ['ø', 'o'],
  ['ß', 'ss'], ['æ', 'ae'], ['œ', 'oe'], ['þ', 'th']]);
// Combining marks, but for the kana voicing marks, which make another kana (カ and ガ differ).
const marks = /(?![\u3099\u309a])\p{M}/gu;
// Apostrophes join the parts of a word ("Don't" is found by "dont"); other punctuation, and the
// wave dash, stand between words as a blank does ("AC/DC" by "ac dc").
const apostrophe = /^['\u2018\u2019\u02bc\u0060\u00b4]$/u;
const punctuation = /^[\p{P}~]$/u;

// One character folded: its compatibility form (full-width letters and digits, half-width
// katakana made plain), lower case, without marks, hiragana as katakana, Han characters in
// their Simplified form, a blank or punctuation as a space, an apostrophe as nothing.
function foldCharacter(character) {
  if (apostrophe.test(character)) return '';
  if (/^\s$/u.test(character) || punctuation.test(character)) return ' ';
  return [...character.normalize('NFKC').toLowerCase().normalize('NFD').replace(marks, '')]
    .map((c) => {
      const code = c.charCodeAt(0);
      if ((code >= 0x3041 && code <= 0x3096) || code === 0x309d || code === 0x309e) return String.fromCharCode(code + 0x60);
      if (apostrophe.test(c)) return '';
      if (punctuation.test(c)) return ' ';
      return letterFolds.get(c) ?? simplifiedForm(c);
    }).join('').normalize('NFC');
}

// Each BMP character's fold, found once: 0 until then, `many` when the fold is not one
// character (those in `folds`).
const foldCodes = new Uint16Array(0x10000);
const many = 0xffff;
const folds = new Map();
function foldCode(code) {
  let folded = foldCodes[code];
  if (folded === 0) {
    const fold = foldCharacter(String.fromCharCode(code));
    if (fold.length === 1 && fold.charCodeAt(0) !== many) folded = fold.charCodeAt(0);
    else {
      folded = many;
      folds.set(code, fold);
    }
    foldCodes[code] = folded;
  }
  return folded;
}

// Text of ASCII only, with no punctuation (most titles), and with some.
const plainWords = /^[ 0-9A-Za-z$+<=>^|]*$/;
const plain = /^[\x20-\x7e]*$/;
const blanks = / +/g;
// In text of ASCII only, a run of blanks and punctuation is one space, unless it is
// apostrophes only, which are nothing.
const asciiBetweenWords = /[ !"#%&'()*,\-./:;?@[\\\]_`{}~]+/g;
const apostrophesOnly = /^['`]+$/;
const betweenWords = (run) => (run === ' ' || !apostrophesOnly.test(run) ? ' ' : '');
// What a fold may leave that composes with what stands before it: kana voicing marks, Hangul
// jamo.
const composing = /[\u3099\u309a\u1100-\u11ff]/;
let buffer = new Uint16Array(256);
const utf16 = new TextDecoder('utf-16le');

// Han, kana and Hangul, as folds leave them (full-width, katakana): text in them is written
// with or without a blank between its words ("会いたくて 会いたくて", "보고 싶다"), so a key keeps
// none beside them.
const isEastAsian = (unit) => (unit >= 0x3005 && unit <= 0x3007) || (unit >= 0x30a1 && unit <= 0x30ff) ||
  (unit >= 0x3400 && unit <= 0x9fff) || (unit >= 0xac00 && unit <= 0xd7a3) || (unit >= 0xf900 && unit <= 0xfaff) ||
  (unit >= 0x1100 && unit <= 0x11ff) || (unit >= 0x3130 && unit <= 0x318f) || (unit >= 0x31f0 && unit <= 0x31ff);

// The folded form of `text` that search compares: each character folded, a kana and its
// voicing mark (half-width ﾊﾞ) as one, every run of blanks as one space, none at either end
// nor beside an East Asian character.
export function searchKey(text) {
  if (plainWords.test(text)) return text.toLowerCase().replace(blanks, ' ').trim();
  if (plain.test(text)) return text.toLowerCase().replace(asciiBetweenWords, betweenWords).trim();
  let size = 0;
  let blank = false; // a blank read since the last character kept, and not yet written
  // Writes `unit`; a blank only once a character follows it, and not beside an East Asian one.
  const keep = (unit) => {
    if (unit === 0x20) {
      blank = size > 0;
      return;
    }
    if (blank) {
      if (!isEastAsian(buffer[size - 1]) && !isEastAsian(unit)) buffer[size++] = 0x20;
      blank = false;
    }
    buffer[size++] = unit;
  };
  // Room for `units` more characters, and a blank before each: a fold of one character takes
  // no more. A longer fold (U+FDFA's is 18 characters) makes room for itself and the rest.
  const room = (units) => {
    if (size + 2 * units <= buffer.length) return;
    const larger = new Uint16Array(Math.max(2 * buffer.length, size + 2 * units));
    larger.set(buffer.subarray(0, size));
    buffer = larger;
  };
  room(text.length);
  for (let at = 0; at < text.length; at += 1) {
    const code = text.charCodeAt(at);
    let folded;
    if (code >= 0xd800 && code <= 0xdfff) {
      // Beyond the BMP: folded as it comes, the pair kept together.
      const pair = code <= 0xdbff && at + 1 < text.length ? text.slice(at, at + 2) : text[at];
      at += pair.length - 1;
      folded = foldCharacter(pair);
    } else {
      folded = foldCode(code);
      if (folded !== many) {
        keep(folded);
        continue;
      }
      folded = folds.get(code);
    }
    room(folded.length + text.length - at);
    for (let c = 0; c < folded.length; c += 1) keep(folded.charCodeAt(c));
  }
  const key = utf16.decode(buffer.subarray(0, size));
  return composing.test(key) ? key.normalize('NFC') : key;
}

// What the search compares with, made once per listing: numbers unpadded, titles folded.
export function searchTexts(numbers, titles) {
  return {
    numbers: Array.from(numbers, (number) => String(number)),
    titles: titles.map(searchKey),
  };
}

// The indexes of the songs whose folded title or number (unpadded; only a query of digits can
// be part of one) holds the folded `query`; in file order, or in the order of `within` (the
// indexes to look among, such as the matches of a shorter query); of the songs before
// `searchable` alone, when `texts` are made for no more.
export function matchingSongs(texts, query, within, searchable = texts.titles.length) {
  const wanted = searchKey(query);
  const matches = [];
  for (const song of within ?? texts.titles.keys()) {
    if (song >= searchable) continue;
    if (texts.titles[song].includes(wanted) || texts.numbers[song].includes(wanted)) matches.push(song);
  }
  return matches;
}

// A part of a listing's search texts as one string, the keys of songs `from` on one after the
// other, each ended by a line feed (which no key holds, nor a query): a search scans it with one
// indexOf where looking in each key would make a call for each. `starts[i]`: where song from + i
// starts in it.
export function joinedKeys(keys, from) {
  const starts = new Uint32Array(keys.length);
  let at = 0;
  for (const [song, key] of keys.entries()) {
    starts[song] = at;
    at += key.length + 1;
  }
  return {from, text: `${keys.join('\n')}\n`, starts};
}

// The songs, in file order, whose key in the parts `joined` (joinedKeys') holds `wanted`.
export function songsHolding(joined, wanted) {
  const songs = [];
  for (const {from, text, starts} of joined) {
    let key = 0;
    for (let at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at)) {
      // The key that holds the match, past the last one found: the keys' starts only grow.
      while (key + 1 < starts.length && starts[key + 1] <= at) key += 1;
      songs.push(from + key);
      // On from the next key: a key is found once.
      if (key + 1 >= starts.length) break;
      key += 1;
      at = starts[key];
    }
  }
  return songs;
}

// The indexes of the songs whose folded title or number holds the folded `query`, in file order,
// from the joined parts of the titles' keys and the numbers' (joinedKeys'), which cover the songs
// searchable: what matchingSongs finds among them all, with a scan of each part.
export function matchingJoined({titles, numbers}, query) {
  const wanted = searchKey(query);
  const byTitle = songsHolding(titles, wanted);
  // Only a query of digits can be part of a number.
  if (!/^[0-9]+$/.test(wanted)) return byTitle;
  const byNumber = songsHolding(numbers, wanted);
  const songs = [];
  let a = 0;
  let b = 0;
  while (a < byTitle.length || b < byNumber.length) {
    const next = b >= byNumber.length || (a < byTitle.length && byTitle[a] <= byNumber[b]) ? byTitle[a] : byNumber[b];
    if (byTitle[a] === next) a += 1;
    if (byNumber[b] === next) b += 1;
    songs.push(next);
  }
  return songs;
}
