// The Simplified and Traditional forms of Chinese characters: Unihan's table, folded one
// character to one, and the characters that tell a form.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';
import {hanFormsModule} from '../tools/make_han_forms.mjs';
import {chineseForm, onlySimplified, onlyTraditional, simplifiedForm} from '../src/text/chinese_forms.js';
import {inBothForms, simplified, traditional} from '../src/data/han_forms.js';
import {missingUnicodeData, unicodeDataFile} from '../support/unicode_data.mjs';

test('the table is the one make_han_forms.mjs makes from Unihan', (t) => {
  const file = 'Unihan_Variants.txt';
  const variants = unicodeDataFile(file);
  if (variants === null) {
    t.skip(missingUnicodeData(file));
    return;
  }
  const checkedIn = readFileSync(new URL('../src/data/han_forms.js', import.meta.url), 'utf8');
  assert.equal(hanFormsModule(variants), checkedIn);
});

test('each Traditional character folds to one Simplified one, which folds no further', () => {
  assert.equal(traditional.length, simplified.length);
  assert.ok(traditional.length > 2000, 'the table holds the common characters');
  for (let at = 0; at < traditional.length; at += 1) {
    const [from, to] = [traditional[at], simplified[at]];
    assert.notEqual(from, to);
    assert.equal(simplifiedForm(to), to, `${from} folds to ${to}, which folds again`);
  }
  assert.equal(new Set(traditional).size, traditional.length);
  for (const character of inBothForms) assert.ok(traditional.includes(character) || simplified.includes(character), character);
});

test('pairs that people write', () => {
  const pairs = ['後后', '來来', '髮发', '發发', '乾干', '幹干', '臺台', '愛爱', '說说', '們们', '歲岁', '聽听', '戀恋', '體体'];
  for (const [from, to] of pairs) assert.equal(simplifiedForm(from), to, from);
  for (const same of '后来发干台爱晴天の카A') assert.equal(simplifiedForm(same), same, same);
});

test('only characters that one form of Chinese writes tell the form', () => {
  const form = (character) => chineseForm(character.charCodeAt(0));
  for (const character of '後來說歲們愛國學髮發') assert.equal(form(character), onlyTraditional, character);
  for (const character of '来说们爱国学发') assert.equal(form(character), onlySimplified, character);
  // Written in both forms (后 is Traditional too, 乾 Simplified too, 台 and 干 stand for 臺 and
  // 乾 but are characters of their own), or not in the table at all.
  for (const character of '后乾台干晴天かA카') assert.equal(form(character), 0, character);
});
