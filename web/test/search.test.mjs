// searchKey, searchTexts and matchingSongs: a query finds what people type.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {matchingSongs, searchKey, searchTexts} from '../src/text/title_search.js';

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
