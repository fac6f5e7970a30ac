// titleScript: the script a letter's titles are written in, as they read, and nothing they do
// not show.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {scriptLang, scripts, titleLang, titleScript} from '../src/text/writing_systems.js';
import {showControls} from '../src/text/visible_text.js';
import {languages, makeLetter, randomFrom} from '../support/title_corpus.mjs';

const many = (count, title) => Array.from({length: count}, (_, at) => `${title} ${at}`);

test('each letter is named by what its titles show', () => {
  const cases = [
    ['no songs', 'utf-8', [], null],
    ['English', 'utf-8', ['Moon River', 'Yesterday'], 'latin'],
    ['Spanish', 'windows-1252', ['Canción del mariachi', 'Bésame mucho'], 'latin'],
    ['Vietnamese', 'utf-8', ['Diễm Xưa', 'Đêm đông'], 'vi'],
    ['Vietnamese written as letters and marks', 'utf-8', ['Die\u0302\u0303m Xu\u031ba'], 'vi'],
    ['Japanese with kana', 'utf-8', ['夜空ノムコウ', '千本桜'], 'ja'],
    ['half-width katakana', 'utf-8', ['ｶﾗｵｹ'], 'ja'],
    ['Korean', 'utf-8', ['사랑해', '보고 싶다'], 'ko'],
    ['Korean in EUC-KR', 'euc-kr', ['사랑해'], 'ko'],
    ['hanja in EUC-KR', 'euc-kr', ['春香傳'], 'ko'],
    ['kanji in Shift_JIS', 'shift_jis', ['天城越え', '津軽海峡冬景色'], 'ja'],
    ['kanji in EUC-JP', 'euc-jp', ['神田川'], 'ja'],
    ['Big5', 'big5', ['晴天', '月亮代表我的心'], 'zh-Hant'],
    ['GB18030', 'gb18030', ['晴天', '月亮代表我的心'], 'zh-Hans'],
    ['UTF-8 Traditional', 'utf-8', ['後來', '說散就散', '晴天'], 'zh-Hant'],
    ['UTF-8 Simplified', 'utf-8', ['后来', '说散就散', '晴天'], 'zh-Hans'],
    ['UTF-8 Han of no form', 'utf-8', ['晴天', '月亮代表我的心'], 'zh'],
    ['UTF-8 Han of both forms', 'utf-8', ['後來', '说散就散'], 'zh'],
    // What the titles show decides, not the encoding picked by hand.
    ['ASCII read as Shift_JIS', 'shift_jis', ['Moon River'], 'latin'],
    ['ASCII read as Big5', 'big5', ['Moon River'], 'latin'],
    ['kana read as Big5', 'big5', ['さくら', 'ありがとう'], 'ja'],
    ['Hangul read as GB18030', 'gb18030', ['사랑해'], 'ko'],
    ['digits only', 'utf-8', ['1999', '2001'], null],
    ['another alphabet', 'utf-8', ['Катюша', 'Подмосковные вечера', 'Moon River'], null],
    ['a title shown with its hidden characters', 'utf-8', ['<U+202E>', '<U+3164><U+FE0F>'], null],
    ['Hangul fillers alone', 'utf-8', ['\u3164', '\uffa0', 'Moon'], 'latin'],
    // Vietnamese letters: đ alone; the first and the last of Latin Extended Additional's (Ạ U+1EA0,
    // ỹ U+1EF9), and the letters just before and after them, which are not Vietnamese.
    ['đ alone', 'utf-8', ['đi đâu'], 'vi'],
    ['Ạ, the first', 'utf-8', ['MẠNH'], 'vi'],
    ['ỹ, the last', 'utf-8', ['Mỹ Tâm'], 'vi'],
    ['ẟ and Ỻ, just past them', 'utf-8', ['ẟelta', 'Ỻan'], 'latin'],
    // Windows-1258 writes ê, ơ, ư whole and the tones as combining marks after them.
    ['a tone mark after ê', 'utf-8', ['V\u00ea\u0300 qu\u00ea'], 'vi'],
    // The rules at their edges: Hangul in most of the titles, not half; another alphabet in
    // more of them, not as many.
    ['as many Hangul titles as Han ones', 'utf-8', ['사랑', '晴天'], 'zh'],
    ['as many titles in another alphabet as in Latin letters', 'utf-8', ['Катюша', 'Moon River'], 'latin'],
  ];
  for (const [name, encoding, titles, script] of cases) assert.equal(titleScript(encoding, titles), script, name);
});

test('a letter\'s script shows through titles in other scripts, but not a stray title', () => {
  const cases = [
    ['Japanese, most titles English', 'utf-8', [...many(6, 'Lemon'), ...many(4, 'さくら')], 'ja'],
    ['Japanese kanji, a few with kana', 'utf-8', [...many(18, '千本桜'), ...many(2, '夜空ノムコウ')], 'ja'],
    ['Chinese with one title of kana', 'utf-8', [...many(20, '后来'), 'さくら'], 'zh-Hans'],
    ['Korean with English and hanja', 'utf-8', [...many(5, 'Love'), ...many(3, '사랑'), '春香傳'], 'ko'],
    ['Vietnamese, half of it English', 'utf-8', [...many(5, 'Hello'), ...many(5, 'Diễm Xưa')], 'vi'],
    ['English with one Chinese title', 'utf-8', [...many(30, 'Moon River'), '後來'], 'latin'],
    ['English with one Vietnamese title', 'utf-8', [...many(30, 'Moon River'), 'Diễm Xưa'], 'latin'],
    ['Traditional with a few Simplified', 'utf-8', [...many(40, '後來的我們'), '后来'], 'zh-Hant'],
  ];
  for (const [name, encoding, titles, script] of cases) assert.equal(titleScript(encoding, titles), script, name);
});

test('the Chinese form is told by nine in ten of the characters that only one form writes, not fewer', () => {
  // 後 only Traditional writes, 们 only Simplified; 天 both.
  const titles = (traditional, simplified) => [...Array(traditional).fill('後天'), ...Array(simplified).fill('们天')];
  const cases = [[[10, 1], 'zh-Hant'], [[9, 1], 'zh'], [[1, 10], 'zh-Hans'], [[1, 9], 'zh'], [[3, 3], 'zh']];
  for (const [[traditional, simplified], script] of cases) {
    assert.equal(titleScript('utf-8', titles(traditional, simplified)), script, `${traditional} to ${simplified}`);
  }
});

test('a large letter is judged on a sample spread over it', () => {
  const titles = [...many(20000, 'Moon River'), ...many(10926, '後來')];
  // Interleaved, as a catalogue holds them; a sample spread over the letter sees both.
  const mixed = titles.map((_, at) => titles[(at * 7919) % titles.length]);
  assert.equal(titleScript('utf-8', mixed), 'zh-Hant');
  assert.equal(titleScript('utf-8', many(30926, 'Moon River')), 'latin');
});

// Letters made of the song titles of title_corpus.mjs, in every encoding each language is written
// in: never a wrong script; UTF-8 Chinese letters tell their form when they are not tiny.
test('letters of every language, in each of its encodings', () => {
  const expected = {'Chinese (simplified)': 'zh-Hans', 'Chinese (traditional)': 'zh-Hant', Japanese: 'ja',
    Korean: 'ko', Spanish: 'latin', Vietnamese: 'vi', English: 'latin'};
  const wrong = [];
  for (const language of languages) {
    for (const encoding of language.encodings) {
      for (const size of [10, 300]) {
        const random = randomFrom(size + encoding.length * 31 + language.name.length);
        for (let letter = 0; letter < 50; letter += 1) {
          const {titles} = makeLetter(language, encoding, size, random);
          const script = titleScript(encoding, titles.map(showControls));
          const right = expected[language.name];
          const untold = encoding === 'utf-8' && size === 10 && script === 'zh' && right.startsWith('zh');
          if (script !== right && !untold) wrong.push(`${language.name} in ${encoding}, ${size} titles: ${script}`);
        }
      }
    }
  }
  assert.deepEqual(wrong, []);
});

test('a script\'s lang is its language; Latin letters, and titles of none of the scripts, an undetermined one', () => {
  assert.deepEqual([...scripts, null].map(scriptLang), ['ja', 'zh-Hant', 'zh-Hans', 'zh', 'ko', 'vi', 'und-Latn', 'und']);
  for (const script of [...scripts, null]) assert.equal(new Intl.Locale(scriptLang(script)).toString(), scriptLang(script));
});

// A title's lang says what the title shows: never its letter's language for a title in another
// script, whatever the page's language.
test('each title\'s lang is its own script\'s, in a letter of any script', () => {
  const cases = [
    // The letter's own script, or no script at all: the letter's.
    ['ja', 'utf-8', 'さくら', 'ja'],
    ['ja', 'shift_jis', '千本桜', 'ja'],
    ['ja', 'utf-8', '1999', 'ja'],
    ['ko', 'euc-kr', '사랑해', 'ko'],
    ['ko', 'euc-kr', '春香傳', 'ko'],
    ['zh-Hant', 'big5', '後來', 'zh-Hant'],
    ['zh-Hans', 'gb18030', '后来の我们', 'zh-Hans'],
    ['vi', 'utf-8', 'Diễm Xưa', 'vi'],
    ['vi', 'utf-8', 'Anh Oi', 'vi'],
    ['latin', 'utf-8', 'Moon River', 'und-Latn'],
    ['latin', 'utf-8', '¡Ay, Jalisco!', 'und-Latn'],
    [null, 'utf-8', '2001', 'und'],
    // Another script: its own, never the letter's.
    ['ja', 'utf-8', 'Lemon', 'und-Latn'],
    ['ja', 'utf-8', 'ＬＯＶＥマシーン', 'ja'],
    ['ja', 'utf-8', '사랑해', 'ko'],
    ['zh-Hant', 'utf-8', 'Baby', 'und-Latn'],
    ['ko', 'utf-8', 'さくら', 'ja'],
    ['ko', 'utf-8', 'Love wins all', 'und-Latn'],
    ['vi', 'utf-8', '後來', 'zh-Hant'],
    ['latin', 'utf-8', 'Diễm Xưa', 'vi'],
    ['latin', 'big5', '月亮代表我的心', 'zh-Hant'],
    ['latin', 'shift_jis', '神田川', 'ja'],
    ['latin', 'utf-8', '晴天', 'zh'],
    ['latin', 'utf-8', 'Катюша', 'und'],
    [null, 'utf-8', 'Moon River', 'und-Latn'],
  ];
  for (const [script, encoding, title, lang] of cases) assert.equal(titleLang(script, title, encoding), lang, `${script}: ${title}`);
});
