// songbookSections: the songbook's order and headings per script, as printed songbooks have
// them; the Chinese count of characters; the collations taken and their fallback.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {chineseCharacterCount, chineseNumeral, songbookSections, titleCollation} from '../src/text/songbook_sections.js';
import {languages, makeTitle, randomFrom} from '../support/title_corpus.mjs';
import {blockRange, codePointsByName, missingUnicodeData, unicodeCharacters, unicodeDataFile} from '../support/unicode_data.mjs';

// The sections of `titles` (all of them, given in the order written) as "heading: title / title".
function sectionsOf(script, titles, songs = [...titles.keys()]) {
  const numbers = titles.map((_, at) => 400001 + at);
  return songbookSections({numbers, titles, songs, script})
    .map(({heading, songs}) => `${heading}: ${songs.map((song) => titles[song]).join(' / ')}`);
}

// Each script's titles in a scrambled order, and the songbook they make.
const scripts = [
  ['latin', ['Zorro', 'Ábaco', '99 Luftballons', 'Ñandú', 'Nube', 'Nana', 'abba', '(I Can\'t Get No) Satisfaction',
    'Ölberg', 'Æon', 'Song 10', 'Song 2', ' Yesterday', 'yellow', 'ＬＯＶＥ', 'Σίγμα', 'Émile', 'Eagle', '¡Ay, Jalisco!',
    '¿Quién será?', '"Heroes"', '$5 Shake', '♪ La La', '...', 'Amor'], [
    // Punctuation before the first letter counts for neither the heading nor the order; a sign does.
    '#: ... / ♪ La La / $5 Shake / 99 Luftballons / Σίγμα',
    'A: Ábaco / abba / Æon / Amor / ¡Ay, Jalisco!', // Æ as ae
    'E: Eagle / Émile',
    'H: "Heroes"',
    'I: (I Can\'t Get No) Satisfaction',
    'L: ＬＯＶＥ',
    'N: Nana / Ñandú / Nube',
    'O: Ölberg',
    'Q: ¿Quién será?',
    'S: Song 2 / Song 10',
    'Y: yellow /  Yesterday',
    'Z: Zorro',
  ]],
  // Ă written as A and a combining breve; Ậ, whose dot below is a tone mark, under Â.
  ['vi', ['Ước mơ', 'Uống', 'Ai', 'Ăn năn', 'Ánh trăng', 'Âm thầm', 'Đêm đông', 'Dạ khúc', 'Em', 'Ê a', 'Ơn',
    'Ôi', 'Ong', 'Fa', '123', 'Ba', 'Xuân', '"Ước"', 'A\u0306m vang', 'Ập đến'], [
    '#: 123',
    'A: Ai / Ánh trăng',
    'Ă: A\u0306m vang / Ăn năn',
    'Â: Âm thầm / Ập đến',
    'B: Ba',
    'D: Dạ khúc',
    'Đ: Đêm đông',
    'E: Em',
    'Ê: Ê a',
    'F: Fa',
    'O: Ong',
    'Ô: Ôi',
    'Ơ: Ơn',
    'U: Uống',
    'Ư: "Ước" / Ước mơ',
    'X: Xuân',
  ]],
  // The last syllable 힣; a title after a blank; Latin titles after the last Hangul heading.
  ['ko', ['하늘', '사랑', '싸움', '가을', '까치', '나비', '따로', 'Love', '1996', '애인', '愛', '바다', '빠른', 'ㄲ', '【거짓말】',
    '힣', ' 소리', 'Always'], [
    '#: 1996',
    'ㄱ: 가을 / 【거짓말】 / ㄲ / 까치',
    'ㄴ: 나비',
    'ㄷ: 따로',
    'ㅂ: 바다 / 빠른',
    'ㅅ: 사랑 /  소리 / 싸움',
    'ㅇ: 愛 / 애인', // 愛 reads 애
    'ㅎ: 하늘 / 힣',
    'A: Always',
    'L: Love',
  ]],
  ['ja', ['夜空ノムコウ', 'さくら', 'サクラ色', 'かもめ', 'がんばれ', 'ｱｲﾗﾌﾞﾕｰ', 'あいのうた', 'Love Song', '1999',
    'わたし', 'ヴィーナス', 'んー', 'らいおん', '愛唄', 'ゆず', 'ぴあの', 'ぁ', 'たんぽぽ', 'ナミダ', 'まつり', '「ＬＯＶＥマシーン」',
    '『さよなら』', '♡ハート', '𠮷野家', 'Apple', 'ーー'], [
    '#: ♡ハート / ーー / 1999', // the long vowel mark is no kana of a row
    'あ: ぁ / あいのうた / ｱｲﾗﾌﾞﾕｰ / ヴィーナス',
    'か: かもめ / がんばれ',
    'さ: さくら / サクラ色 / 『さよなら』',
    'た: たんぽぽ',
    'な: ナミダ',
    'は: ぴあの',
    'ま: まつり',
    'や: ゆず',
    'ら: らいおん',
    'わ: わたし / んー',
    '漢字: 愛唄 / 夜空ノムコウ / 𠮷野家', // 𠮷 is beyond the BMP
    'A: Apple',
    'L: Love Song / 「ＬＯＶＥマシーン」',
  ]],
  // By strokes: 一 1, 人 十 2, 大 3, 中 月 4, 我 7, 愛 13.
  ['zh-Hant', ['愛', '我愛你', '月亮代表我的心', '中', '人', '大海', 'Baby 對不起', '一生 (Live)', 'Super Star', '十',
    '2002年的第一場雪', '(Live)', '「大海」', '十年後的我們還在一起', '我們的故事還沒有結束呢', 'Apple'], [
    '一字: 人 / 十 / 中 / 愛',
    '二字: 一生 (Live) / 大海 / 「大海」',
    '三字: 我愛你',
    '四字: Baby 對不起',
    '七字: 2002年的第一場雪 / 月亮代表我的心',
    '十字: 十年後的我們還在一起',
    '十一字: 我們的故事還沒有結束呢',
    'A: Apple',
    'L: (Live)',
    'S: Super Star',
  ]],
  // By pinyin: ài, dà, rén, zhōng; dàhǎi, nǐhǎo.
  ['zh-Hans', ['中', '人', '大', '爱', '你好', '大海', 'Super Star', '月亮代表我的心'], [
    '一字: 爱 / 大 / 人 / 中',
    '二字: 大海 / 你好',
    '七字: 月亮代表我的心',
    'S: Super Star',
  ]],
  // Nothing to tell: A to Z.
  [null, ['b', 'A', '7', ''], [
    '#:  / 7',
    'A: A',
    'B: b',
  ]],
];

test('by title, each script has the headings and the order of its printed songbooks', () => {
  for (const [script, titles, expected] of scripts) assert.deepEqual(sectionsOf(script, titles), expected, String(script));
});

test('every heading stands once, and every song once, whatever the order the songs come in', () => {
  for (const [script, titles] of scripts) {
    const sections = sectionsOf(script, titles, [...titles.keys()].reverse());
    assert.deepEqual(sections, sectionsOf(script, titles), String(script));
    const headings = sections.map((line) => line.slice(0, line.indexOf(': ')));
    assert.equal(new Set(headings).size, headings.length, String(script));
  }
});

// Every heading a script's songbook can have, in print order.
const latin = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'];
const chineseCounts = Array.from({length: 60}, (_, at) => `${chineseNumeral(at + 1)}字`);
const allHeadings = {
  'latin': ['#', ...latin],
  'vi': ['#', ...'AĂÂBCDĐEÊFGHIJKLMNOÔƠPQRSTUƯVWXYZ'],
  'ko': ['#', ...'ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ', ...latin],
  'ja': ['#', ...'あかさたなはまやらわ', '漢字', ...latin],
  'zh-Hans': ['#', ...chineseCounts, ...latin],
  'zh-Hant': ['#', ...chineseCounts, ...latin],
};
const scriptOf = {'Chinese (simplified)': 'zh-Hans', 'Chinese (traditional)': 'zh-Hant', 'Japanese': 'ja', 'Korean': 'ko',
  'Spanish': 'latin', 'Vietnamese': 'vi', 'English': 'latin'};

test('1500 titles of each language: every song once, headings in print order, each section collated', () => {
  for (const language of languages) {
    const script = scriptOf[language.name];
    const random = randomFrom(1500);
    const titles = Array.from({length: 1500}, () => makeTitle(language, random));
    const songs = [...titles.keys()].filter((song) => song % 7 !== 3); // a search let these through
    const sections = songbookSections({numbers: titles.map((_, at) => at), titles, songs, script});
    const printed = sections.flatMap((section) => section.songs);
    assert.deepEqual([...printed].sort((a, b) => a - b), songs, language.name);
    // The headings, in the order the script has them, each once.
    const headings = sections.map((section) => section.heading);
    const places = headings.map((heading) => allHeadings[script].indexOf(heading));
    assert.ok(places.every((place, at) => place >= 0 && (at === 0 || place > places[at - 1])), `${language.name}: ${headings}`);
    assert.ok(headings.length >= (script.startsWith('zh') ? 6 : 8), `${language.name}: ${headings}`);
    const collator = new Intl.Collator(titleCollation(script), {numeric: true, ignorePunctuation: true});
    for (const {heading, songs: inSection} of sections) {
      for (let at = 1; at < inSection.length; at += 1) {
        const [before, after] = [inSection[at - 1], inSection[at]];
        assert.ok(collator.compare(titles[before], titles[after]) < 0 || (collator.compare(titles[before], titles[after]) === 0 && before < after),
          `${language.name} ${heading}: ${titles[before]} before ${titles[after]}`);
      }
    }
  }
});

test('only the songs given are printed; equal titles keep their file order', () => {
  const titles = ['b', 'a', 'B', 'a', 'c'];
  const numbers = [5, 4, 3, 2, 1];
  const sections = songbookSections({numbers, titles, songs: [4, 3, 1, 0], script: 'latin'});
  assert.deepEqual(sections, [{heading: 'A', songs: [1, 3]}, {heading: 'B', songs: [0]}, {heading: 'C', songs: [4]}]);
});

test('by number or as shown, one section without a heading', () => {
  const titles = ['b', 'a', 'c', 'd'];
  const numbers = [30, 10, 20, 10];
  const songs = [2, 0, 3, 1];
  assert.deepEqual(songbookSections({numbers, titles, songs, script: 'ja', by: 'number'}), [{heading: null, songs: [1, 3, 2, 0]}]);
  assert.deepEqual(songbookSections({numbers, titles, songs, script: 'ja', by: 'shown'}), [{heading: null, songs}]);
  assert.deepEqual(songbookSections({numbers, titles, songs: [], script: 'ja'}), []);
  assert.throws(() => songbookSections({numbers, titles, songs, script: 'ja', by: 'date'}));
});

test('a Chinese title counts its hanzi, a Latin word or a number as one, and no bracketed addition', () => {
  const cases = [
    ['愛', 1],
    ['月亮代表我的心', 7],
    ['我愛你 (Live)', 3],
    ['我愛你（Live版）', 3],
    ['【粵】上海灘', 3],
    ['[MV] 十年', 2],
    ['Baby 對不起', 4],
    ["Don't Cry 別哭", 4],
    ['2002年的第一場雪', 7],
    ['Ｂａｂｙ 對不起', 4], // full-width as plain
    ['忘記你我做不到!!', 7],
    ['  你 好  ', 2],
    ['(愛你)', 2], // nothing but a bracket: what it holds
    ['雨（一）(二', 2], // an unclosed bracket counts
  ];
  for (const [title, count] of cases) assert.equal(chineseCharacterCount(title), count, title);
});

test('the number of characters in Chinese numerals', () => {
  const cases = [[1, '一'], [2, '二'], [9, '九'], [10, '十'], [11, '十一'], [19, '十九'], [20, '二十'], [21, '二十一'],
    [99, '九十九'], [100, '一百'], [101, '一百零一'], [110, '一百一十'], [111, '一百一十一'], [251, '二百五十一']];
  for (const [number, numeral] of cases) assert.equal(chineseNumeral(number), numeral, String(number));
});

test('stroke order for Traditional and pinyin for Simplified where the engine has them', () => {
  assert.equal(titleCollation('zh-Hant'), 'zh-Hant-u-co-stroke');
  assert.equal(titleCollation('zh-Hans'), 'zh-Hans-u-co-pinyin');
  assert.equal(titleCollation('zh'), 'zh');
  for (const script of ['ja', 'ko', 'vi']) assert.equal(titleCollation(script), script);
  assert.equal(titleCollation('latin'), 'en');
  assert.equal(titleCollation(null), 'en');
});

test('an engine without the stroke and pinyin collations orders Chinese in plain zh order', (t) => {
  // Such an engine ignores the collation asked for, as ICU without the data does: the root order.
  const Collator = Intl.Collator;
  t.after(() => { Intl.Collator = Collator; });
  Intl.Collator = class extends Collator {
    constructor(locale, options) {
      super(/-u-co-/.test(locale) ? 'und' : locale, options);
    }
  };
  assert.equal(titleCollation('zh-Hant'), 'zh');
  assert.equal(titleCollation('zh-Hans'), 'zh');
  // Plain zh is pinyin in full ICU: the counts stay, the order within them is zh's.
  assert.deepEqual(sectionsOf('zh-Hant', ['愛', '中', '人', '大海']), ['一字: 愛 / 人 / 中', '二字: 大海']);
});

test('Korean without a collation that reads hanja puts a hanja title under #', (t) => {
  const Collator = Intl.Collator;
  t.after(() => { Intl.Collator = Collator; });
  Intl.Collator = class extends Collator {
    constructor(locale, options) {
      super(locale === 'ko' ? 'und' : locale, options);
    }
  };
  // The root order has Latin before Hangul: the Latin headings still come after the last Hangul one.
  assert.deepEqual(sectionsOf('ko', ['愛', '애인', 'Love', 'Always', '하늘']), ['#: 愛', 'ㅇ: 애인', 'ㅎ: 하늘', 'A: Always', 'L: Love']);
});

// The heading of each title of `titles` in the songbook of `script`, by title.
function headingsOf(script, titles) {
  const headings = new Array(titles.length);
  const sections = songbookSections({numbers: titles.map((_, at) => at), titles, songs: [...titles.keys()], script});
  for (const {heading, songs} of sections) for (const song of songs) headings[song] = heading;
  return headings;
}

// UnicodeData.txt's characters and their code points by name, or null (the test skipped).
function unicodeNames(t) {
  const text = unicodeDataFile('UnicodeData.txt');
  if (!text) {
    t.skip(missingUnicodeData('UnicodeData.txt'));
    return null;
  }
  const characters = unicodeCharacters(text);
  return {characters, byName: codePointsByName(characters)};
}

test('every Hangul syllable, and an initial written as a jamo, stands under its initial consonant as Unicode names it', (t) => {
  const names = unicodeNames(t);
  if (!names) return;
  const {characters, byName} = names;
  // A consonant's heading: the letter of its name, a tense one (SSANG-) under the plain one, a
  // cluster (RIEUL-KIYEOK) under its first; null when the name is no consonant's of a heading.
  const consonantHeadings = 'ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ';
  const headingOf = (consonant) => {
    const plain = consonant.replace(/^SSANG/, '').split('-')[0];
    const letter = String.fromCharCode(byName.get(`HANGUL LETTER ${plain}`) ?? 0);
    return consonantHeadings.includes(letter) ? letter : null;
  };
  const titles = [];
  const expected = [];
  // Every syllable, by the initial jamo its canonical decomposition starts with.
  for (let code = 0xac00; code <= 0xd7a3; code += 1) {
    const initial = characters.get(String.fromCharCode(code).normalize('NFD').charCodeAt(0)).name;
    titles.push(String.fromCharCode(code));
    expected.push(headingOf(initial.replace('HANGUL CHOSEONG ', '')));
  }
  // A title written as conjoining jamo (as macOS file names hold Hangul): its initial, of the
  // modern ones (those that make a syllable); an old one (ᄓ, the first after them) under #.
  for (const [code, {name}] of characters) {
    if (!name.startsWith('HANGUL CHOSEONG ')) continue;
    const title = `${String.fromCharCode(code)}\u1161`;
    const modern = title.normalize('NFC').length === 1;
    if (!modern && code !== 0x1113) continue;
    titles.push(title);
    expected.push(modern ? headingOf(name.replace('HANGUL CHOSEONG ', '')) : '#');
  }
  // A lone compatibility jamo, of the modern letters before the Hangul filler: its first consonant.
  for (const [code, {name}] of characters) {
    if (!name.startsWith('HANGUL LETTER ') || code >= 0x3164 || headingOf(name.replace('HANGUL LETTER ', '')) === null) continue;
    titles.push(String.fromCharCode(code));
    expected.push(headingOf(name.replace('HANGUL LETTER ', '')));
  }
  assert.ok(expected.every((heading) => heading !== null));
  const headings = headingsOf('ko', titles);
  const wrong = titles.map((title, at) => `${title} ${headings[at]}`).filter((_, at) => headings[at] !== expected[at]);
  assert.deepEqual(wrong.slice(0, 20), []);
});

test('every kana stands under the row of the syllable Unicode names it by; the long vowel mark under none', (t) => {
  const names = unicodeNames(t);
  if (!names) return;
  const {characters} = names;
  const blocks = unicodeDataFile('Blocks.txt');
  if (!blocks) {
    t.skip(missingUnicodeData('Blocks.txt'));
    return;
  }
  // A syllable's row by its consonant: あ for a vowel alone, か for K and G, ... わ for W and for ん.
  const rows = [['', 'あ'], ['KG', 'か'], ['SZ', 'さ'], ['TD', 'た'], ['N', 'な'], ['HBP', 'は'], ['M', 'ま'], ['Y', 'や'], ['R', 'ら'],
    ['W', 'わ']];
  const rowOf = (syllable) => {
    if (syllable === 'N') return 'わ';
    const consonant = syllable.replace(/[AIUEO]+$/, '');
    return rows.find(([consonants]) => (consonant === '' ? consonants === '' : consonants.includes(consonant[0])))[1];
  };
  const titles = [];
  const expected = [];
  for (const block of ['Hiragana', 'Katakana']) {
    const [first, last] = blockRange(blocks, block);
    for (let code = first; code <= last; code += 1) {
      const character = characters.get(code);
      if (!character || !/^(HIRAGANA|KATAKANA) LETTER /.test(character.name)) continue;
      // A voiced kana (ヴ, ヷ) by the kana it is made of.
      const base = characters.get(character.decomposition[0] ?? code).name;
      titles.push(`${String.fromCharCode(code)}ー`);
      expected.push(rowOf(base.replace(/^(HIRAGANA|KATAKANA) LETTER (SMALL )?/, '')));
    }
  }
  titles.push('ーー', 'ー・ー');
  expected.push('#', '#');
  const headings = headingsOf('ja', titles);
  assert.deepEqual(titles.map((title, at) => `${title} ${headings[at]}`).filter((_, at) => headings[at] !== expected[at]), []);
});
