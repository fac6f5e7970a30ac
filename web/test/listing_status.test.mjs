// The status as data, read from what the native tool really writes: a whole listing, damage
// (at the records' start too), a file it does not know, and names that hold the tool's own
// words.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {listingStatus, readFailure} from '../src/listing_status.js';
import {codes, editions, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {scratchFolder, toolResult as toolResultOf} from './support.mjs';

const folder = scratchFolder();
const toolResult = (bytes, name, letter) => toolResultOf(bytes, name, letter, folder);

const records = (count, code = codes.E) => Array.from({length: count}, (_, index) => ({code, index, title: `song ${index}`}));
// Whole catalogues of an edition: `start`, then K songs titled 'x'.
const whole = (edition, start) => makeCatalogue(edition, [...start,
  ...Array.from({length: edition.count - start.length}, (_, index) => ({code: codes.K, index, title: 'x'}))]);
const first = whole(editions[0], [...records(3), ...records(2, codes.J)]);
const second = whole(editions[1], records(4));
const damaged = makeCatalogue(editions[0], [...records(3), ...records(2, codes.J), {code: codes.E, index: 9, title: '', length: 2}]);
const trickyName = 'x damaged at 0x000001 (E), read from 0x000002';

test('the status of what the tool writes, as data', () => {
  const cases = [
    ['a whole listing', first, 'fine.bin', 'E', {kind: 'listed', failed: false, letterCount: 3,
      edition: {songCount: 30534, recordsOffset: 0x25e0}}],
    ['the second edition', second, 'second.bin', 'J', {kind: 'listed', failed: false, letterCount: 0,
      edition: {songCount: 30926, recordsOffset: 0x2640}}],
    ['damage', damaged, 'hurt.bin', 'J', {kind: 'damaged', failed: true, letterCount: 2,
      edition: {songCount: 30534, recordsOffset: 0x25e0}, damagedAt: recordOffset(damaged, 0x25e0, 5), songsBeforeDamage: 5}],
    ['damage where the records start', first.subarray(0, 100), 'cut.bin', 'E', {kind: 'damaged', failed: true,
      letterCount: 0, edition: {songCount: 30534, recordsOffset: 0x25e0}, damagedAt: 0x25e0, songsBeforeDamage: 0}],
    ['a name holding the tool\'s words', damaged, trickyName, 'E', {kind: 'damaged', failed: true, letterCount: 3,
      edition: {songCount: 30534, recordsOffset: 0x25e0}, damagedAt: recordOffset(damaged, 0x25e0, 5), songsBeforeDamage: 5}],
    ['a file it does not know', Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt', 'E', {kind: 'unknown', failed: true}],
    ['an empty file', new Uint8Array(0), 'empty.bin', 'E', {kind: 'unknown', failed: true}],
  ];
  for (const [what, bytes, name, letter, wanted] of cases) {
    const {result, counts, letterCount} = toolResult(bytes, name, letter);
    const known = wanted.kind !== 'unknown';
    const status = listingStatus(name, letter, result, known ? counts : null, letterCount);
    const text = new TextDecoder().decode(new Uint8Array([...result.head, ...result.tail])).replace(/\n$/, '');
    assert.deepEqual(status, {name, letter, text, ...wanted}, what);
  }
});

test('a file that cannot be read is named with its reason, and has no text of the tool\'s', () => {
  assert.deepEqual(readFailure('gone.bin', 'The file is gone.'),
    {name: 'gone.bin', kind: 'unreadable', reason: 'The file is gone.', failed: true, text: null});
});
