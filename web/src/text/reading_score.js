// How well one reading of a letter's bytes reads as text of the script its encoding is for:
// what every character would cost a writer of that script, in bits, against what the bytes
// cost as noise.
import {halfWidthBits, hangulBits, hanziBits, japaneseBits, jinmeiyoKanji, joyoKanji} from '../data/character_frequencies.js';
import {controlLetter} from './vietnamese_encodings.js';

// The script each legacy encoding is for.
const scriptOf = {'shift_jis': 'japanese', 'euc-jp': 'japanese', 'big5': 'traditional',
  'gb18030': 'simplified', 'euc-kr': 'korean', 'windows-1252': 'latin'};

// What a byte costs as noise, and what an ASCII character costs in any script: a reading that
// takes an ASCII byte into a wider character must explain it.
export const bitsPerByte = 7;
export const bitsPerAscii = 6;
// What a hanzi's count says of the same kanji in Japanese, where a third of the text is kanji.
const kanjiShare = Math.log2(3);
// What a Japanese title of kanji alone costs, besides its characters: a quarter of them are.
const kanjiAlone = 2;
// What a blank between two hanzi costs: Chinese leaves none between words, Japanese few; in
// Korean the words are spaced, and bytes of Korean text read as hanzi keep the blanks.
const spacedHan = {simplified: 4, traditional: 4, japanese: 2, korean: 0};
// What a character costs that no writer of the script writes: U+FFFD, controls, private use.
export const impossible = 30;

// The characters that the encodings' own first and second levels hold, read from the browser's
// decoders (so they cost the page nothing): GB2312's levels in GB18030, Big5's common and less
// common characters, JIS X 0208's levels in EUC-JP, KS X 1001's Hangul and hanja in EUC-KR.
function decodedRows(label, leads, trails) {
  const bytes = [];
  for (let lead = leads[0]; lead <= leads[1]; lead += 1) {
    for (const [first, last] of trails) {
      for (let trail = first; trail <= last; trail += 1) bytes.push(lead, trail);
    }
  }
  return new TextDecoder(label).decode(Uint8Array.from(bytes)).replace(/[\ufffd\ue000-\uf8ff]/g, '');
}
const eucTrails = [[0xa1, 0xfe]];
const big5Trails = [[0x40, 0x7e], [0xa1, 0xfe]];

// Common punctuation of CJK text: the ideographic space, comma and full stop, brackets and
// quotes, the middle dots, dashes and the ellipsis, the full-width signs titles use.
const cjkPunctuation = '\u3000、。〈〉《》「」『』【】〔〕〜・·…—―‘’“”（）！？：；，．～＆＋－／＝＿';

// A cost table: one byte per BMP character, its cost in quarters of a bit (at most 63.75
// bits), filled with `fill` bits.
export const quarters = (bits) => Math.round(bits * 4);
const table = (fill) => new Uint8Array(0x10000).fill(quarters(fill));
// Lowers the cost of the BMP `characters` (a string) to `bits`, of those only for which
// `only` (when given: a table of the same shape) is not 0.
function set(costs, characters, bits, only = null) {
  const cost = quarters(bits);
  for (let at = 0; at < characters.length; at += 1) {
    const code = characters.charCodeAt(at);
    if (costs[code] > cost && (only === null || only[code] !== 0)) costs[code] = cost;
  }
}
const range = (costs, from, to, bits) => costs.fill(quarters(bits), from, to + 1);

// Costs that every CJK script shares; each script then lowers those of its own characters.
function cjkTable() {
  const costs = table(22);
  range(costs, 0x0080, 0x009f, impossible);
  range(costs, 0x3400, 0x4dbf, 26); // the rare ideographs of Extension A
  range(costs, 0x4e00, 0x9fff, 22);
  range(costs, 0xac00, 0xd7a3, 24);
  range(costs, 0xe000, 0xf8ff, impossible);
  range(costs, 0xf900, 0xfaff, 26); // compatibility ideographs
  range(costs, 0xff01, 0xff5e, 11); // full-width forms
  range(costs, 0x3000, 0x303f, 12);
  range(costs, 0x3041, 0x30ff, 16); // kana: other scripts' sets hold them, as rare signs
  range(costs, 0x0391, 0x045f, 16); // Greek and Cyrillic, which every East Asian set holds
  range(costs, 0x2460, 0x24ff, 16); // circled numbers and letters
  range(costs, 0x2500, 0x257f, 18); // box drawing
  range(costs, 0xff61, 0xff9f, 20); // half-width katakana
  range(costs, 0xfffd, 0xfffd, impossible);
  set(costs, cjkPunctuation, 8);
  return costs;
}

// A cost list's characters at their costs.
function setCosts(costs, bitsTiers, more = 0, only = null) {
  for (const [bits, characters] of Object.entries(bitsTiers)) set(costs, characters, Number(bits) + more, only);
}

// A table that marks `characters` with 1.
function marked(characters) {
  const marks = new Uint8Array(0x10000);
  for (let at = 0; at < characters.length; at += 1) marks[characters.charCodeAt(at)] = 1;
  return marks;
}

// What a character of a list costs that its count does not tell: as if the list's `share` of
// a script's text were spread evenly over its characters, and 2 bits more, since a list that
// is a character set and not a count also holds the rarer characters.
const evenly = (characters, share) => Math.log2(characters.length / share) + 2;

// Each hanzi at its count's cost, among the characters of the encoding's first and second
// levels; others at that level's even cost.
function hanziTable(first, second) {
  const costs = cjkTable();
  set(costs, first, evenly(first, 0.9));
  set(costs, second, evenly(second, 0.02));
  setCosts(costs, hanziBits, 0, marked(first + second));
  return costs;
}

// A third of Japanese text is kanji, nearly all of them on the Joyo list.
function japaneseTable() {
  const costs = cjkTable();
  range(costs, 0x4e00, 0x9fff, 22); // neither level of JIS X 0208: the vendors' extensions
  const secondLevel = decodedRows('euc-jp', [0xd0, 0xf4], eucTrails);
  set(costs, secondLevel, evenly(secondLevel, 0.003));
  const firstLevel = decodedRows('euc-jp', [0xb0, 0xcf], eucTrails);
  set(costs, firstLevel, evenly(firstLevel, 0.01));
  set(costs, jinmeiyoKanji, evenly(jinmeiyoKanji, 0.02));
  set(costs, joyoKanji, evenly(joyoKanji, 0.33));
  // Kanji are written about as often, among kanji, as the same hanzi among hanzi.
  setCosts(costs, hanziBits, kanjiShare, marked(firstLevel + secondLevel));
  range(costs, 0x3041, 0x30fa, 14); // kana too rare to be counted
  set(costs, '\u3000、。「」『』・ー（）', 8);
  setCosts(costs, japaneseBits);
  // Half-width katakana are a title's whole script where they are used: costs among katakana.
  // Of their signs, titles write the middle dot between words; a full stop, a comma or a
  // corner bracket seldom.
  range(costs, 0xff61, 0xff9f, 12);
  set(costs, '･', 8);
  setCosts(costs, halfWidthBits);
  return costs;
}

function koreanTable() {
  const costs = cjkTable();
  range(costs, 0xac00, 0xd7a3, 22); // past KS X 1001: the extension of Windows' code page 949
  set(costs, decodedRows('euc-kr', [0xb0, 0xc8], eucTrails), 15); // KS X 1001's, uncounted
  // Program messages repeat their own words: a bit more for each counted syllable, as titles
  // spread wider.
  setCosts(costs, hangulBits, 1);
  set(costs, decodedRows('euc-kr', [0xca, 0xfd], eucTrails), 16); // hanja, rare in titles
  range(costs, 0x3131, 0x318e, 18); // jamo, alone
  return costs;
}

// Windows-1252: the letters of Western European languages by how often they are written; the
// typographic punctuation of 0x80 to 0x9F and the Latin-1 signs rarer; what the page cannot
// read in any Western text (C1 controls, which five undefined bytes decode as) impossible.
// Where a character stands counts too: see latinContext.
function latinTable() {
  const costs = table(impossible);
  range(costs, 0x00a0, 0x00bf, 13);
  set(costs, '\u00a0¡¿«»°ºª·©®´', 9);
  range(costs, 0x00c0, 0x00ff, 8);
  set(costs, 'ÐÞÝðþý×÷', 12);
  set(costs, 'àèçãóáíúñêâôõÉ', 5);
  set(costs, 'é', 3);
  set(costs, 'ŠšŽžŒœŸƒ', 10);
  set(costs, '’', 6);
  set(costs, '“”‘', 7);
  set(costs, '–—', 8);
  set(costs, '…', 9);
  set(costs, '€•', 10);
  set(costs, '‚„†‡ˆ‰‹›˜™', 12);
  return costs;
}

let tables = null;

// The tables of every script, made on first use, or sooner when the page asks for them (warmUp),
// so that reading the first catalogue does not wait for them (they take tens of milliseconds in
// a fresh page).
function costTables() {
  if (!tables) {
    tables = {
      japanese: japaneseTable(),
      simplified: hanziTable(decodedRows('gb18030', [0xb0, 0xd7], eucTrails),
        decodedRows('gb18030', [0xd8, 0xf7], eucTrails)),
      traditional: hanziTable(decodedRows('big5', [0xa4, 0xc6], big5Trails),
        decodedRows('big5', [0xc9, 0xf9], big5Trails)),
      korean: koreanTable(),
      latin: latinTable(),
    };
  }
  return tables;
}

export function warmUp() {
  costTables();
}

export const isAsciiLetter = (code) => code < 0x80 && (code | 0x20) >= 0x61 && (code | 0x20) <= 0x7a;
// Outside a title (NaN past either end of the reading), a blank, a digit or ASCII punctuation.
const isGap = (code) => !(code >= 0x80) && !isAsciiLetter(code);
const isLatinLetter = (code) => (code >= 0xc0 && code <= 0x24f && code !== 0xd7 && code !== 0xf7) ||
  code === 0x152 || code === 0x153 || code === 0x160 || code === 0x161 || code === 0x178 ||
  code === 0x17d || code === 0x17e;

// Kana that only follow certain others in Japanese: the long vowel mark and small tsu follow
// a kana, small ya, yu and yo a kana of the i row, a small vowel the katakana that loanwords
// write it after (ファ, ティ, トゥ, シェ, フォ), the half-width sound marks a kana that takes
// them; no word starts with n; small tsu doubles the consonant of the kana after it, so a kana
// of a consonant follows it. Bytes of other scripts read as kana break these.
const codeSet = (characters) => new Set([...characters].map((character) => character.charCodeAt(0)));
// The half-width form of each full-width katakana that has one.
const halfWidth = new Map(Array.from({length: 0xff9e - 0xff66}, (_, at) =>
  [String.fromCharCode(0xff66 + at).normalize('NFKC'), String.fromCharCode(0xff66 + at)]));
const bothWidths = (katakana) => katakana + [...katakana].map((character) => halfWidth.get(character) ?? '').join('');
const iRow = codeSet(`きぎしじちぢにひびぴみり${bothWidths('キギシジチヂニヒビピミリ')}ﾞﾟ`);
const smallYo = codeSet('ゃゅょャュョｬｭｮ');
const afterKana = codeSet('ーｰぁぃぅぇぉっッｯ');
// After a half-width sound mark (ｳﾞｧ, ﾃﾞｨ), any small vowel.
const smallVowelAfter = new Map(Object.entries({ァ: 'フヴツ', ィ: 'テデフウヴツスズ', ゥ: 'トドフヴ',
  ェ: 'シジチテデフウヴツイキギニヒビピミリ', ォ: 'フウヴツトドクグ'}).flatMap(([vowel, after]) => {
  const allowed = codeSet(`${bothWidths(after)}ﾞﾟ`);
  return [[vowel.charCodeAt(0), allowed], [halfWidth.get(vowel).charCodeAt(0), allowed]];
}));
const voiced = codeSet('ｳｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ');
const semiVoiced = codeSet('ﾊﾋﾌﾍﾎ');
const syllabicN = codeSet('んンﾝ');
const smallTsu = codeSet('っッｯ');
// What small tsu stands before: a kana that starts with a consonant, not a vowel, n, a small
// kana, the long vowel mark or a sound mark.
const noConsonant = codeSet(bothWidths('あいうえおアイウエオんンーぁぃぅぇぉゃゅょっァィゥェォャュョッ') + 'ｰﾞﾟ');
const isKana = (code) => (code >= 0x3041 && code <= 0x30fc) || (code >= 0xff66 && code <= 0xff9f);
const isHan = (code) => code >= 0x4e00 && code <= 0x9fff;
const isHalfWidthKana = (code) => code >= 0xff66 && code <= 0xff9f;

// The extra cost of a kana where it stands, in bits.
function kanaContext(code, before, after) {
  if (smallTsu.has(code) && (!isKana(after) || noConsonant.has(after))) return 8;
  if (smallYo.has(code)) return iRow.has(before) ? 0 : 8;
  if (smallVowelAfter.has(code)) return smallVowelAfter.get(code).has(before) ? 0 : 8;
  if (afterKana.has(code)) return isKana(before) ? 0 : 8;
  if (code === 0xff9e) return voiced.has(before) ? 0 : 10;
  if (code === 0xff9f) return semiVoiced.has(before) ? 0 : 10;
  if (syllabicN.has(code)) return isKana(before) || isHan(before) ? 0 : 5;
  return 0;
}

// The extra cost of a character of an East Asian `script` where it stands, in bits: no hanzi,
// kana or Hangul inside an ASCII word ("Par d閒aut"), no kanji inside a half-width one, kana
// after the kana they follow, and a blank between two hanzi as spacedHan says.
function eastAsianContext(script, code, before, after, twoBefore) {
  if (isAsciiLetter(before) && isAsciiLetter(after)) return 5;
  const japanese = script === 'japanese';
  if (japanese && isKana(code)) return kanaContext(code, before, after);
  if (!isHan(code)) return 0;
  if (japanese && isHalfWidthKana(before) && isHalfWidthKana(after)) return 8;
  return before === 0x20 && isHan(twoBefore) ? spacedHan[script] : 0;
}

// The extra cost of a Windows-1252 character where it stands, in bits: a letter with a
// diacritic stands beside plain letters ("Canción") or alone as a word ("à"), not in a run of
// signs, which is how the bytes of East Asian text read; a quote opens after a gap or closes
// before one, and no sign stands between two letters, but the apostrophe ("l’été").
function latinContext(code, before, after) {
  const letterBeside = isAsciiLetter(before) || isAsciiLetter(after);
  if (isLatinLetter(code)) {
    if (letterBeside) return 0;
    if (isGap(before) && isGap(after)) return 2;
    return isLatinLetter(before) || isLatinLetter(after) ? 4 : 10;
  }
  if (code === 0x2019) return 0;
  if (isAsciiLetter(before) && isAsciiLetter(after)) return 12;
  if ((before >= 0x80 && !isLatinLetter(before)) || (after >= 0x80 && !isLatinLetter(after))) return 10;
  return 0;
}

// The most that one byte above 0x7F can save, in bits: a reading's score times this and the
// count of such bytes is how much likelier than noise the reading makes the bytes.
export const bitsPerHighByte = bitsPerByte + bitsPerAscii;

// How well `text`, the reading of a sample in `encoding`, reads as text of its script: the
// bits its characters save against noise, per bit that the sample's `highBytes` (bytes above
// 0x7F, and those TCVN3 or VISCII read as letters, of `bytes` in all) and the ASCII bytes taken into wider characters could save. At
// most 1, since no character costs less than nothing and each takes a byte above 0x7F and at
// most one ASCII byte for each; at least scoreBounds[0], when every character is impossible
// (and every title a Japanese one of kanji alone).
export function readingScore(text, encoding, highBytes, bytes) {
  const script = scriptOf[encoding];
  const costs = costTables()[script];
  const latin = script === 'latin';
  const japanese = script === 'japanese';
  const most = quarters(impossible);
  let cost = 0; // in quarters of a bit
  let ascii = 0;
  // Whether the title read so far holds kanji, and kana: a quarter of Japanese titles are
  // written in kanji alone, nearly every Chinese one.
  let han = false;
  let kana = false;
  for (let at = 0; at <= text.length; at += 1) {
    let code = at < text.length ? text.charCodeAt(at) : 0x0a;
    if (code < 0x20 && controlLetter[code]) {
      // A byte that TCVN3 or VISCII reads as a letter, read as a control: no title holds one.
      cost += quarters(impossible);
      continue;
    }
    if (code < 0x80) {
      if (code === 0x0a) {
        if (han && !kana) cost += quarters(kanjiAlone);
        han = false;
        kana = false;
      }
      ascii += 1;
      continue;
    }
    const before = text.charCodeAt(at - 1);
    let quartersOf;
    if (code >= 0xd800 && code <= 0xdbff) {
      code = text.codePointAt(at);
      at += 1;
      // Past the BMP: emoji and symbols in Windows-1252 never, in the East Asian sets the
      // rarest ideographs.
      quartersOf = latin ? most : quarters(26);
    } else {
      quartersOf = costs[code];
    }
    const after = text.charCodeAt(at + 1);
    if (latin) {
      quartersOf += quarters(latinContext(code, before, after));
    } else {
      quartersOf += quarters(eastAsianContext(script, code, before, after, text.charCodeAt(at - 2)));
      if (japanese) {
        han ||= isHan(code);
        kana ||= isKana(code);
      }
    }
    cost += quartersOf < most ? quartersOf : most;
  }
  const taken = bytes + 1 - highBytes - ascii; // the loop's closing line feed is not one of `bytes`
  return (bitsPerByte * highBytes + bitsPerAscii * taken - cost / 4) / (bitsPerHighByte * highBytes);
}

// The reading score's bounds, for a sample with a byte above 0x7F.
export const scoreBounds = [(bitsPerByte - impossible - kanjiAlone) / bitsPerHighByte, 1];
