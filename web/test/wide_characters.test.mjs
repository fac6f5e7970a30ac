// isWideCharacter: the characters that take a full em, as Unicode's EastAsianWidth.txt says of
// the blocks that the songbook and the spreadsheet count so: the CJK blocks, Hangul and the
// full-width forms.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {isWideCharacter} from '../src/text/wide_characters.js';
import {blockRange, codePointsWith, unicodeFilesOrSkip} from '../support/unicode_data.mjs';

test('every wide and full-width character of those blocks is wide, to the ends of each; no narrow or half-width one is', (t) => {
  const [widths, blocks] = unicodeFilesOrSkip(t, 'EastAsianWidth.txt', 'Blocks.txt') ?? [];
  if (!widths) return;
  const wide = new Set([...codePointsWith(widths, 'W'), ...codePointsWith(widths, 'F')]);
  const block = (name) => blockRange(blocks, name);
  // The blocks counted wide: the CJK ones from the radicals to the Yi radicals (one run of
  // blocks), Hangul, the compatibility ideographs and forms, the full-width forms, and the
  // ideographic planes.
  const ranges = [block('Hangul Jamo'), [block('CJK Radicals Supplement')[0], block('Yi Radicals')[1]],
    block('Hangul Syllables'), block('CJK Compatibility Ideographs'), block('CJK Compatibility Forms'),
    block('Halfwidth and Fullwidth Forms'), [0x20000, 0x3fffd]];
  const shown = (point) => `U+${point.toString(16).toUpperCase()}`;
  const narrow = [];
  for (const [first, last] of ranges) {
    for (let point = first; point <= last; point += 1) if (wide.has(point) && !isWideCharacter(point)) narrow.push(shown(point));
  }
  assert.deepEqual(narrow, []);
  // Narrow and half-width characters anywhere, and the Hangul vowels and finals, which join
  // the initial's em.
  const [jamoFirst, jamoLast] = block('Hangul Jamo');
  const joining = [...codePointsWith(widths, 'N')].filter((point) => point >= jamoFirst && point <= jamoLast);
  const notNarrow = [...codePointsWith(widths, 'Na'), ...codePointsWith(widths, 'H'), ...joining]
    .filter(isWideCharacter).map(shown);
  assert.deepEqual(notNarrow, []);
});
