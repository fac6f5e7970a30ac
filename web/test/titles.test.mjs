// showControls: no character of a title hides, breaks a row or turns the text around.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {showControls} from '../src/titles.js';

test('controls, format characters and separators show; other text stays as it is', () => {
  const cases = [
    ['tab\there\0nul\r\nend\x7f', 'tab␉here␀nul␍␊end␡'], // C0 and DEL as control pictures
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

test('two different titles never look the same', () => {
  const titles = ['Moon River', 'Moon\u200bRiver', 'Moon\u200b River', 'Moon River\ufeff', '\u202eMoon River'];
  assert.equal(new Set(titles.map(showControls)).size, titles.length);
});
