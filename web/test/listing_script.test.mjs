// titleScript: the script a letter's titles are in, as the songbook orders them, from the
// encoding they are read in or from the characters of titles read as UTF-8.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {titleScript} from '../src/listing_script.js';

test('a legacy encoding of East Asia tells the script; UTF-8 titles tell it by their characters', () => {
  const repeat = (count, title) => Array.from({length: count}, (_, at) => `${title} ${at}`);
  const cases = [
    ['shift_jis', ['Love'], 'ja'],
    ['euc-jp', [], 'ja'],
    ['big5', ['愛'], 'zh-Hant'],
    ['gb18030', ['爱'], 'zh-Hans'],
    ['euc-kr', ['사랑'], 'ko'],
    // Japanese among English titles, and titles of kanji beside those with kana.
    ['utf-8', [...repeat(8, 'Love Song'), 'さくら', '夜空'], 'ja'],
    ['utf-8', [...repeat(20, '夜空'), ...repeat(3, 'ノムコウ')], 'ja'],
    // A kana or two in a Chinese letter do not make it Japanese.
    ['utf-8', [...repeat(40, '月亮代表我的心'), '君の名は'], 'zh'],
    ['utf-8', [...repeat(5, '사랑해'), '愛'], 'ko'],
    ['utf-8', [...repeat(5, 'Hello'), 'Diễm Xưa', 'Đêm đông'], 'vi'],
    ['utf-8', ['Diễm Xưa'.normalize('NFD')], 'vi'], // its marks written apart
    ['windows-1252', ['Canción', 'Ñandú'], 'latin'],
    ['utf-8', ['1999', '2002', '!!!'], null],
    ['utf-8', [], null],
  ];
  for (const [encoding, titles, script] of cases) assert.equal(titleScript(encoding, titles), script, `${encoding}: ${titles.join(', ')}`);
});
