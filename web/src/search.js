// Search as people type: a query finds a title whatever its case, accents and other marks,
// full-width or half-width forms, hiragana or katakana, and blanks at either end; a query of
// digits finds the song number too.

// Letters that carry their mark in themselves, not as a combining mark that decomposition
// takes off: what a keyboard without them types instead.
const letterFolds = new Map([['đ', 'd'], ['ð', 'd'], ['ħ', 'h'], ['ı', 'i'], ['ł', 'l'], ['ø', 'o'],
  ['ß', 'ss'], ['æ', 'ae'], ['œ', 'oe'], ['þ', 'th']]);
// Combining marks, but for the kana voicing marks, which make another kana (カ and ガ differ).
const marks = /(?![\u3099\u309a])\p{M}/gu;

// One character folded: its compatibility form (full-width letters and digits, half-width
// katakana made plain), lower case, without marks, hiragana as katakana, a blank as a space.
function foldCharacter(character) {
  if (/^\s$/u.test(character)) return ' ';
  return [...character.normalize('NFKC').toLowerCase().normalize('NFD').replace(marks, '')]
    .map((c) => {
      const code = c.charCodeAt(0);
      if ((code >= 0x3041 && code <= 0x3096) || code === 0x309d || code === 0x309e) return String.fromCharCode(code + 0x60);
      return letterFolds.get(c) ?? c;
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

const plain = /^[\x20-\x7e]*$/;
const blanks = / +/g;
// What a fold may leave that composes with what stands before it: kana voicing marks, Hangul
// jamo.
const composing = /[\u3099\u309a\u1100-\u11ff]/;
let buffer = new Uint16Array(256);
const utf16 = new TextDecoder('utf-16le');

// The folded form of `text` that search compares: each character folded, a kana and its
// voicing mark (half-width ﾊﾞ) as one, every run of blanks as one space, none at either end.
export function searchKey(text) {
  if (plain.test(text)) return text.toLowerCase().replace(blanks, ' ').trim();
  if (buffer.length < 4 * text.length) buffer = new Uint16Array(4 * text.length);
  let size = 0;
  let space = true; // no space at the start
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
        if (folded === 0x20) {
          if (space) continue;
          space = true;
        } else space = false;
        buffer[size++] = folded;
        continue;
      }
      folded = folds.get(code);
    }
    for (let c = 0; c < folded.length; c += 1) {
      const unit = folded.charCodeAt(c);
      if (unit === 0x20) {
        if (space) continue;
        space = true;
      } else space = false;
      buffer[size++] = unit;
    }
  }
  if (space && size > 0) size -= 1;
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
// indexes to look among, such as the matches of a shorter query).
export function matchingSongs(texts, query, within) {
  const wanted = searchKey(query);
  const matches = [];
  for (const song of within ?? texts.titles.keys()) {
    if (texts.titles[song].includes(wanted) || texts.numbers[song].includes(wanted)) matches.push(song);
  }
  return matches;
}
