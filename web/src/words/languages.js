// The languages the page speaks, which one it opens in, and its messages in it: placeholders
// filled, numbers written as the language writes them, plurals chosen by its rules.
import {english} from './en.js';
import {spanish} from './es.js';
import {japanese} from './ja.js';
import {korean} from './ko.js';
import {vietnamese} from './vi.js';
import {simplifiedChinese} from './zh-Hans.js';
import {traditionalChinese} from './zh-Hant.js';

// Each language by its code (also the page's `lang`) and its own name, in the order the
// language control lists them; the scripts of song titles its readers read, first the most at
// home (text/writing_systems.js's codes): a reader of Chinese reads either form, their own
// first; and whether it sets a space between sentences (Japanese and Chinese do not).
export const pageLanguages = [
  {code: 'en', name: 'English', words: english, scripts: ['latin'], sentenceGap: ' '},
  {code: 'ja', name: '日本語', words: japanese, scripts: ['ja'], sentenceGap: ''},
  {code: 'zh-Hans', name: '简体中文', words: simplifiedChinese, scripts: ['zh-Hans', 'zh', 'zh-Hant'], sentenceGap: ''},
  {code: 'zh-Hant', name: '繁體中文', words: traditionalChinese, scripts: ['zh-Hant', 'zh', 'zh-Hans'], sentenceGap: ''},
  {code: 'ko', name: '한국어', words: korean, scripts: ['ko'], sentenceGap: ' '},
  {code: 'vi', name: 'Tiếng Việt', words: vietnamese, scripts: ['vi'], sentenceGap: ' '},
  {code: 'es', name: 'Español', words: spanish, scripts: ['latin'], sentenceGap: ' '},
];
const byCode = new Map(pageLanguages.map((language) => [language.code, language]));
export const defaultLanguage = 'en';

// The page's language for one of the browser's (a BCP 47 tag, as in navigator.languages), or
// null when it speaks none of it. Chinese goes by its script, which Taiwan, Hong Kong and Macao
// write Traditional (zh-TW, zh-HK, zh-MO, zh-Hant) and the others Simplified (zh, zh-CN, zh-SG).
function languageFor(tag) {
  let locale;
  try {
    locale = new Intl.Locale(tag);
  } catch {
    return null; // not a language tag
  }
  if (locale.language === 'zh') return locale.maximize().script === 'Hant' ? 'zh-Hant' : 'zh-Hans';
  return byCode.has(locale.language) ? locale.language : null;
}

// The language the page opens in: the first of the browser's preferred languages that it
// speaks, else English.
export function preferredLanguage(browserLanguages) {
  for (const tag of browserLanguages ?? []) {
    const code = languageFor(tag);
    if (code) return code;
  }
  return defaultLanguage;
}

// The language chosen on the page before, kept in `storage` (localStorage) under this key; null
// when there is none, or storage cannot be read (a browser may refuse it, on file:// too).
const storageKey = 'songlist.language';
export function savedLanguage(storage) {
  try {
    const code = storage?.getItem(storageKey);
    return byCode.has(code) ? code : null;
  } catch {
    return null;
  }
}

// Keeps the choice where storage allows it; where it does not, the choice lasts for the page.
export function saveLanguage(storage, code) {
  try {
    storage?.setItem(storageKey, code);
  } catch {
    // Storage refused or full: nothing to keep it in.
  }
}

const placeholder = /\{(\w+)\}/g;

// The words of the language `code`: say(key, values) gives a message with its placeholders
// filled (a number as the language writes it, 30,534 or 30.534), and parts(key, values) the same
// as a list of texts and {name, value} for each placeholder, for a view that wraps some values
// in elements of their own; `sentences(...texts)` sets sentences one after the other as the
// language does, with `sentenceGap` between them; `scripts`, the scripts its readers read
// (pageLanguages').
export function wordsIn(code) {
  const language = byCode.get(code);
  if (!language) throw new RangeError(`the page does not speak ${code}`);
  const numbers = new Intl.NumberFormat(code);
  const plurals = new Intl.PluralRules(code);
  const shown = (value) => (typeof value === 'number' ? numbers.format(value) : String(value));

  function message(key, values) {
    const entry = language.words[key];
    if (entry === undefined) throw new RangeError(`no message ${key}`);
    if (typeof entry === 'string') return entry;
    if (typeof values.count !== 'number') throw new TypeError(`${key} needs a count`);
    return entry[plurals.select(values.count)] ?? entry.other;
  }

  function parts(key, values = {}) {
    const template = message(key, values);
    const result = [];
    let last = 0;
    for (const match of template.matchAll(placeholder)) {
      if (!(match[1] in values)) throw new TypeError(`${key} needs ${match[1]}`);
      if (match.index > last) result.push(template.slice(last, match.index));
      result.push({name: match[1], value: shown(values[match[1]])});
      last = match.index + match[0].length;
    }
    if (last < template.length) result.push(template.slice(last));
    return result;
  }

  const say = (key, values) => parts(key, values).map((part) => (typeof part === 'string' ? part : part.value)).join('');
  const {sentenceGap} = language;
  const sentences = (...texts) => texts.filter((text) => text !== '').join(sentenceGap);
  return {code, name: language.name, say, parts, sentences, sentenceGap, scripts: language.scripts,
    number: (value) => numbers.format(value)};
}

// The message that names each script of text/writing_systems.js.
export const scriptWords = {
  'ja': 'scriptJapanese',
  'zh-Hant': 'scriptTraditionalChinese',
  'zh-Hans': 'scriptSimplifiedChinese',
  'zh': 'scriptChinese',
  'ko': 'scriptKorean',
  'vi': 'scriptVietnamese',
  'latin': 'scriptLatin',
};
