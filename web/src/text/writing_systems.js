// The script a letter's titles are written in, as the page read them: what a letter names
// beside its count, and the `lang` its titles get, so that a browser draws Han characters in
// the forms of the language they are written in. It says what the titles show and guesses
// no language that they cannot show.
import {decodeTitles} from './title_encodings.js';
import {chineseForm, onlySimplified, onlyTraditional} from './chinese_forms.js';

// The codes, which are also the titles' `lang` (but 'latin', which names no language):
// 'ja' Japanese, 'zh-Hant' and 'zh-Hans' Chinese in Traditional and Simplified forms, 'zh'
// Chinese whose form the titles do not tell, 'ko' Korean, 'vi' Vietnamese, 'latin' the Latin
// alphabet.
export const scripts = ['ja', 'zh-Hant', 'zh-Hans', 'zh', 'ko', 'vi', 'latin'];

const kana = /[\p{Script=Hiragana}\p{Script=Katakana}]/u;
// Hangul, and letters of any script, but for the Hangul fillers, which show nothing.
const hangul = /(?![\u115f\u1160\u3164\uffa0])\p{Script=Hangul}/u;
const letter = /(?![\u115f\u1160\u3164\uffa0])\p{L}/u;
const han = /\p{Script=Han}/u;
// Letters that Vietnamese writes and the other languages of Latin letters do not: ơ, ư, đ and
// the vowels with two marks or a dot below (Latin Extended Additional's Vietnamese block).
const vietnamese = /[\u0110\u0111\u01a0\u01a1\u01af\u01b0\u1ea0-\u1ef9]/u;
const combiningMark = /[\u0300-\u036f]/;
const latin = /\p{Script=Latin}/u;
const plain = /^[\x00-\x7f]*$/;
const asciiLetter = /[A-Za-z]/;
// How the page shows a character that has no picture (visible_text.js): its code point, not text.
const codePoint = /<U\+[0-9A-F]{4,6}>/g;

// What one title shows, by the strongest sign it holds: kana make it Japanese whatever else it
// holds (ＬＯＶＥマシーン); Hangul, Korean; other Han characters, Chinese or Japanese.
function titleKind(title) {
  const text = title.includes('<U+') ? title.replace(codePoint, '') : title;
  if (plain.test(text)) return asciiLetter.test(text) ? 'latin' : 'none';
  if (kana.test(text)) return 'kana';
  if (hangul.test(text)) return 'hangul';
  if (han.test(text)) return 'han';
  // Vietnamese letters may come as a vowel and its marks, one after the other.
  if (vietnamese.test(text) || (combiningMark.test(text) && vietnamese.test(text.normalize('NFC')))) return 'vi';
  if (latin.test(text)) return 'latin';
  return letter.test(text) ? 'other' : 'none';
}

// A share of the titles that shows a letter's script even among titles in another (a Japanese
// letter holds titles in English, a Chinese one a title with の): at least a tenth.
const tells = (some, all) => some > 0 && some * 10 >= all;

// The form that Han titles are written in, told by the characters only one form writes: when
// nearly all of those (nine in ten) are of one form.
function chineseTitlesForm(titles) {
  let traditional = 0;
  let simplified = 0;
  for (const title of titles) {
    for (let at = 0; at < title.length; at += 1) {
      const form = chineseForm(title.charCodeAt(at));
      if (form === onlyTraditional) traditional += 1;
      else if (form === onlySimplified) simplified += 1;
    }
  }
  if (traditional > 9 * simplified) return 'zh-Hant';
  if (simplified > 9 * traditional) return 'zh-Hans';
  return 'zh';
}

// The titles looked at, at most: spread over the letter, they tell its script as all of them
// would, in a time that does not grow with the letter.
const sampleTitles = 2048;

// The script of a letter's `titles` (decoded, as shown or not), read in `encoding` (a label of
// title_encodings.js): one of `scripts`, or null when there are no songs or no title shows a letter
// of these scripts (digits only, or another alphabet in most titles).
//
// Kana in a tenth of the Han and kana titles make the letter Japanese, and Hangul in most of
// them Korean. Han titles without these are in the form that their encoding writes: Japanese
// for Shift_JIS and EUC-JP, Korean for EUC-KR, Traditional Chinese for Big5, Simplified for
// GB18030; read as UTF-8, in the form their characters tell, else 'zh'. Without Han, kana or
// Hangul in a tenth of the titles, Vietnamese letters in a tenth of those in Latin letters make
// the letter Vietnamese; Latin letters in most titles, 'latin'.
export function titleScript(encoding, titles) {
  const kinds = {kana: 0, hangul: 0, han: 0, vi: 0, latin: 0, other: 0, none: 0};
  const hanTitles = [];
  const step = Math.max(1, Math.floor(titles.length / sampleTitles));
  for (let song = 0; song < titles.length; song += step) {
    const title = titles[song];
    const kind = titleKind(title);
    kinds[kind] += 1;
    if (kind === 'han') hanTitles.push(title);
  }
  const eastAsian = kinds.kana + kinds.hangul + kinds.han;
  const latinLetters = kinds.vi + kinds.latin;
  const withLetters = eastAsian + latinLetters + kinds.other;
  if (withLetters === 0 || kinds.other > eastAsian + latinLetters) return null;
  if (tells(eastAsian, withLetters)) {
    if (kinds.hangul > kinds.kana + kinds.han) return 'ko';
    if (tells(kinds.kana, kinds.kana + kinds.han)) return 'ja';
    switch (encoding) {
      case 'shift_jis': case 'euc-jp': return 'ja';
      case 'euc-kr': return 'ko';
      case 'big5': return 'zh-Hant';
      case 'gb18030': return 'zh-Hans';
      default: return chineseTitlesForm(hanTitles);
    }
  }
  if (tells(kinds.vi, latinLetters)) return 'vi';
  return latinLetters > 0 ? 'latin' : null;
}

// The `lang` of text in `script` (one of `scripts`, or null for titles that show none of them):
// the script's language; for the Latin alphabet, which many languages write, a language
// undetermined in Latin letters (`und-Latn`), and for none of these scripts an undetermined
// one (`und`). Neither claims the page's language for the titles, so a screen reader reads them
// with its own voice rather than the page's, and a browser takes no language's forms for them.
export const scriptLang = (script) => {
  if (script === 'latin') return 'und-Latn';
  return script ?? 'und';
};

const eastAsian = new Set(['ja', 'ko', 'zh-Hant', 'zh-Hans', 'zh']);
const chinese = new Set(['zh-Hant', 'zh-Hans', 'zh']);

// The `lang` of one title of a letter in `script` (titleScript's), read in `encoding`: what the
// title itself shows, told by the same signs as its letter's script. A title that shows the
// letter's script, or none (digits, signs), has the letter's; one in another script has that
// script's, never the letter's: Latin letters in a Japanese letter are `und-Latn`, Hangul is
// Korean anywhere. Han characters take the letter's language in a letter of Han, kana or
// Hangul (hanja in a Korean letter, kanji in a Japanese one), and kana in a Chinese letter stay
// Chinese (后来の我们); elsewhere a title of Han is judged alone, as titleScript judges a letter.
export function titleLang(script, title, encoding) {
  switch (titleKind(title)) {
    case 'none': return scriptLang(script);
    case 'latin': return scriptLang(script === 'vi' ? 'vi' : 'latin');
    case 'vi': return 'vi';
    case 'hangul': return 'ko';
    case 'kana': return chinese.has(script) ? script : 'ja';
    case 'han': return scriptLang(eastAsian.has(script) ? script : titleScript(encoding, [title]));
    default: return scriptLang(null);
  }
}

// The script of a letter's songs (the core's positions of their titles in `catalogue`; the
// count's sample of them) read in `encoding`: only the titles that titleScript looks at are
// decoded.
export function songsScript(catalogue, {titleOffsets, titleSizes}, encoding) {
  const step = Math.max(1, Math.floor(titleOffsets.length / sampleTitles));
  const picked = (array) => array.filter((_, song) => song % step === 0);
  const sample = {titleOffsets: picked(titleOffsets), titleSizes: picked(titleSizes)};
  return titleScript(encoding, decodeTitles(catalogue, sample, encoding));
}
