// Letters whose titles are not all in one encoding, as catalogues that grew over the years hold
// them: each title that the letter's encoding cannot read is read on its own, and no such title
// changes how the others read; and Vietnamese in its own encodings, told apart from each other
// and from Windows-1252. Fixtures are titles made here, in bytes.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {encodings, judgeEncoding, readTitles, switchesAlphabetInWord, titleReading} from '../src/text/title_encodings.js';
import {decoderFor} from '../src/text/vietnamese_encodings.js';
import {encode, languages, lay} from '../support/title_corpus.mjs';
import {unicodeFilesOrSkip} from '../support/unicode_data.mjs';

// A letter of `titles` ([text, encoding] each) read as the page reads it with 'auto': the
// letter's encoding, every title as shown, and each title read otherwise, by index.
function readAuto(titles) {
  const {catalogue, songs} = lay(titles.map(([text, encoding]) => encode(text, encoding)));
  const judged = judgeEncoding(catalogue, songs);
  const {titles: read, otherwise} = readTitles(catalogue, songs, titleReading(judged.encoding, judged));
  return {encoding: judged.encoding, titles: read, otherwise: Object.fromEntries(otherwise), judged};
}

const titlesOf = (name) => languages.find((language) => language.name === name).titles;
// `count` titles of a language, one after the other as often as needed, in UTF-8.
const utf8Titles = (name, count) => Array.from({length: count}, (_, at) => [titlesOf(name)[at % titlesOf(name).length], 'utf-8']);

// One title in a legacy encoding among UTF-8 titles of its own script, as a catalogue that took
// in a title from an older list holds it; and among Latin ones, whatever the title's script.
const strays = [
  ['Spanish', 'Bésame mucho', 'windows-1252'],
  ['Spanish', '¡Ay, Jalisco, no te rajes!', 'windows-1252'],
  ['Japanese', '夜空ノムコウ', 'shift_jis'],
  ['Korean', '벚꽃 엔딩', 'euc-kr'],
  ['Chinese (simplified)', '月亮代表我的心', 'gb18030'],
  ['Spanish', 'さくら', 'shift_jis'],
  ['English', '사랑해', 'euc-kr'],
];

test('one stray title in a UTF-8 letter is read on its own, and every other title as UTF-8', () => {
  for (const [language, stray, strayEncoding] of strays) {
    // The size, a letter of 330, and a short one; the stray first, in the middle (which
    // a spread sample may step over) and last.
    for (const count of [330, 12]) {
      for (const at of [0, count >> 1, count]) {
        const titles = utf8Titles(language, count);
        titles.splice(at, 0, [stray, strayEncoding]);
        const read = readAuto(titles);
        const where = `${stray} (${strayEncoding}) at ${at} among ${count} ${language} titles`;
        assert.deepEqual(read.titles, titles.map(([text]) => text), where);
        // Among ASCII titles alone, the stray is the only title that tells an encoding: the
        // letter's is its.
        if (language === 'English') {
          assert.deepEqual([read.encoding, read.otherwise], [strayEncoding, {}], where);
        } else {
          assert.deepEqual([read.encoding, read.otherwise], ['utf-8', {[at]: strayEncoding}], where);
        }
      }
    }
  }
});

test('one UTF-8 title in a legacy letter is read as UTF-8, and every other title in the letter\'s encoding', () => {
  const letters = [
    ['Japanese', 'shift_jis', '君と夏祭り'], ['Korean', 'euc-kr', '밤편지'], ['Chinese (simplified)', 'gb18030', '甜蜜蜜'],
    ['Chinese (traditional)', 'big5', '愛拼才會贏'], ['Spanish', 'windows-1252', 'Canción del mariachi'],
    ['Vietnamese', 'vni', 'Diễm Xưa'],
  ];
  for (const [language, encoding, inUtf8] of letters) {
    const titles = titlesOf(language).filter((text) => /[^\x00-\x7f]/.test(text) && encode(text, encoding))
      .slice(0, 20).map((text) => [text, encoding]);
    titles.splice(7, 0, [inUtf8, 'utf-8']);
    const read = readAuto(titles);
    assert.equal(read.encoding, encoding, language);
    assert.deepEqual(read.titles, titles.map(([text]) => text.normalize('NFC')), language);
    assert.deepEqual(read.otherwise, {7: 'utf-8'}, language);
  }
});

// Valid UTF-8 is read as UTF-8, however its scripts mix: the ideographic space, Greek and
// Cyrillic side by side, kana.
test('a letter whose titles are all UTF-8 is UTF-8, whatever scripts they write', () => {
  const titles = ['Ωμέγα Омега', 'さくら\u3000さくら', 'Ελλάδα / Россия', 'カラオケ　ナイト', 'Привет, Αθήνα', 'Moon River'];
  for (const letter of [titles, ...titles.map((title) => [title])]) {
    const read = readAuto(letter.map((text) => [text, 'utf-8']));
    assert.equal(read.encoding, 'utf-8', letter.join(' | '));
    assert.deepEqual(read.titles, letter);
    assert.deepEqual(read.otherwise, {});
  }
});

// Bytes of another encoding that happen to be valid UTF-8 change alphabet inside a word, as no
// writer does: 圣约瑟 in GB18030 reads "ʥԼɪ" (IPA, Armenian, IPA). Such titles are no UTF-8
// text where a legacy encoding reads them as text; titles that write each word in one alphabet
// are.
test('UTF-8 titles that change alphabet inside a word are read in the legacy encoding that reads them', () => {
  const saint = encode('圣约瑟', 'gb18030');
  assert.equal(new TextDecoder('utf-8', {fatal: true}).decode(saint), 'ʥԼɪ');
  // Alone, among ASCII titles, and beside other GB18030 titles: GB18030, every title read in it.
  const ascii = utf8Titles('English', 40);
  for (const titles of [[['圣约瑟', 'gb18030']], [...ascii, ['圣约瑟 (Live)', 'gb18030']],
    [['北京', 'gb18030'], ['圣约瑟', 'gb18030'], ['上海', 'gb18030']]]) {
    const read = readAuto(titles);
    const where = titles.map(([text]) => text).join(' | ');
    assert.deepEqual([read.encoding, read.titles, read.otherwise], ['gb18030', titles.map(([text]) => text), {}], where);
  }
  // Among more UTF-8 titles, one such title is a stray: it does not turn the letter, and, valid
  // UTF-8 in a UTF-8 letter, it reads as UTF-8.
  const chinese = utf8Titles('Chinese (simplified)', 12);
  const withStray = readAuto([...chinese.slice(0, 6), ['圣约瑟', 'gb18030'], ...chinese.slice(6)]);
  assert.equal(withStray.encoding, 'utf-8');
  assert.deepEqual(withStray.titles.filter((_, at) => at !== 6), chinese.map(([text]) => text));
  // Words of one alphabet each, side by side, or a letter and the marks and modifier letters any
  // alphabet writes, are UTF-8: Greek beside Cyrillic and Latin, й written as и and a breve,
  // Ukrainian's apostrophe ʼ, Ewe's ɛ and ɔ (IPA letters) in Latin words, Hebrew with its points,
  // Armenian beside Latin, Greek with a combining accent.
  const texts = ['Ωμέγα Омега', 'Café Москва', 'Мой̆ край', 'мʼята', 'Ɛʋegbe nyɔnu', 'שָׁלוֹם', 'Երևան Café',
    'Αθήνά', 'Привет, Αθήνα'];
  for (const letter of [texts, ...texts.map((text) => [text]), ...texts.map((text) => [...ascii.map(([english]) => english), text])]) {
    const read = readAuto(letter.map((text) => [text, 'utf-8']));
    assert.deepEqual([read.encoding, read.titles, read.otherwise], ['utf-8', letter, {}], letter.at(-1));
  }
});

// Where a letter holds about as many titles that UTF-8 reads as titles it cannot, the count
// alone does not tell: ﾅｸﾌｧ in Shift_JIS is valid UTF-8 ("Ÿ̧"), Bésame in UTF-8 is UTF-8.
test('a letter with as many UTF-8 titles as others is read in what reads its UTF-8 titles better', () => {
  const cases = [
    [[['ﾅｸﾌｧ', 'shift_jis'], ['ｱｲｵﾜ', 'shift_jis']], 'shift_jis', {}],
    [[['ｶﾗｵｹ', 'shift_jis'], ['ﾅｸﾌｧ', 'shift_jis'], ['ｾｲﾅﾝ', 'shift_jis']], 'shift_jis', {}],
    // One title that UTF-8 cannot read is half as many as two it reads: weighed still.
    [[['ﾅｸﾌｧ', 'shift_jis'], ['ｱｲｵﾜ', 'shift_jis'], ['ﾅｸﾌｧ (Live)', 'shift_jis']], 'shift_jis', {}],
    [[['Bésame', 'utf-8'], ['Canción', 'windows-1252']], 'utf-8', {1: 'windows-1252'}],
    [[['夜空ノムコウ', 'shift_jis'], ['さくら', 'utf-8'], ['千本桜', 'shift_jis']], 'shift_jis', {1: 'utf-8'}],
    [[['さくら', 'utf-8'], ['夜空ノムコウ', 'shift_jis'], ['千本桜', 'utf-8']], 'utf-8', {1: 'shift_jis'}],
    [[['사랑해', 'utf-8'], ['밤편지', 'euc-kr']], 'utf-8', {1: 'euc-kr'}],
  ];
  for (const [titles, encoding, otherwise] of cases) {
    const read = readAuto(titles);
    const where = titles.map(([text]) => text).join(' | ');
    assert.deepEqual([read.encoding, read.titles, read.otherwise], [encoding, titles.map(([text]) => text), otherwise], where);
  }
});

// Which letters of two UTF-8 bytes are of one alphabet, at the ends of Unicode's own blocks
// (Blocks.txt): a word that goes from the last code point of one block to the first of the next
// changes alphabet where their scripts differ; a blank, a Latin-1 sign, a character of three
// bytes between them ends the word; modifier letters and combining marks go with any letter.
test('a word changes alphabet where two letters of different scripts stand side by side, at the blocks\' ends', (t) => {
  const [blocksText] = unicodeFilesOrSkip(t, 'Blocks.txt') ?? [];
  if (!blocksText) return;
  const scriptOf = {'Latin-1 Supplement': 'Latin', 'Latin Extended-A': 'Latin', 'Latin Extended-B': 'Latin',
    'IPA Extensions': 'Latin', 'Spacing Modifier Letters': 'any', 'Combining Diacritical Marks': 'any',
    'Greek and Coptic': 'Greek', Cyrillic: 'Cyrillic', 'Cyrillic Supplement': 'Cyrillic', Armenian: 'Armenian',
    Hebrew: 'Hebrew', Arabic: 'Arabic', Syriac: 'Syriac', 'Arabic Supplement': 'Arabic', Thaana: 'Thaana', NKo: 'NKo'};
  const blocks = [...blocksText.matchAll(/^([0-9A-F]{4,6})\.\.([0-9A-F]{4,6}); (.+)$/gm)]
    .map(([, first, last, name]) => ({first: parseInt(first, 16), last: parseInt(last, 16), name}))
    .filter(({first, last}) => first >= 0x80 && last <= 0x7ff);
  assert.deepEqual(blocks.map(({name}) => name), Object.keys(scriptOf));
  // Latin-1's letters start at À: below it, and × and ÷, are signs.
  const ends = (block) => [block.name === 'Latin-1 Supplement' ? 0xc0 : block.first, block.last];
  const text = (...codes) => String.fromCharCode(...codes);
  const wrong = [];
  const expect = (word, switches) => {
    if (switchesAlphabetInWord(word) !== switches) wrong.push(`${[...word].map((c) => c.codePointAt(0).toString(16))} ${switches}`);
  };
  for (const one of blocks) {
    const [first, last] = ends(one);
    if (scriptOf[one.name] === 'any') {
      // Between two Cyrillic letters, and two Latin ones.
      for (const mark of [first, last]) {
        expect(text(0x438, mark, 0x43a), false);
        expect(text(0xe9, mark, 0xe8), false);
      }
      continue;
    }
    expect(text(first, last), false);
    for (const other of blocks) {
      if (scriptOf[other.name] === 'any') continue;
      const [otherFirst] = ends(other);
      const differ = scriptOf[one.name] !== scriptOf[other.name];
      expect(text(last, otherFirst), differ);
      for (const between of [0x20, 0x2d, 0xbf, 0xd7, 0xf7, 0x800, 0x3000]) expect(text(last, between, otherFirst), false);
    }
  }
  assert.deepEqual(wrong, []);
});

// "África" in Windows-1252 is "ﾁfrica" in Shift_JIS, and the two readings cost the same: among
// Latin titles, Windows-1252's is the one.
test('a lone accented title among Latin ones is read as Windows-1252', () => {
  for (const title of ['África central', 'Ça va', 'Édith', 'Àlex']) {
    for (const others of [utf8Titles('English', 1), utf8Titles('English', 1500), utf8Titles('Spanish', 20)]) {
      const titles = [...others];
      titles.splice(others.length >> 1, 0, [title, 'windows-1252']);
      const read = readAuto(titles);
      assert.equal(read.titles[others.length >> 1], title, `${title} among ${others.length}`);
    }
  }
});

test('a title read on its own reads the same whatever part of the letter is decoded with it', () => {
  const titles = utf8Titles('Japanese', 40);
  titles.splice(3, 0, ['Bésame mucho', 'windows-1252']);
  titles.splice(30, 0, ['사랑해', 'euc-kr']);
  const {catalogue, songs} = lay(titles.map(([text, encoding]) => encode(text, encoding)));
  const judged = judgeEncoding(catalogue, songs);
  const reading = titleReading(judged.encoding, judged);
  const whole = readTitles(catalogue, songs, reading);
  for (let song = 0; song < titles.length; song += 1) {
    const one = {numbers: songs.numbers.subarray(song, song + 1), titleOffsets: songs.titleOffsets.subarray(song, song + 1),
      titleSizes: songs.titleSizes.subarray(song, song + 1)};
    const alone = readTitles(catalogue, one, reading);
    assert.equal(alone.titles[0], whole.titles[song]);
    const inWhole = whole.otherwise.filter(([at]) => at === song);
    assert.deepEqual(alone.otherwise.map(([, label]) => label), inWhole.map(([, label]) => label));
  }
  assert.deepEqual(whole.otherwise, [[3, 'windows-1252'], [30, 'euc-kr']]);
});

test('an encoding chosen by hand reads every title in it', () => {
  const titles = [...utf8Titles('Spanish', 5), ['Bésame mucho', 'windows-1252']];
  const {catalogue, songs} = lay(titles.map(([text, encoding]) => encode(text, encoding)));
  for (const {label} of encodings) {
    const read = readTitles(catalogue, songs, label);
    assert.deepEqual(read.otherwise, [], label);
    assert.deepEqual(read.titles, readTitles(catalogue, songs, titleReading(label)).titles, label);
  }
  assert.equal(readTitles(catalogue, songs, 'utf-8').titles[5], 'B\ufffdsame mucho');
});

// The runner-up is offered only where it says something: a reading that writes the same text
// as the best (Windows-1258 and Windows-1252 share most of Latin-1's letters) or one that holds
// what no text holds (U+FFFD, a control) is none. A close one that scores below noise is
// offered: the titles are too short for their scores to say much, 봄날 in EUC-KR among them.
test('the runner-up offered reads the titles otherwise than the best, and as text', () => {
  const cases = [['晴天', 'gb18030'], ['Canción', 'windows-1252'], ['Mañana', 'windows-1252'], ['봄날', 'euc-kr'],
    ['さくら', 'shift_jis'], ['Máy in', 'windows-1258'], ['Hà Nội', 'tcvn'], ['ｶﾗｵｹ', 'shift_jis'], ['3월', 'euc-kr'],
    ['ﾔﾛﾐﾂｧ', 'shift_jis']];
  let offered = 0;
  for (const [title, encoding] of cases) {
    const bytes = encode(title, encoding);
    const {judged} = readAuto([[title, encoding]]);
    if (judged.runnerUp === null) continue;
    offered += 1;
    assert.notEqual(decoderFor(judged.runnerUp).decode(bytes), decoderFor(judged.encoding).decode(bytes), title);
    const reading = decoderFor(judged.runnerUp).decode(bytes);
    assert.doesNotMatch(reading, /[\u0000-\u001f\u0080-\u009f\ue000-\uf8ff\ufffd]/, `${title}: ${judged.runnerUp} ${reading}`);
  }
  assert.ok(offered > 0);
});

// Vietnamese as catalogues of the 1990s and 2000s wrote it: Windows-1258 and VNI a letter and
// its marks apart ("Die" "ã" "m"), TCVN3 and VISCII a byte each; read in NFC. A title alone may
// read as Vietnamese in two of them ("Cát bụi" in TCVN3 is "Cịt bôi" in VISCII): three titles
// tell.
test('Vietnamese titles are read in each of its encodings, composed, and not as Windows-1252', () => {
  const vietnamese = titlesOf('Vietnamese');
  for (const encoding of ['windows-1258', 'tcvn', 'viscii', 'vni']) {
    for (const count of [3, 10]) {
      for (let first = 0; first + count <= vietnamese.length; first += count) {
        const titles = vietnamese.slice(first, first + count).map((text) => [text, encoding]);
        const read = readAuto(titles);
        const where = `${titles.map(([text]) => text).join(' | ')} in ${encoding}`;
        assert.deepEqual(read.titles, titles.map(([text]) => text.normalize('NFC')), `${where} read as ${read.encoding}`);
        for (const text of read.titles) assert.equal(text, text.normalize('NFC'));
        if (read.titles.some((text) => /[^\x00-\x7f]/.test(text))) assert.notEqual(read.encoding, 'windows-1252', where);
      }
    }
  }
  // TCVN3 writes some capitals with tones in ASCII's control bytes (Ừ is 0x04, Ữ 0x06), VISCII
  // a few (Ẫ is 0x06): a title in capitals may hold no byte above 0x7F and still tell.
  for (const [titles, encoding] of [[['TỪ', 'CHỮ'], 'tcvn'], [['MẪU'], 'viscii']]) {
    const bytes = titles.map((text) => encode(text, encoding));
    assert.ok(bytes.every((title) => title.every((byte) => byte < 0x80)));
    assert.deepEqual(readAuto(titles.map((text) => [text, encoding])).titles, titles);
    const inUtf8 = readAuto([...utf8Titles('Vietnamese', 5), ...titles.map((text) => [text, encoding])]);
    assert.deepEqual([inUtf8.encoding, inUtf8.titles.slice(5), Object.values(inUtf8.otherwise)],
      ['utf-8', titles, titles.map(() => encoding)]);
  }
  // Windows-1258 writes ễ as ê and a tilde, VNI as e and a mark byte: both show the one letter.
  const diem = readAuto([['Diễm Xưa', 'windows-1258']]);
  assert.deepEqual([diem.encoding, diem.titles], ['windows-1258', ['Diễm Xưa']]);
  assert.deepEqual([...encode('Diễm Xưa', 'windows-1258')].slice(2, 4), [0xea, 0xde]);
});
