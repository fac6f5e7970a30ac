// searchKey, searchTexts and matchingSongs: a query finds what people type.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {joinedKeys, matchingJoined, matchingSongs, searchKey, searchTexts} from '../src/text/title_search.js';
import {blockRange, codePointsByName, codePointsWith, unicodeCharacters, unicodeFilesOrSkip as unicodeFiles}
  from '../support/unicode_data.mjs';
import {randomFrom} from '../support/title_corpus.mjs';

test('folding: case, marks, width, kana and blanks', () => {
  const cases = [
    ['Canción', 'cancion'],
    ['Diễm Xưa', 'diem xua'],
    ['ĐÊM ĐÔNG đêm', 'dem dong dem'],
    ['Straße', 'strasse'],
    ['Ｌ Ｏ Ｖ Ｅマシーン', 'l o v eマシーン'],
    ['ＬＯＶＥマシーン', 'loveマシーン'],
    ['ｶﾗｵｹ', 'カラオケ'],
    ['ﾏﾂｹﾝｻﾝﾊﾞ', 'マツケンサンバ'], // a half-width voicing mark joins its kana
    ['からおけ', 'カラオケ'],
    ['ガラス', 'ガラス'], // voicing marks stay: カ and ガ differ
    ['  Moon\u3000 River  ', 'moon river'],
    ['MOON river', 'moon river'],
    ['사랑해', '사랑해'],
    ['７００', '700'],
    ['Łódź', 'lodz'],
    ['Ðð Đđ Ħħ Iı Łł Øø ß Ææ Œœ Þþ', 'dd dd hh ii ll oo ss aeae oeoe thth'], // letters that carry their mark
    ['𝐋𝐎𝐕𝐄', 'love'], // beyond the BMP, to the text's last character
    ['Love\u{101fd}', 'love'], // a combining mark beyond the BMP (U+101FD, of the first high surrogate)
    ['사랑해'.normalize('NFD'), '사랑해'], // Hangul as conjoining jamo, as macOS file names write it
  ];
  for (const [text, key] of cases) assert.equal(searchKey(text), key, text);
});

test('a query finds titles as people type it, and numbers when it is digits', () => {
  const numbers = [700001, 700002, 400001, 400002, 400003, 100001, 123];
  const titles = ['Canción del mariachi', 'Diễm Xưa', 'ＬＯＶＥマシーン', 'ｶﾗｵｹ天国', 'カラオケ', 'Đêm đông', 'Moon 700'];
  const texts = searchTexts(numbers, titles);
  const cases = [
    ['cancion', [0]],
    ['CANCIÓN DEL', [0]],
    ['diem xua', [1]],
    ['dem dong', [5]],
    ['love', [2]],
    ['ｶﾗｵｹ', [3, 4]],
    ['カラオケ', [3, 4]],
    ['からおけ', [3, 4]],
    ['  moon  ', [6]],
    ['7000', [0, 1]], // part of the number, unpadded
    ['700', [0, 1, 6]], // the number or the title
    ['123', [6]],
    ['00002', [1, 3]],
    ['0012', []], // numbers are unpadded: 123 is not 000123
    ['７０００', [0, 1]],
    ['0 d', []],
    ['zzz', []],
  ];
  for (const [query, wanted] of cases) assert.deepEqual(matchingSongs(texts, query), wanted, query);
});

test('an empty query matches every song; `within` is looked among, in its order', () => {
  const texts = searchTexts([1, 2, 3, 4], ['a b', 'b', 'ab', 'c']);
  assert.deepEqual(matchingSongs(texts, ''), [0, 1, 2, 3]);
  assert.deepEqual(matchingSongs(texts, '   '), [0, 1, 2, 3]);
  assert.deepEqual(matchingSongs(texts, 'b', [3, 2, 0]), [2, 0]);
  assert.deepEqual(matchingSongs(texts, 'b', []), []);
});

test('no fold is cut short, however many characters it makes', () => {
  // U+FDFA folds to the 18 characters of its words, U+337F (㍿) to four.
  const phrase = '\u0635\u0644\u0649 \u0627\u0644\u0644\u0647 \u0639\u0644\u064a\u0647 \u0648\u0633\u0644\u0645';
  assert.equal(searchKey('\ufdfa'), phrase);
  const titles = ['short', `${'\ufdfa'.repeat(15)} love`, `${'\u337f'.repeat(70)} love`, `${'é'.repeat(300)}\ufdfa love`];
  assert.equal(searchKey(titles[1]), `${phrase.repeat(15)} love`);
  assert.equal(searchKey(titles[2]), `${'株式会社'.repeat(70)}love`); // no blank beside kanji
  assert.equal(searchKey(titles[3]), `${'e'.repeat(300)}${phrase} love`);
  assert.deepEqual(matchingSongs(searchTexts([1, 2, 3, 4], titles), 'love'), [1, 2, 3]);
});

test('punctuation and apostrophes do not stand between words', () => {
  const titles = ["Don't Stop Believin'", "Rock 'n' Roll", 'Rock ’n’ Roll Star', 'AC/DC', 'Hi-Fi (Live)',
    '¿Dónde estás corazón?', 'Earth, Wind & Fire', 'secret base ～君がくれたもの～', '津軽海峡・冬景色',
    '会いたくて 会いたくて', '보고 싶다', 'ＬＯＶＥマシーン', 'Ｌｏｖｅ！ Ｌｏｖｅ！'];
  const texts = searchTexts(titles.map((_, song) => 100 + song), titles);
  const cases = [
    ['dont stop', [0]],
    ["don't stop believin'", [0]],
    ['DON’T STOP', [0]],
    ['rock n roll', [1, 2]],
    ["rock 'n' roll", [1, 2]],
    ['ac dc', [3]],
    ['ac/dc', [3]],
    ['AC-DC', [3]],
    ['hi fi live', [4]],
    ['donde estas corazon', [5]],
    ['earth wind fire', [6]],
    ['base 君がくれたもの', [7]],
    ['津軽海峡冬景色', [8]],
    ['津軽海峡 冬景色', [8]],
    ['会いたくて会いたくて', [9]],
    ['보고싶다', [10]],
    ['love マシーン', [11]],
    ['love love', [12]],
    ['love! love!', [12]],
  ];
  for (const [query, wanted] of cases) assert.deepEqual(matchingSongs(texts, query), wanted, query);
});

test('Chinese finds Chinese in either form', () => {
  const titles = ['後來', '后来的我们', '髮如雪', '发如雪', '乾杯', '菊花臺', '說好的幸福呢', '晴天', 'カラオケ'];
  const texts = searchTexts(titles.map((_, song) => 600001 + song), titles);
  const cases = [
    ['后来', [0, 1]],
    ['後來', [0, 1]],
    ['後來的我們', [1]],
    ['发如雪', [2, 3]],
    ['髮如雪', [2, 3]],
    ['干杯', [4]],
    ['菊花台', [5]],
    ['说好的幸福呢', [6]],
    ['晴天', [7]],
    ['からおけ', [8]],
  ];
  for (const [query, wanted] of cases) assert.deepEqual(matchingSongs(texts, query), wanted, query);
});

test('each hiragana is found by the katakana Unicode names alike, to the last; the code points past them stay', (t) => {
  const [text] = unicodeFiles(t, 'UnicodeData.txt') ?? [];
  if (!text) return;
  const characters = unicodeCharacters(text);
  const byName = codePointsByName(characters);
  const pairs = [];
  for (const [code, {name}] of characters) {
    const katakana = byName.get(name.replace(/^HIRAGANA /, 'KATAKANA '));
    if (code <= 0xffff && name.startsWith('HIRAGANA ') && katakana !== undefined) pairs.push([code, katakana]);
  }
  // Among them the first letter ぁ, the last ゖ, and the iteration marks ゝ and ゞ.
  for (const code of [0x3041, 0x3096, 0x309d, 0x309e]) assert.ok(pairs.some(([hiragana]) => hiragana === code), code.toString(16));
  const character = (code) => String.fromCharCode(code);
  const texts = searchTexts(pairs.map((_, song) => song + 1), pairs.map(([, katakana]) => `${character(katakana)}ー`));
  const notFound = pairs.filter(([hiragana], song) => !matchingSongs(texts, character(hiragana)).includes(song))
    .map(([hiragana, katakana]) => `${character(hiragana)} ${character(katakana)}`);
  assert.deepEqual(notFound, []);
  // Just before the first and after the last: no letters, left as they are.
  for (const code of [0x3040, 0x3097]) {
    assert.equal(characters.has(code), false);
    assert.equal(searchKey(character(code)), character(code));
  }
});

test('no blank stays beside Han, kana or Hangul, to the ends of their ranges; just past them it stays', (t) => {
  const [blocks, scripts, syllableTypes] = unicodeFiles(t, 'Blocks.txt', 'Scripts.txt', 'HangulSyllableType.txt') ?? [];
  if (!blocks) return;
  const block = (name) => blockRange(blocks, name);
  const syllables = [...codePointsWith(syllableTypes, 'LV'), ...codePointsWith(syllableTypes, 'LVT')];
  const [, katakanaEnd] = block('Katakana');
  const katakana = [...codePointsWith(scripts, 'Katakana')].filter((code) => code <= katakanaEnd);
  // Each range: its first and last code point, as Unicode's files give them.
  const ranges = [
    ['々 〆 〇', [0x3005, 0x3007]],
    ['Katakana, from its first letter (the block starts with ゠, punctuation)', [Math.min(...katakana), katakanaEnd]],
    ['CJK Unified Ideographs, from Extension A', [block('CJK Unified Ideographs Extension A')[0], block('CJK Unified Ideographs')[1]]],
    ['Hangul Syllables', [Math.min(...syllables), Math.max(...syllables)]],
    ['CJK Compatibility Ideographs', block('CJK Compatibility Ideographs')],
    ['Hangul Jamo', block('Hangul Jamo')],
    ['Hangul Compatibility Jamo', block('Hangul Compatibility Jamo')],
    ['Katakana Phonetic Extensions', block('Katakana Phonetic Extensions')],
  ];
  // Punctuation folds to a blank itself: 〈 after 〇, ゠ before ァ, ㈀ (its parentheses) after ㇿ.
  const punctuationPast = [0x3008, 0x30a0, 0x3200];
  const wrong = [];
  for (const [name, [first, last]] of ranges) {
    for (const code of [first, last]) {
      const folded = searchKey(String.fromCharCode(code));
      if (searchKey(`a ${String.fromCharCode(code)}`) !== `a${folded}` || searchKey(`${String.fromCharCode(code)} a`) !== `${folded}a`) {
        wrong.push(`${name}: U+${code.toString(16)} keeps a blank`);
      }
    }
    for (const code of [first - 1, last + 1].filter((past) => !punctuationPast.includes(past))) {
      const folded = searchKey(String.fromCharCode(code));
      if (searchKey(`a ${String.fromCharCode(code)}`) !== `a ${folded}`) wrong.push(`${name}: U+${code.toString(16)}, past it, loses its blank`);
    }
  }
  assert.deepEqual(wrong, []);
});

test('a search of the joined keys finds what a search of each key finds, across the parts they are joined in', () => {
  const random = randomFrom(29);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const words = ['love', 'Love Me', 'ラブ', 'らぶ', '', '12', '7', 'Song 7', 'songs', 'a', 'aa', 'Canción', 'cancion 1'];
  for (let round = 0; round < 60; round += 1) {
    const count = 1 + Math.floor(random() * 40);
    const titles = Array.from({length: count}, () => Array.from({length: Math.floor(random() * 3)}, () => pick(words)).join(' '));
    const numbers = Uint32Array.from({length: count}, () => Math.floor(random() * 900000));
    const texts = searchTexts(numbers, titles);
    // Joined in parts of random sizes, as the songs are made searchable a slice at a time.
    const joined = {titles: [], numbers: []};
    for (let from = 0; from < count;) {
      const to = Math.min(count, from + 1 + Math.floor(random() * 7));
      joined.titles.push(joinedKeys(texts.titles.slice(from, to), from));
      joined.numbers.push(joinedKeys(texts.numbers.slice(from, to), from));
      from = to;
    }
    for (const query of ['love', 'a', 'aa', '7', '12', '0', 'so', 'ｌｏｖｅ', 'らぶ', 'cancion', ' ', 'x']) {
      assert.deepEqual(matchingJoined(joined, query), matchingSongs(texts, query), `${JSON.stringify(titles)} ${query}`);
    }
  }
});
