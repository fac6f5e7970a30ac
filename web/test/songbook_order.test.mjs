// songbookSections: the songbook's order and headings per script, as printed songbooks have
// them; the Chinese count of characters; the collations taken and their fallback.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {titleReading} from '../src/text/japanese_readings.js';
import {chineseCharacterCount, chineseNumeral, orderedText, songbookSections, songbookSteps, titleCollation, titleCollator}
  from '../src/text/songbook_sections.js';
import {songOrder} from '../src/text/table_sort.js';
import {languages, makeTitle, randomFrom} from '../support/title_corpus.mjs';
import {blockRange, codePointsByName, unicodeCharacters, unicodeFilesOrSkip} from '../support/unicode_data.mjs';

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
    'N: Nana / Nube',
    'Ñ: Ñandú', // a letter of its own, after N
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
    'あ: ぁ / 愛唄 / あいのうた / ｱｲﾗﾌﾞﾕｰ / ヴィーナス', // 愛唄 あいうた
    'か: かもめ / がんばれ',
    'さ: さくら / サクラ色 / 『さよなら』',
    'た: たんぽぽ',
    'な: ナミダ',
    'は: ぴあの',
    'ま: まつり',
    'や: 𠮷野家 / ゆず / 夜空ノムコウ', // by their readings; 𠮷, beyond the table, is passed over (野家)
    'ら: らいおん',
    'わ: わたし / んー',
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
const latin = [...'ABCDEFGHIJKLMNÑOPQRSTUVWXYZ'];
const chineseCounts = Array.from({length: 60}, (_, at) => `${chineseNumeral(at + 1)}字`);
const allHeadings = {
  'latin': ['#', ...latin],
  'vi': ['#', ...'AĂÂBCDĐEÊFGHIJKLMNÑOÔƠPQRSTUƯVWXYZ'],
  'ko': ['#', ...'ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ', ...latin],
  'ja': ['#', ...'あかさたなはまやらわ', ...latin],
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
    // Within a section, word by word from the first character that counts; Japanese titles of
    // the kana rows by their reading first.
    const collator = titleCollator(script);
    const kanaRow = (heading) => script === 'ja' && 'あかさたなはまやらわ'.includes(heading);
    for (const {heading, songs: inSection} of sections) {
      const key = kanaRow(heading) ? (song) => titleReading(titles[song]) : (song) => orderedText(titles[song]);
      for (let at = 1; at < inSection.length; at += 1) {
        const [before, after] = [inSection[at - 1], inSection[at]];
        const order = collator.compare(key(before), key(after)) || (script === 'ja' ? collator.compare(titles[before], titles[after]) : 0);
        assert.ok(order < 0 || (order === 0 && before < after), `${language.name} ${heading}: ${titles[before]} before ${titles[after]}`);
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
  assert.equal(titleCollation('latin'), 'es');
  assert.equal(titleCollation(null), 'es');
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
  const [text] = unicodeFilesOrSkip(t, 'UnicodeData.txt') ?? [];
  if (!text) return null;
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
  const [blocks] = unicodeFilesOrSkip(t, 'Blocks.txt') ?? [];
  if (!blocks) return;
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

test('Latin, Vietnamese and Spanish titles go word by word: a blank before any letter, outer punctuation counting for nothing', () => {
  const cases = [
    ['vi', ['Mùa xuân Ai Cập', 'Mùa xuân A Phú Hãn', 'Mùa xuân'], ['M: Mùa xuân / Mùa xuân A Phú Hãn / Mùa xuân Ai Cập']],
    ['latin', ['Adiós del Río', 'Adiós de Otoño', '¡Adiós!'], ['A: ¡Adiós! / Adiós de Otoño / Adiós del Río']],
    ['latin', ['Love me do', 'Lovely day', 'Love', 'Love, Love Me Do'], ['L: Love / Love me do / Love, Love Me Do / Lovely day']],
    // Ñ after N inside a word too, as Spanish orders it.
    ['latin', ['Caña', 'Canzone', 'Cana'], ['C: Cana / Canzone / Caña']],
  ];
  for (const [script, titles, expected] of cases) assert.deepEqual(sectionsOf(script, titles), expected, titles.join());
});

test('Ñ has its heading after N wherever titles are Latin, written whole or as N and a combining tilde', () => {
  const titles = ['Ñandú', 'Nube', 'N\u0303o', 'ñu', 'Oso'];
  const latinPart = ['N: Nube', 'Ñ: Ñandú / N\u0303o / ñu', 'O: Oso'];
  for (const script of ['latin', 'vi', 'ja', 'ko', 'zh-Hant', 'zh-Hans', null]) {
    assert.deepEqual(sectionsOf(script, titles), latinPart, String(script));
  }
});

test('the table sorts by title as the songbook orders a heading: Ñ after N, word by word, punctuation around counting for nothing', () => {
  const titles = ['Nube', 'Ñandú', '¡Ay, Jalisco!', 'Adiós del Río', 'Adiós de Otoño', 'Nada', 'Ñaña', 'Ay', 'Song 10', 'Song 9'];
  const sorted = (direction) => songOrder({numbers: titles.map((_, at) => at), titles}, 'title', direction, 'latin')
    .map((song) => titles[song]);
  const ascending = ['Adiós de Otoño', 'Adiós del Río', 'Ay', '¡Ay, Jalisco!', 'Nada', 'Nube', 'Ñandú', 'Ñaña', 'Song 9', 'Song 10'];
  assert.deepEqual(sorted('ascending'), ascending);
  assert.deepEqual(sorted('descending'), [...ascending].reverse());
  // Vietnamese by its own collation, word by word.
  const vietnamese = ['Mùa xuân Ai Cập', 'Mùa xuân A Phú Hãn'];
  assert.deepEqual(songOrder({numbers: [1, 2], titles: vietnamese}, 'title', 'ascending', 'vi'), [1, 0]);
  // Equal titles keep their file order, either way.
  assert.deepEqual(songOrder({numbers: [1, 2, 3], titles: ['a', '"a"', 'a']}, 'title', 'descending', 'latin'), [0, 1, 2]);
});

// Titles of known readings, as a Japanese songbook files them: the reading each is filed by is
// the one given here, kanji and kana titles together in each row.
const japaneseTitles = [
  ['天城越え', 'あまぎごえ'], ['愛燦燦', 'あいさんさん'], ['あの鐘を鳴らすのは', 'あのかねをならすのは'], ['あいのうた', 'あいのうた'],
  ['川の流れのように', 'かわのながれのように'], ['北国の春', 'きたぐにのはる'], ['かもめ', 'かもめ'], ['神田川', 'かんだがわ'],
  ['津軽海峡・冬景色', 'つがるかいきょうふゆげしき'], ['東京砂漠', 'とうきょうさばく'], ['時の流れに身をまかせ', 'ときのながれにみをまかせ'],
  ['舟唄', 'ふなうた'], ['松の木小唄', 'まつのきこうた'], ['雪國', 'ゆきぐに'], ['夜空ノムコウ', 'よぞらのむこう'],
  ['ゆず', 'ゆず'], ['わたし', 'わたし'], ['恋人よ', 'こいびとよ'], ['さくら', 'さくら'], ['青い山脈', 'あおいさんみゃく'],
];

test('a Japanese title that starts with kanji is filed under the row of its reading, and every row goes by reading', () => {
  const titles = japaneseTitles.map(([title]) => title);
  const rows = [...'あかさたなはまやらわ'];
  // The row of each reading given: the first of the rows its first kana does not come before.
  const collator = new Intl.Collator('ja');
  const rowOf = (reading) => rows.findLast((row) => collator.compare(row, reading[0]) <= 0);
  const expected = [];
  for (const row of rows) {
    const inRow = japaneseTitles.filter(([, reading]) => rowOf(reading) === row)
      .sort(([, a], [, b]) => collator.compare(a, b)).map(([title]) => title);
    if (inRow.length > 0) expected.push(`${row}: ${inRow.join(' / ')}`);
  }
  assert.deepEqual(sectionsOf('ja', titles), expected);
  assert.ok(!sectionsOf('ja', titles).some((line) => line.startsWith('漢字')));
});

test('a Japanese title whose start has no known reading is filed by what can be read of it, else under #', () => {
  // 𠮷 is read by no table: 𠮷のうた by のうた.
  assert.deepEqual(sectionsOf('ja', ['𠮷のうた', '𠮷', 'なみだ']), ['#: 𠮷', 'な: なみだ / 𠮷のうた']);
});

test('the songbook made a step at a time is the one made at once, and says how far it is', () => {
  const random = randomFrom(77);
  for (const language of languages) {
    const titles = Array.from({length: 5000}, () => makeTitle(language, random));
    const numbers = titles.map(() => Math.floor(random() * 1e6));
    const songs = [...titles.keys()];
    for (const by of ['title', 'number']) {
      const book = {numbers, titles, songs, script: scriptOf[language.name], by};
      const steps = songbookSteps(book);
      const shares = [];
      let next;
      while (!(next = steps.next()).done) shares.push(next.value);
      assert.ok(shares.length >= 5000 / 512, `${language.name} ${by}: ${shares.length} steps`);
      assert.ok(shares.every((share, at) => share >= 0 && share <= 1 && (at === 0 || share >= shares[at - 1])));
      assert.deepEqual(next.value, songbookSections(book), `${language.name} ${by}`);
    }
    // By number, as a stable sort orders them.
    const byNumber = songbookSections({numbers, titles, songs, script: null, by: 'number'})[0].songs;
    assert.deepEqual(byNumber, [...songs].sort((a, b) => numbers[a] - numbers[b] || a - b), language.name);
  }
});
