// searchKey, searchTexts and matchingSongs: a query finds what people type.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {matchingSongs, searchKey, searchTexts} from '../src/search.js';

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
