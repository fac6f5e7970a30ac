// The status of a catalogue, made from how the real module says a listing ended, said in
// sentences: which message says each outcome and with what, in every language; and the tool's
// own lines beside it, byte for byte what the native tool prints.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

import {catalogueStatus, unwordedFailure} from '../src/model/catalogue_status.js';
import {pageLanguages, wordsIn} from '../src/words/languages.js';
import {statusMessage} from '../src/words/status_messages.js';
import {codes, editions, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {core, facts} from '../support/module_facts.mjs';
import {runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();

// The status of `songlist <name> <letter>` on `bytes`, as the model makes it from the module's
// listing; and what the native tool prints for the same file.
function statusOf(bytes, name, letter) {
  const session = core.open(bytes);
  try {
    return {status: catalogueStatus({name, size: bytes.length}, letter, session.list(name, letter)),
      native: runNative(bytes, name, letter, folder)};
  } finally {
    session.close();
  }
}

// The tool's lines besides the listing, for titles without a line break; and the status's, as
// text.
const shownLines = (status) => status.toolLines.map(({text}) => text).join('\n');
const messageLines = (output) => new TextDecoder().decode(output).split('\n').slice(0, -1)
  .filter((line) => !/^[ \d]{6} /.test(line)).join('\n');

const records = (count, code) => Array.from({length: count}, (_, index) => ({code, index, title: `song ${index}`}));
const filled = (edition, start) => makeCatalogue(edition, [...start,
  ...Array.from({length: edition.count - start.length}, (_, index) => ({code: codes.K, index, title: 'x'}))]);
const first = filled(editions[0], records(3, codes.E));
const second = filled(editions[1], records(2, codes.J));
const damaged = makeCatalogue(editions[0], [...records(3, codes.E), {code: codes.E, index: 3, title: '', length: 2}]);
const [{count: firstCount}, {count: secondCount}] = editions;

test('each outcome is said by its own message, with the facts the module gave', () => {
  const damageAt = recordOffset(damaged, editions[0].offset, 3);
  // A name that holds the tool's own words changes nothing: no line is read back.
  const trickyName = 'x damaged at 0x000001 (E), read from 0x000002';
  const cases = [
    ['listed', first, 'fine.bin', 'E', {key: 'statusListed', values: {edition: 1, total: firstCount, letter: 'E', count: 3}}],
    ['the second edition', second, 'two.bin', 'J',
      {key: 'statusListed', values: {edition: 2, total: secondCount, letter: 'J', count: 2}}],
    ['a letter without songs', first, 'fine.bin', 'C',
      {key: 'statusLetterEmpty', values: {edition: 1, total: firstCount, letter: 'C', count: 0}}],
    ['damaged after songs', damaged, 'hurt.bin', 'E', {key: 'statusDamaged', values: {offset: damageAt, letter: 'E', count: 3}}],
    ['damaged before any', damaged, 'hurt.bin', 'J', {key: 'statusDamagedNone', values: {offset: damageAt, letter: 'J', count: 0}}],
    ['damaged, under a name of the tool\'s words', damaged, trickyName, 'E',
      {key: 'statusDamaged', values: {offset: damageAt, letter: 'E', count: 3}}],
    ['damaged where the records start', first.subarray(0, 100), 'cut.bin', 'E',
      {key: 'statusDamagedNone', values: {offset: editions[0].offset, letter: 'E', count: 0}}],
    ['not a catalogue', Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt', 'E',
      {key: 'statusNotCatalogue', values: {name: 'notes.txt', first: firstCount, second: secondCount}}],
    ['one more than an edition\'s count', Uint8Array.of(0, 0, 0x77, 0x47), 'near.bin', 'E',
      {key: 'statusNotCatalogue', values: {name: 'near.bin', first: firstCount, second: secondCount}}],
    ['too short for a count', Uint8Array.of(0, 0, 0x77), 'short.bin', 'E', {key: 'statusTooShort', values: {name: 'short.bin', count: 3}}],
    ['one byte', Uint8Array.of(0), 'one.bin', 'E', {key: 'statusTooShort', values: {name: 'one.bin', count: 1}}],
    ['empty', new Uint8Array(0), 'empty.bin', 'E', {key: 'statusEmpty', values: {name: 'empty.bin'}}],
  ];
  for (const [what, bytes, name, letter, message] of cases) {
    const {status, native} = statusOf(bytes, name, letter);
    assert.deepEqual(statusMessage(status, facts), message, what);
    assert.equal(status.failed, native.status !== 0, what);
    assert.equal(shownLines(status), messageLines(native.output), what);
    // Every language says it, with every value the message has a place for.
    for (const {code} of pageLanguages) {
      const parts = wordsIn(code).parts(message.key, message.values).filter((part) => typeof part !== 'string');
      assert.ok(parts.length > 0, `${code} ${message.key} says none of its values`);
    }
  }
});

test('a file that cannot be read: the tool\'s own line for it, and the sentence for why', () => {
  const unreadable = (name, size, why) => catalogueStatus({name, size}, null, core.unreadable(name, why));
  const {isADirectory, outOfMemory} = facts.errors;
  // A folder reads as the native tool reads a directory, byte for byte.
  const directory = join(folder, 'songs');
  mkdirSync(directory);
  const nativeFolder = runNative(null, directory, 'E', folder).output;
  const cases = [
    ['a folder', unreadable(directory, null, {error: isADirectory}), {key: 'statusFolder', values: {name: directory}},
      messageLines(nativeFolder)],
    ['no memory', unreadable('big.bin', 9, {error: outOfMemory}), {key: 'statusNoMemory', values: {name: 'big.bin'}},
      'big.bin cannot be read (Cannot allocate memory)'],
    ['the browser cannot read it', unreadable('gone.bin', 7, {reason: 'The file is gone.'}),
      {key: 'statusReadFailed', values: {name: 'gone.bin'}}, 'gone.bin cannot be read (The file is gone.)'],
    ['not even the line has room', unwordedFailure({name: 'big.bin', size: 9}, outOfMemory),
      {key: 'statusNoMemory', values: {name: 'big.bin'}}, ''],
  ];
  for (const [what, status, message, lines] of cases) {
    assert.deepEqual(statusMessage(status, facts), message, what);
    assert.equal(status.failed, true, what);
    assert.equal(shownLines(status), lines, what);
  }
});

test('an end the page does not expect is left to the tool\'s own lines', () => {
  const session = core.open(first);
  try {
    const status = catalogueStatus({name: 'x.bin', size: first.length}, 'c', session.list('x.bin', 'c'));
    assert.equal(status.end, 'unknown_language');
    assert.equal(statusMessage(status, facts), null);
    assert.equal(shownLines(status), 'Unknown language c');
  } finally {
    session.close();
  }
});

test('the tool\'s lines one by one, and which of them are messages that start with the file\'s name', () => {
  const damageAt = recordOffset(damaged, editions[0].offset, 3).toString(16).padStart(6, '0');
  const summary = `${firstCount} songs (E), read from 0x${editions[0].offset.toString(16).padStart(6, '0')}`;
  // Names that hold line breaks, and one that the summary line starts with.
  const cases = [
    ['listed', first, 'fine.bin', 'E', [[summary, false]]],
    ['listed, under a name the summary line starts with', first, `${firstCount} `, 'E', [[summary, false]]],
    ['damaged', damaged, 'two\nlines.bin', 'E', [[summary, false], [`two\nlines.bin damaged at 0x${damageAt}`, true]]],
    ['not a catalogue', Uint8Array.of(1, 2, 3, 4, 5), `notes\n${summary}\n.bin`, 'E', [[`notes\n${summary}\n.bin unknow file`, true]]],
    ['an unknown letter', first, 'fine.bin', 'c', [['Unknown language c', false]]],
  ];
  for (const [what, bytes, name, letter, lines] of cases) {
    const {status, native} = statusOf(bytes, name, letter);
    assert.deepEqual(status.toolLines.map(({text, named}) => [text, named]), lines, what);
    // The head starts what the tool writes, and the tail ends it.
    const output = new TextDecoder().decode(native.output);
    assert.ok(output.startsWith(`${lines[0][0]}\n`), what);
    if (lines.length > 1) assert.ok(output.endsWith(`${lines[1][0]}\n`), what);
  }
  const folderLine = catalogueStatus({name: 'songs', size: null}, null, core.unreadable('songs', {error: facts.errors.isADirectory}));
  assert.deepEqual(folderLine.toolLines, [{text: 'songs cannot be read (Is a directory)', named: true}]);
  assert.deepEqual(unwordedFailure({name: 'big.bin', size: 9}, facts.errors.outOfMemory).toolLines, []);
});
