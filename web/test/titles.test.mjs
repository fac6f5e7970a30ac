// showControls: no character of a title hides, breaks a row or turns the text around; and
// markedParts: no title looks like another for its blanks.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {markedParts, showControls} from '../src/text/visible_text.js';
import {codePointsWith, unicodeFilesOrSkip} from '../support/unicode_data.mjs';

const codePoint = (point) => `<U+${point.toString(16).toUpperCase().padStart(4, '0')}>`;

test('controls, format characters and separators show; other text stays as it is', () => {
  const cases = [
    ['tab\there\0nul\r\nend\x7f', 'tab␉here␀nul␍␊end␡'], // C0 and DEL as control pictures
    ['\x1b[0m\x1f \x80\xa0', '␛[0m␟ <U+0080>\xa0'], // the last C0 control has its picture too; C1's first has none
    ['next\u0085line\u009f', 'next<U+0085>line<U+009F>'], // C1 controls
    ['\ufeffbyte order mark', '<U+FEFF>byte order mark'],
    ['abc\u202edcba', 'abc<U+202E>dcba'], // right-to-left override
    ['\u2066a\u2067b\u2068c\u2069', '<U+2066>a<U+2067>b<U+2068>c<U+2069>'], // isolates
    ['zero\u200bwidth\u200c\u200d\u2060', 'zero<U+200B>width<U+200C><U+200D><U+2060>'],
    ['line\u2028para\u2029', 'line<U+2028>para<U+2029>'],
    ['soft\u00adhyphen', 'soft<U+00AD>hyphen'],
    ['tag\u{e0041}\u{e007f}', 'tag<U+E0041><U+E007F>'], // a whole code point, not its halves
    ['Canción 夜空ノムコウ 사랑해 ＬＯＶＥ ｶﾗｵｹ', 'Canción 夜空ノムコウ 사랑해 ＬＯＶＥ ｶﾗｵｹ'],
    ['e\u0301 a\u3000b \u00a0 😀 \u2400', 'e\u0301 a\u3000b \u00a0 😀 \u2400'], // marks, spaces, pictures
  ];
  for (const [text, shown] of cases) assert.equal(showControls(text), shown, JSON.stringify(text));
});

test('default-ignorable characters show, but for an emoji\'s own presentation selector', () => {
  const cases = [
    ['Love\u034f', 'Love<U+034F>'], // combining grapheme joiner
    ['a\ufe00b\ufe0e\ufe0f', 'a<U+FE00>b<U+FE0E><U+FE0F>'], // variation selectors after letters
    ['葛\u{e0100}城', '葛<U+E0100>城'], // an ideographic variation selector
    ['\u115f\u1160사랑', '<U+115F><U+1160>사랑'], // the Hangul fillers
    ['\u3164 \uffa0', '<U+3164> <U+FFA0>'],
    ['\u180b\u17b4\u{1d173}\ufff0\u{e0000}', '<U+180B><U+17B4><U+1D173><U+FFF0><U+E0000>'],
    ['\ufe0fLove', '<U+FE0F>Love'], // a selector at the start selects nothing
    ['❤\ufe0f ☺\ufe0e 😀\ufe0f', '❤\ufe0f ☺\ufe0e 😀\ufe0f'], // emoji presentation sequences
    ['❤\ufe0f\ufe0f', '❤\ufe0f<U+FE0F>'], // a second selector is one too many
    ['1\ufe0f\u20e3 #\ufe0f\u20e3', '1\ufe0f\u20e3 #\ufe0f\u20e3'], // keycaps
    ['1\ufe0f 2', '1<U+FE0F> 2'], // a digit and its selector, without the keycap, look like the digit
    ['😀\ufe00', '😀<U+FE00>'], // only the presentation selectors belong to an emoji
    ['🏳\ufe0f\u200d🌈', '🏳\ufe0f<U+200D>🌈'],
  ];
  for (const [text, shown] of cases) assert.equal(showControls(text), shown, JSON.stringify(text));
});

test('the characters shown as code points are Unicode\'s whole default-ignorable set', (t) => {
  const [text] = unicodeFilesOrSkip(t, 'DerivedCoreProperties.txt') ?? [];
  if (!text) return;
  const ignorable = codePointsWith(text, 'Default_Ignorable_Code_Point');
  assert.ok(ignorable.size > 4000, 'the data names the set');
  const notShown = [];
  for (const point of ignorable) {
    if (showControls(`a${String.fromCodePoint(point)}`) !== `a${codePoint(point)}`) notShown.push(codePoint(point));
  }
  assert.deepEqual(notShown, []);
  // And no other letter, mark or symbol is taken for one of them.
  const property = /^\p{Default_Ignorable_Code_Point}$/u;
  const extra = [];
  for (let point = 0; point <= 0x10ffff; point += 1) {
    if (point >= 0xd800 && point <= 0xdfff) continue;
    if (property.test(String.fromCodePoint(point)) !== ignorable.has(point)) extra.push(codePoint(point));
  }
  assert.deepEqual(extra, []);
});

test('two different titles never look the same', () => {
  const titles = ['Moon River', 'Moon\u200bRiver', 'Moon\u200b River', 'Moon River\ufeff', '\u202eMoon River',
    'Love', 'Love\u034f', 'Love\ufe0f', 'Love\u3164', '사랑', '사랑\u115f'];
  assert.equal(new Set(titles.map(showControls)).size, titles.length);
});

// A title as a view draws it: each mark in brackets, as what is drawn in its place or, for a
// mark drawn as itself, its text.
const drawn = (shown) => (markedParts(shown) ?? [shown]).map((part) =>
  (typeof part === 'string' ? part : `[${part.shows ?? part.text}]`)).join('');

test('blanks at either end and unusual blanks anywhere are drawn apart; a space between words is not', () => {
  const cases = [
    ['Moon River', 'Moon River'],
    ['Moon  River', 'Moon  River'], // as wide as it is
    ['Moon River ', 'Moon River[␣]'],
    [' Moon River', '[␣]Moon River'],
    ['  ', '[␣][␣]'],
    ['Moon\u00a0River', 'Moon[<U+00A0>]River'],
    ['Moon\u202fRiver\u2007', 'Moon[<U+202F>]River[<U+2007>]'],
    ['Moon River\u3000', 'Moon River[\u3000]'],
    ['会いたくて\u3000会いたくて', '会いたくて[\u3000]会いたくて'],
    ['Moon River\u2800', 'Moon River[<U+2800>]'], // the Braille blank draws nothing either
    [' \u00a0 x \u3000', '[␣][<U+00A0>][␣]x[␣][\u3000]'],
    // What showControls wrote is marked as such.
    [showControls('tab\there\u202e'), 'tab[␉]here[<U+202E>]'],
    ['', ''],
  ];
  for (const [title, shown] of cases) assert.equal(drawn(title), shown, JSON.stringify(title));
  assert.equal(markedParts('Moon River'), null);
  assert.equal(markedParts('Canción 夜空ノムコウ 사랑해'), null);
});

test('the marks keep the title\'s own text, which is what is copied, searched and saved', () => {
  const titles = ['Moon River ', ' \u00a0 x \u3000', showControls('a\u0000b\u202ec\u2028'), 'a\u2000b\u2001c\u2800', '\u3000\u3000'];
  for (const title of titles) {
    assert.equal(markedParts(title).map((part) => (typeof part === 'string' ? part : part.text)).join(''), title, JSON.stringify(title));
  }
});

test('every blank Unicode names is drawn apart where it could pass for another or for nothing', (t) => {
  const [data, properties] = unicodeFilesOrSkip(t, 'UnicodeData.txt', 'PropList.txt') ?? [];
  if (!data) return;
  const spaces = data.split('\n').filter((line) => line.split(';')[2] === 'Zs').map((line) => parseInt(line, 16));
  assert.ok(spaces.includes(0x20) && spaces.includes(0x3000) && spaces.length >= 17, 'the data names the spaces');
  for (const point of spaces) {
    const space = String.fromCodePoint(point);
    const shown = point === 0x20 ? '␣' : point === 0x3000 ? space : codePoint(point);
    assert.equal(drawn(`${space}a`), `[${shown}]a`, codePoint(point));
    assert.equal(drawn(`a${space}`), `a[${shown}]`, codePoint(point));
    assert.equal(drawn(`a${space}b`), point === 0x20 ? 'a b' : `a[${shown}]b`, codePoint(point));
  }
  // Every other white space is shown already (a control picture, a code point), and marked.
  for (const point of codePointsWith(properties, 'White_Space')) {
    if (spaces.includes(point)) continue;
    const marks = markedParts(showControls(`a${String.fromCodePoint(point)}`));
    assert.ok(marks?.length === 2 && typeof marks[1] !== 'string', codePoint(point));
  }
});

test('two titles that differ only in their blanks never look the same', () => {
  const blanks = [' ', '  ', '\u00a0', '\u202f', '\u2007', '\u2003', '\u3000', '\u2800', '\t', '\u200b', ' \u00a0'];
  const titles = new Set(['MoonRiver', 'Moon River']);
  for (const blank of blanks) {
    for (const title of [`Moon${blank}River`, `Moon River${blank}`, `${blank}Moon River`]) titles.add(title);
  }
  const shown = [...titles].map((title) => drawn(showControls(title)));
  assert.equal(new Set(shown).size, titles.size, shown.join('\n'));
});

test('an emoji beyond the BMP keeps its presentation selectors, whatever its surrogates', (t) => {
  const [text] = unicodeFilesOrSkip(t, 'emoji/emoji-data.txt') ?? [];
  if (!text) return;
  const emoji = [...codePointsWith(text, 'Emoji')].filter((point) => point > 0xffff);
  // Among them the two ends of a low surrogate: 🐀 U+1F400 (DC00) and 🏿 U+1F3FF (DFFF).
  const lowSurrogate = (point) => String.fromCodePoint(point).charCodeAt(1);
  assert.ok(emoji.some((point) => lowSurrogate(point) === 0xdc00) && emoji.some((point) => lowSurrogate(point) === 0xdfff));
  const shown = [];
  for (const point of emoji) {
    for (const text of [`${String.fromCodePoint(point)}\ufe0f`, `Love ${String.fromCodePoint(point)}\ufe0e`]) {
      if (showControls(text) !== text) shown.push(showControls(text));
    }
  }
  assert.deepEqual(shown, []);
});
