// The status in sentences: which message says each outcome, filled with what the tool wrote,
// in every language; and the tool's own lines beside it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {listingStatus, readFailure} from '../src/listing_status.js';
import {editionSongCounts, statusMessage, toolLines} from '../src/status_words.js';
import {pageLanguages, wordsIn} from '../src/words.js';
import {codes, editions, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {runNative, scratchFolder, toolResult} from './support.mjs';

const folder = scratchFolder();

// The status of `songlist <name> <letter>` on `bytes`, as the model makes it from the tool's
// own output: without counts for a file the tool does not know.
function statusOf(bytes, name, letter) {
  const {result, counts, letterCount} = toolResult(bytes, name, letter, folder);
  const known = /songs \(/.test(new TextDecoder().decode(result.head));
  return listingStatus(name, letter, result, known ? counts : null, letterCount);
}

const records = (count, code) => Array.from({length: count}, (_, index) => ({code, index, title: `song ${index}`}));
const filled = (edition, start) => makeCatalogue(edition, [...start,
  ...Array.from({length: edition.count - start.length}, (_, index) => ({code: codes.K, index, title: 'x'}))]);
const first = filled(editions[0], records(3, codes.E));
const second = filled(editions[1], records(2, codes.J));
const damaged = makeCatalogue(editions[0], [...records(3, codes.E), {code: codes.E, index: 3, title: '', length: 2}]);

test('each outcome is said by its own message, with the numbers the tool wrote', () => {
  const damageAt = recordOffset(damaged, editions[0].offset, 3);
  const cases = [
    ['listed', statusOf(first, 'fine.bin', 'E'), first.length,
      {key: 'statusListed', values: {edition: 1, total: 30534, letter: 'E', count: 3}}],
    ['the second edition', statusOf(second, 'two.bin', 'J'), second.length,
      {key: 'statusListed', values: {edition: 2, total: 30926, letter: 'J', count: 2}}],
    ['a letter without songs', statusOf(first, 'fine.bin', 'C'), first.length,
      {key: 'statusLetterEmpty', values: {edition: 1, total: 30534, letter: 'C', count: 0}}],
    ['damaged after songs', statusOf(damaged, 'hurt.bin', 'E'), damaged.length,
      {key: 'statusDamaged', values: {offset: damageAt, letter: 'E', count: 3}}],
    ['damaged before any', statusOf(damaged, 'hurt.bin', 'J'), damaged.length,
      {key: 'statusDamagedNone', values: {offset: damageAt, letter: 'J', count: 0}}],
    ['not a catalogue', statusOf(Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt', 'E'), 5,
      {key: 'statusNotCatalogue', values: {name: 'notes.txt', first: 30534, second: 30926}}],
    ['too short for a count', statusOf(Uint8Array.of(0, 0, 0x77), 'short.bin', 'E'), 3,
      {key: 'statusTooShort', values: {name: 'short.bin', count: 3}}],
    ['empty', statusOf(new Uint8Array(0), 'empty.bin', 'E'), 0, {key: 'statusEmpty', values: {name: 'empty.bin'}}],
    ['a folder', readFailure('songs', 'Is a directory'), null, {key: 'statusFolder', values: {name: 'songs'}}],
    ['no memory', readFailure('big.bin', 'Cannot allocate memory'), 9, {key: 'statusNoMemory', values: {name: 'big.bin'}}],
    ['the browser cannot read it', readFailure('gone.bin', 'The file is gone.'), 7,
      {key: 'statusReadFailed', values: {name: 'gone.bin'}}],
  ];
  for (const [what, status, size, message] of cases) {
    assert.deepEqual(statusMessage(status, size), message, what);
    // Every language says it, with every value the message has a place for.
    for (const {code} of pageLanguages) {
      const parts = wordsIn(code).parts(message.key, message.values).filter((part) => typeof part !== 'string');
      assert.ok(parts.length > 0, `${code} ${message.key} says none of its values`);
    }
  }
});

test('a message the page does not expect is left to the tool\'s own lines', () => {
  const status = {kind: 'other', name: 'x.bin', letter: 'E', text: 'x.bin cannot be read (Input/output error)', failed: true};
  assert.equal(statusMessage(status, 10), null);
  assert.equal(toolLines(status), 'x.bin cannot be read (Input/output error)');
});

test('the tool\'s lines: what it wrote, or for a file the page cannot read, what it writes then', () => {
  const status = statusOf(damaged, 'hurt.bin', 'E');
  assert.equal(toolLines(status), new TextDecoder().decode(runNative(damaged, 'hurt.bin', 'E', folder).output)
    .split('\n').filter((line) => !/^[ \d]{6} /.test(line)).join('\n').replace(/\n$/, ''));
  assert.equal(toolLines(readFailure('folder', 'Is a directory')), 'folder cannot be read (Is a directory)');
});

test('the editions are the two the tool knows', () => {
  assert.deepEqual(editionSongCounts, editions.map(({count}) => count));
});
