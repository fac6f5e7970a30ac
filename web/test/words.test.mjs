// The page's words: every language has every message, with the same placeholders, in its own
// words; the language the page opens in; messages filled as each language writes them.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {scripts} from '../src/text/writing_systems.js';
import {defaultLanguage, pageLanguages, preferredLanguage, savedLanguage, saveLanguage, scriptWords, wordsIn}
  from '../src/words/languages.js';
import {englishLeft, withoutNames} from './english_left.mjs';

const english = pageLanguages.find(({code}) => code === 'en').words;
const others = pageLanguages.filter(({code}) => code !== 'en');
// A message's texts: itself, or each of its plural forms.
const variants = (entry) => (typeof entry === 'string' ? [entry] : Object.values(entry));
const placeholders = (text) => [...text.matchAll(/\{(\w+)\}/g)].map((match) => match[1]).sort();
const allPlaceholders = (entry) => [...new Set(variants(entry).flatMap(placeholders))].sort();

test('every language has every message, with the same placeholders', () => {
  for (const {code, words} of others) {
    assert.deepEqual(Object.keys(words).sort(), Object.keys(english).sort(), code);
    for (const [key, entry] of Object.entries(english)) {
      const wanted = allPlaceholders(entry);
      for (const text of variants(words[key])) assert.deepEqual(placeholders(text), wanted, `${code} ${key}: ${text}`);
    }
  }
});

test('plural forms are those of the language\'s rules, and chosen by a count', () => {
  for (const {code, words} of pageLanguages) {
    const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
    for (const [key, entry] of Object.entries(words)) {
      if (typeof entry === 'string') continue;
      assert.ok('other' in entry, `${code} ${key} has no other form`);
      for (const form of Object.keys(entry)) assert.ok(categories.includes(form), `${code} ${key}: ${form}`);
      assert.ok(allPlaceholders(entry).includes('count'), `${code} ${key} has no count to choose by`);
      assert.ok(categories.length > 1, `${code} ${key}: the language has no plural forms`);
    }
  }
});

test('no English is left in another language\'s messages', () => {
  for (const {code, words} of others) {
    for (const [key, entry] of Object.entries(words)) {
      for (const text of variants(entry)) {
        assert.deepEqual(englishLeft(code, text), [], `${code} ${key}: ${text}`);
        // A message the same as English is English, unless it holds only names and signs.
        if (variants(english[key]).includes(text)) assert.doesNotMatch(withoutNames(text), /\p{L}/u, `${code} ${key}: ${text}`);
      }
    }
  }
});

test('the page opens in the first of the browser\'s languages that it speaks', () => {
  const cases = [
    [['ja-JP', 'en-US'], 'ja'],
    [['fr-FR', 'de', 'es-MX'], 'es'],
    [['ko'], 'ko'],
    [['vi-VN'], 'vi'],
    [['en-GB', 'ja'], 'en'],
    [['zh-TW'], 'zh-Hant'],
    [['zh-HK'], 'zh-Hant'],
    [['zh-MO'], 'zh-Hant'],
    [['zh-Hant'], 'zh-Hant'],
    [['zh-Hant-CN'], 'zh-Hant'],
    [['zh'], 'zh-Hans'],
    [['zh-CN'], 'zh-Hans'],
    [['zh-SG'], 'zh-Hans'],
    [['zh-Hans'], 'zh-Hans'],
    [['zh-Hans-HK'], 'zh-Hans'],
    [['fr', 'de'], defaultLanguage],
    [[], defaultLanguage],
    [undefined, defaultLanguage],
    [['not a tag', '', 'ko-KR'], 'ko'],
  ];
  for (const [tags, code] of cases) assert.equal(preferredLanguage(tags), code, JSON.stringify(tags));
  assert.equal(defaultLanguage, 'en');
});

test('a choice is kept where storage works, and forgotten where it does not', () => {
  const store = new Map();
  const storage = {getItem: (key) => store.get(key) ?? null, setItem: (key, value) => store.set(key, String(value))};
  assert.equal(savedLanguage(storage), null);
  saveLanguage(storage, 'vi');
  assert.equal(savedLanguage(storage), 'vi');
  storage.setItem([...store.keys()][0], 'klingon');
  assert.equal(savedLanguage(storage), null, 'a value that is not a language is no choice');
  const refusing = {getItem() { throw new DOMException('denied', 'SecurityError'); },
    setItem() { throw new DOMException('full', 'QuotaExceededError'); }};
  assert.equal(savedLanguage(refusing), null);
  assert.doesNotThrow(() => saveLanguage(refusing, 'ja'));
  assert.equal(savedLanguage(undefined), null);
  assert.doesNotThrow(() => saveLanguage(null, 'ja'));
});

test('messages are filled with numbers and plurals as each language writes them', () => {
  const cases = [
    ['en', 'shownCatalogue', {name: 'a.bin', count: 7895922}, 'Catalogue: a.bin (7,895,922 bytes)'],
    ['en', 'shownCatalogue', {name: 'a.bin', count: 1}, 'Catalogue: a.bin (1 byte)'],
    ['en', 'printSongbookSongs', {count: 0}, 'Print songbook (0 songs)'],
    ['en', 'printSongbookSongs', {count: 1}, 'Print songbook (1 song)'],
    ['en', 'searchMatches', {count: 6, total: 20000}, '6 of 20,000 songs match'],
    ['es', 'printSongbookSongs', {count: 1}, 'Imprimir cancionero (1 canción)'],
    ['es', 'printSongbookSongs', {count: 2}, 'Imprimir cancionero (2 canciones)'],
    ['es', 'printSongbookSongs', {count: 1000000}, 'Imprimir cancionero (1.000.000 canciones)'], // many: as other
    ['es', 'searchMatches', {count: 1, total: 30534}, '1 de 30.534 canciones coincide'],
    ['vi', 'searchMatches', {count: 1500, total: 30534}, 'Khớp 1.500/30.534 bài'],
    ['ja', 'printSongbookSongs', {count: 1}, '歌本を印刷（1曲）'],
    ['ja', 'statusListed', {edition: 2, total: 30926, letter: 'J', count: 1500},
      '第2版の曲カタログで、全30,926曲です。言語 J の曲は1,500曲です。'],
    ['zh-Hant', 'songbookPage', {page: 3, pages: 12}, '第 3 頁，共 12 頁'],
    ['ko', 'songbookHeading', {catalogue: '노래.bin', letter: 'K', count: 12000}, '노래.bin · 언어 K · 12,000곡'],
    // A value that is text is never read as a placeholder or a number.
    ['en', 'noMatches', {query: '{count} 1000'}, 'No songs match “{count} 1000”.'],
  ];
  for (const [code, key, values, text] of cases) assert.equal(wordsIn(code).say(key, values), text, `${code} ${key}`);
});

test('a message comes in parts, so that a view can set a value apart', () => {
  assert.deepEqual(wordsIn('en').parts('fileControlName', {name: 'a\u202eb.bin'}),
    ['Choose a catalogue (open now: ', {name: 'name', value: 'a\u202eb.bin'}, ')']);
  assert.deepEqual(wordsIn('ja').parts('encodingAlso', {encoding: 'Big5'}),
    [{name: 'encoding', value: 'Big5'}, ' の可能性もあります。']);
  assert.deepEqual(wordsIn('en').parts('clearSearch'), ['Clear search']);
});

test('a message asked for wrongly fails, rather than showing something half made', () => {
  const words = wordsIn('en');
  assert.throws(() => words.say('noSuchMessage'), RangeError);
  assert.throws(() => words.say('noMatches', {}), /needs query/);
  assert.throws(() => words.say('printSongbookSongs', {count: '3'}), /needs a count/);
  assert.throws(() => wordsIn('fr'), RangeError);
});

test('the languages are listed by their own names, and every script has its name', () => {
  assert.deepEqual(pageLanguages.map(({code, name}) => `${code} ${name}`),
    ['en English', 'ja 日本語', 'zh-Hans 简体中文', 'zh-Hant 繁體中文', 'ko 한국어', 'vi Tiếng Việt', 'es Español']);
  for (const {code} of pageLanguages) assert.equal(new Intl.Locale(code).toString(), code);
  assert.deepEqual(Object.keys(scriptWords).sort(), [...scripts].sort());
  for (const key of Object.values(scriptWords)) assert.ok(key in english, key);
});

// The encoding's line is its sentences one after the other: the encoding used, the other it
// might be, and the titles read in another; each must end as a sentence ends, or two run into
// one ("제목을 읽은 인코딩: Shift_JIS Big5 인코딩일 수도 있습니다.").
test('the sentences of the encoding\'s line are whole in every language', () => {
  for (const {code} of pageLanguages) {
    const words = wordsIn(code);
    const line = [words.say('encodingUsed', {encoding: 'Shift_JIS'}), words.say('encodingAlso', {encoding: 'Big5'}),
      ...[1, 3].map((count) => words.say('encodingOtherwise', {count, encoding: 'UTF-8'}))];
    for (const sentence of line) assert.match(sentence, /[.。]$/u, `${code}: ${sentence}`);
    assert.match(words.say('encodingOtherwise', {count: 3, encoding: 'UTF-8'}), /3/u, code);
  }
});
