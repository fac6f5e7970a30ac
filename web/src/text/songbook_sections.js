// The order of a printed songbook and its section headings, as printed songbooks of each script
// have them: Latin titles under A to Z, Vietnamese under the letters of its alphabet, Korean
// under the first syllable's initial consonant, Japanese under the kana row, Chinese by the
// number of characters of the title. Within a section, titles follow the script's collation,
// word by word (a blank sorts before any letter); Japanese titles by their reading.
import {kanaRow as readingRow, readingsDecodedSteps, titleReading} from './japanese_readings.js';
import {finished} from './steps.js';
import {searchKey} from './title_search.js';

// What the songbook can hold, in its order: by title (with headings), by song number, or the
// songs as the listing shows them.
export const songbookOrders = ['title', 'number', 'shown'];

// Digits, signs, and letters of scripts that the script's headings do not cover.
const otherHeading = '#';
// Ñ is a letter of its own after N, as Spanish has it; no other language that writes Latin
// letters files a title that starts with Ñ otherwise.
const latinHeadings = [...'ABCDEFGHIJKLMNÑOPQRSTUVWXYZ'];
// The Vietnamese alphabet, with the letters that only loanwords and English titles use (F, J,
// W, Z) where the `vi` collation places them, and Ñ after N for a Spanish title.
const vietnameseHeadings = [...'AĂÂBCDĐEÊFGHIJKLMNÑOÔƠPQRSTUƯVWXYZ'];
const koreanHeadings = [...'ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ'];
// The heading of each of the 19 initial consonants of a Hangul syllable, in Unicode's order
// (ㄱ ㄲ ㄴ ㄷ ㄸ ...): a tense consonant stands under its plain one.
const koreanInitialHeadings = [...'ㄱㄱㄴㄷㄷㄹㅁㅂㅂㅅㅅㅇㅈㅈㅊㅋㅌㅍㅎ'];
const kanaRows = [...'あかさたなはまやらわ'];

// Collations that the engine may lack: a Chinese collation asked for by name falls back to the
// root order, which sorts hanzi by their code point. Each is taken only when it sorts two
// characters as it should: 人 (two strokes) before 中 (four), 大 (dà) before 中 (zhōng); the
// root order has 中 first in both.
const strokeProbe = ['人', '中'];
const pinyinProbe = ['大', '中'];
const sortsFirst = (collator, [first, second]) => collator.compare(first, second) < 0;

// The locale whose collation orders the titles of `script` (a code of titleScript: 'ja',
// 'zh-Hant', 'zh-Hans', 'zh', 'ko', 'vi', 'latin' or null).
// The locale found for each script and a collator of each locale, made once for the engine's
// Intl.Collator (making a Chinese one takes milliseconds).
let collations = new Map();
let collators = new Map();
let collatorsOf = null;
function cached() {
  if (collatorsOf !== Intl.Collator) {
    collatorsOf = Intl.Collator;
    collations = new Map();
    collators = new Map();
  }
}
export function titleCollation(script) {
  cached();
  if (!collations.has(script)) collations.set(script, collationOf(script));
  return collations.get(script);
}
function collationOf(script) {
  if (script === 'zh-Hant' && sortsFirst(new Intl.Collator('zh-Hant-u-co-stroke'), strokeProbe)) return 'zh-Hant-u-co-stroke';
  if (script === 'zh-Hans' && sortsFirst(new Intl.Collator('zh-Hans-u-co-pinyin'), pinyinProbe)) return 'zh-Hans-u-co-pinyin';
  if (script?.startsWith('zh')) return 'zh';
  if (script === 'ja' || script === 'ko' || script === 'vi') return script;
  // Latin titles, or nothing to tell: a fixed locale, so that the order is not the machine's;
  // Spanish's, which orders Ñ after N and is otherwise the common order of Latin letters.
  return 'es';
}

// The collator that orders titles of `script`: word by word, as the collation does by default
// (a blank and punctuation sort before any letter), runs of digits as numbers.
export function titleCollator(script) {
  const locale = titleCollation(script);
  if (!collators.has(locale)) collators.set(locale, new Intl.Collator(locale, {numeric: true}));
  return collators.get(locale);
}

// A title from its first character that counts: blanks and punctuation before it (quotes,
// brackets, ¡ and ¿: "¡Ay, Jalisco", 「ＬＯＶＥマシーン」) count neither for its heading nor for its
// place, nor do those after its last word, so that a title that is a word alone comes before
// the titles that go on from it ("Ước" before Ước mơ). Its first few characters are enough for
// the heading.
const leadingPunctuation = /^[\p{P}\p{White_Space}]+/u;
const outerPunctuation = /^[\p{P}\p{White_Space}]+|[\p{P}\p{White_Space}]+$/gu;
// Whether the character at `at` is an ASCII letter or digit: most titles start and end with one.
const plainAt = (text, at) => {
  const code = text.charCodeAt(at) | 0x20;
  return (code >= 0x61 && code <= 0x7a) || (code >= 0x30 && code <= 0x39);
};
export function orderedText(title) {
  return plainAt(title, 0) && plainAt(title, title.length - 1) ? title : title.replace(outerPunctuation, '');
}
const titleStart = (title) => (plainAt(title, 0) ? title : title.replace(leadingPunctuation, '')).slice(0, 4);

// The first letter of a title as Search folds it (no accents, hiragana as katakana, half-width
// and full-width forms made plain); '' for a title of blanks and punctuation.
function foldedInitial(title, start = titleStart(title)) {
  const folded = searchKey(start);
  return folded === '' ? '' : String.fromCodePoint(folded.codePointAt(0));
}

// Ñ, precomposed or as N and a combining tilde, in either case.
const enye = /^[Ññ]|^[Nn]\u0303/u;

// A Latin letter, folded: its heading among A to Z and Ñ. A letter that folds to none of them
// (Þ, Ŋ) stands under the last one that it sorts after.
function latinSection(title, collator) {
  const start = titleStart(title);
  if (enye.test(start)) return latinHeadings.indexOf('Ñ');
  const initial = foldedInitial(title, start);
  const upper = initial.toUpperCase();
  const at = latinHeadings.indexOf(upper);
  if (at >= 0) return at;
  if (!/\p{Script=Latin}/u.test(initial)) return -1;
  let last = -1;
  for (const [index, heading] of latinHeadings.entries()) if (collator.compare(heading, upper) <= 0) last = index;
  return last;
}

// A section: its rank in print order and its heading.
const section = (rank, heading) => ({rank, heading});
const other = section(0, otherHeading);

function latinSections(collator) {
  const sections = latinHeadings.map((heading, at) => section(1 + at, heading));
  return (title) => sections[latinSection(title, collator)] ?? other;
}

// Vietnamese: the tone marks (grave, acute, tilde, hook above, dot below) go; the marks that make
// a letter of the alphabet (breve, circumflex, horn, the bar of Đ) stay.
const toneMarks = /[\u0300\u0301\u0303\u0309\u0323]/g;
function vietnameseSections(collator) {
  const sections = vietnameseHeadings.map((heading, at) => section(1 + at, heading));
  const byHeading = new Map(vietnameseHeadings.map((heading, at) => [heading, sections[at]]));
  const latin = latinSections(collator);
  return (title) => {
    // A letter written decomposed (A and a combining breve) counts as the one letter it is.
    const start = titleStart(title).normalize('NFC');
    const initial = String.fromCodePoint(start.codePointAt(0) ?? 0x20);
    const letter = enye.test(start) ? 'Ñ' : initial.normalize('NFD').replace(toneMarks, '').normalize('NFC').toUpperCase();
    const found = byHeading.get(letter);
    if (found) return found;
    // Another Latin letter (Ñ, or a full-width one) under the Vietnamese letter it folds to.
    const folded = latin(title);
    return folded === other ? other : byHeading.get(folded.heading);
  };
}

// Korean: the initial consonant of a Hangul syllable, of a lone jamo (compatibility or
// conjoining), and of a hanja where the collation reads hanja as Hangul (the `ko` one interleaves
// them by their reading); Latin titles under A to Z after the Hangul ones.
const koreanSyllables = [...'가나다라마바사아자차카타파하'];
const compatibilityInitials = 'ㄱㄲㄳㄴㄵㄶㄷㄸㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅃㅄㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ';
const compatibilityHeadings = 'ㄱㄱㄱㄴㄴㄴㄷㄷㄹㄹㄹㄹㄹㄹㄹㄹㅁㅂㅂㅂㅅㅅㅇㅈㅈㅊㅋㅌㅍㅎ';
function koreanSections(collator) {
  const sections = koreanHeadings.map((heading, at) => section(1 + at, heading));
  const byHeading = new Map(koreanHeadings.map((heading, at) => [heading, sections[at]]));
  const latin = latinHeadings.map((heading, at) => section(1 + koreanHeadings.length + at, heading));
  const readsHanja = sortsFirst(collator, ['愛', '하']); // 愛 reads 애, under ㅇ
  return (title) => {
    const initial = titleStart(title).codePointAt(0) ?? 0x20;
    if (initial >= 0xac00 && initial <= 0xd7a3) return byHeading.get(koreanInitialHeadings[Math.floor((initial - 0xac00) / 588)]);
    if (initial >= 0x1100 && initial <= 0x1112) return byHeading.get(koreanInitialHeadings[initial - 0x1100]);
    const compatibility = compatibilityInitials.indexOf(String.fromCodePoint(initial));
    if (compatibility >= 0) return byHeading.get(compatibilityHeadings[compatibility]);
    const character = String.fromCodePoint(initial);
    if (readsHanja && /\p{Script=Han}/u.test(character)) {
      let last = -1;
      for (const [at, syllable] of koreanSyllables.entries()) if (collator.compare(syllable, character) <= 0) last = at;
      if (last >= 0) return sections[last];
    }
    return latin[latinSection(title, collator)] ?? other;
  };
}

// Japanese: by reading, as printed 歌本 are (五十音順): every title under the kana row of its
// reading's first kana (katakana with hiragana, voiced and small kana with their plain one), a
// title that starts with kanji under the row of the reading that japanese_readings.js gives its
// start (北国の春 きたぐにのはる under か), then Latin titles under A to Z. A title whose start
// has no reading known stands under # with the signs. Search's fold has made every kana a
// full-width katakana.
const katakanaRowStarts = [
  [0x30a1, 0], [0x30ab, 1], [0x30b5, 2], [0x30bf, 3], [0x30ca, 4], [0x30cf, 5], [0x30de, 6],
  [0x30e3, 7], [0x30e9, 8], [0x30ee, 9], [0x30f4, 0], [0x30f5, 1], [0x30f7, 9],
];
function kanaRow(code) {
  if (code < 0x30a1 || code > 0x30fa) return -1;
  let row = -1;
  for (const [start, startRow] of katakanaRowStarts) if (code >= start) row = startRow;
  return row;
}
const startsWithHan = /^\p{Script=Han}|^[\u3005\u3006]/u;
function japaneseSections(collator) {
  const rows = kanaRows.map((heading, at) => section(1 + at, heading));
  const latin = latinHeadings.map((heading, at) => section(1 + kanaRows.length + at, heading));
  // `reading`: the title's reading, when it has been read already.
  return (title, reading) => {
    const initial = foldedInitial(title);
    const row = kanaRow(initial.codePointAt(0) ?? 0);
    if (row >= 0) return rows[row];
    if (startsWithHan.test(initial)) return rows[readingRow(reading ?? titleReading(title))] ?? other;
    return latin[latinSection(title, collator)] ?? other;
  };
}

// Chinese: by the number of characters of the title, as Taiwanese and Hong Kong songbooks list
// them. Each hanzi (or kana, or Hangul syllable) counts one; a run of Latin letters or digits
// (with its apostrophes) is one word and counts one ("Baby 對不起" is four, "2002年的第一場雪"
// seven); blanks and signs count none, nor a bracketed addition such as "(Live)" or "【粵】",
// which is not part of the name sung. A title that is nothing but brackets counts what they
// hold. Titles without a hanzi go under A to Z (or #) after the counted ones.
const bracketed = /[(（\[［【〔][^)）\]］】〕]*[)）\]］】〕]/gu;
const countedUnits = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]|[\p{Script=Latin}\p{Nd}]+(?:['’][\p{Script=Latin}\p{Nd}]+)*/gu;
const hanzi = /\p{Script=Han}/u;
export function chineseCharacterCount(title) {
  const plain = title.normalize('NFKC');
  const count = (text) => text.match(countedUnits)?.length ?? 0;
  return count(plain.replace(bracketed, ' ')) || count(plain);
}

// 1 一, 2 二, ... 10 十, 11 十一, 20 二十, 105 一百零五: as a Chinese songbook writes the
// number of characters.
const chineseDigits = [...'〇一二三四五六七八九'];
export function chineseNumeral(number) {
  const hundreds = Math.floor(number / 100);
  const tens = Math.floor(number / 10) % 10;
  const ones = number % 10;
  let text = hundreds > 0 ? `${chineseDigits[hundreds]}百` : '';
  if (tens > 0) text += `${tens === 1 && hundreds === 0 ? '' : chineseDigits[tens]}十`;
  else if (hundreds > 0 && ones > 0) text += '零';
  if (ones > 0) text += chineseDigits[ones];
  return text;
}

function chineseSections(collator) {
  const counted = new Map();
  // After every count: a title of 251 bytes has fewer characters.
  const latin = latinHeadings.map((heading, at) => section(1000 + at, heading));
  return (title) => {
    if (!hanzi.test(title)) return latin[latinSection(title, collator)] ?? other;
    const count = chineseCharacterCount(title);
    if (!counted.has(count)) counted.set(count, section(count, `${chineseNumeral(count)}字`));
    return counted.get(count);
  };
}

function sectionsOf(script, collator) {
  if (script === 'ja') return japaneseSections(collator);
  if (script === 'ko') return koreanSections(collator);
  if (script === 'vi') return vietnameseSections(collator);
  if (script?.startsWith('zh')) return chineseSections(collator);
  return latinSections(collator);
}

// The songbook of the songs `songs` (indexes into `numbers` and `titles`, in the order the
// listing shows them) as sections {heading, songs} in print order. By title, each section is
// a heading of the titles' `script` and its songs in the script's collation; by number or as
// shown, one section without a heading. Songs that compare equal keep their file order.
export const songbookSections = (book) => finished(songbookSteps({...book, atOnce: true}));

// How often the songbook's steps let the caller look at the clock: after this many titles
// filed or comparisons made.
const stepSize = 512;

// songbookSections a step at a time: a generator that yields how much of the work is done (0
// to 1) every stepSize titles or comparisons, and returns the sections. `atOnce`: for a caller
// that runs it to its end at once, which the engine's own sort does faster.
export function* songbookSteps({numbers, titles, songs, script, by = 'title', atOnce = false}) {
  if (by === 'shown') return [{heading: null, songs: [...songs]}];
  if (by === 'number') {
    return [{heading: null, songs: yield* sortedSteps([...songs], (a, b) => numbers[a] - numbers[b] || a - b, 0, atOnce)}];
  }
  if (by !== 'title') throw new Error(`no songbook order named ${by}`);
  const collator = titleCollator(script);
  const sectionOf = sectionsOf(script, collator);
  // What a title is ordered by: its reading in Japanese, else its text from its first
  // character that counts.
  const readsJapanese = script === 'ja';
  if (readsJapanese) for (const _ of readingsDecodedSteps()) yield 0;
  const sectionAt = new Array(titles.length);
  const orderedBy = new Array(titles.length);
  const filing = 0.25; // the share of the work that filing the titles takes; sorting them, the rest
  for (const [at, song] of songs.entries()) {
    const title = titles[song];
    const text = orderedText(title);
    const reading = readsJapanese ? titleReading(text) : '';
    sectionAt[song] = sectionOf(title, reading);
    const {rank} = sectionAt[song];
    orderedBy[song] = reading !== '' && rank >= 1 && rank <= kanaRows.length ? reading : text;
    if (at % stepSize === stepSize - 1) yield filing * at / songs.length;
  }
  // Titles of one reading by how they are written (さくら, サクラ); else equal ones in file order.
  const tie = readsJapanese ? (a, b) => collator.compare(titles[a], titles[b]) || a - b : (a, b) => a - b;
  const sorted = yield* sortedSteps([...songs], (a, b) => sectionAt[a].rank - sectionAt[b].rank ||
    collator.compare(orderedBy[a], orderedBy[b]) || tie(a, b), filing, atOnce);
  const sections = [];
  for (const song of sorted) {
    const {heading} = sectionAt[song];
    if (sections.at(-1)?.heading !== heading) sections.push({heading, songs: []});
    sections.at(-1).songs.push(song);
  }
  return sections;
}

// `items` sorted by `compare` (which decides every tie), merged in runs that double: yields the
// share of the work done, from `from` to 1, every stepSize comparisons; `atOnce`, sorted by the
// engine without a pause.
function* sortedSteps(items, compare, from = 0, atOnce = false) {
  if (atOnce) return items.sort(compare);
  const count = items.length;
  let source = items;
  let target = new Array(count);
  const passes = Math.max(1, Math.ceil(Math.log2(Math.max(count, 2))));
  let made = 0;
  for (let width = 1, pass = 0; width < count; width *= 2, pass += 1) {
    for (let start = 0; start < count; start += 2 * width) {
      const middle = Math.min(start + width, count);
      const end = Math.min(start + 2 * width, count);
      let left = start;
      let right = middle;
      let at = start;
      while (left < middle && right < end) {
        target[at++] = compare(source[left], source[right]) <= 0 ? source[left++] : source[right++];
        if (++made === stepSize) {
          made = 0;
          yield from + (1 - from) * (pass + at / count) / passes;
        }
      }
      while (left < middle) target[at++] = source[left++];
      while (right < end) target[at++] = source[right++];
    }
    [source, target] = [target, source];
  }
  return source;
}
