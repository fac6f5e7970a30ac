// Search as people type: a query finds a title whatever its case, accents and other marks,
// full-width or half-width forms, hiragana or katakana, and blanks at either end; a query of
// digits finds the song number too.

// Letters that carry their mark in themselves, not as a combining mark that decomposition
// takes off: what a keyboard without them types instead.
const letterFolds = new Map([['đ', 'd'], ['ð', 'd'], ['ħ', 'h'], ['ı', 'i'], ['ł', 'l'], ['ø', 'o'],
  ['ß', 'ss'], ['æ', 'ae'], ['œ', 'oe'], ['þ', 'th']]);
const foldedLetter = /[đðħıłøßæœþ]/g;
// Combining marks, but for the kana voicing marks, which make another kana (カ and ガ differ).
const marks = /(?![\u3099\u309a])\p{M}/gu;
const hiragana = /[\u3041-\u3096\u309d\u309e]/g;
const blanks = /\s+/g;
const plain = /^[\x20-\x7e]*$/;

// The folded form of `text` that search compares: compatibility forms made plain (full-width
// letters and digits, half-width katakana), lower case, without marks, hiragana as katakana,
// every run of blanks as one space, none at either end.
export function searchKey(text) {
  if (plain.test(text)) return text.toLowerCase().replace(blanks, ' ').trim();
  return text.normalize('NFKC').toLowerCase().normalize('NFD').replace(marks, '').normalize('NFC')
    .replace(foldedLetter, (letter) => letterFolds.get(letter))
    .replace(hiragana, (kana) => String.fromCharCode(kana.charCodeAt(0) + 0x60))
    .replace(blanks, ' ').trim();
}

// What the search compares with, made once per listing: numbers unpadded, titles folded.
export function searchTexts(numbers, titles) {
  return {
    numbers: Array.from(numbers, (number) => String(number)),
    titles: titles.map(searchKey),
  };
}

// The indexes of the songs whose folded title holds the folded `query`, or whose number holds
// it when it is all digits; in file order, or in the order of `within` (the indexes to look
// among, such as the matches of a shorter query).
export function matchingSongs(texts, query, within) {
  const wanted = searchKey(query);
  const digits = /^\d+$/.test(wanted);
  const matches = [];
  for (const song of within ?? texts.titles.keys()) {
    if (texts.titles[song].includes(wanted) || (digits && texts.numbers[song].includes(wanted))) matches.push(song);
  }
  return matches;
}
