// The page's model under node, without a browser: over a core of the shape core/wasm_core.js
// gives, made here on the module's own facts, which records every call; and once over the real
// module. Reads that end out of order, the letter kept or chosen, titles decoded later or at once
// when needed, the module's memory given back, and failures that keep nothing.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, test} from 'node:test';

import {OutOfMemory} from '../src/core/wasm_core.js';
import {PageModel, firstTitles, letterToList, longestSavedName, sliceSongs} from '../src/model/page_model.js';
import {nativeDemo} from '../support/builds.mjs';
import {core as realCore, facts} from '../support/module_facts.mjs';
import {encode, lay} from '../support/title_corpus.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const {letters} = facts;
const bases = Object.fromEntries(facts.languages.map(({letter, numberBase}) => [letter, numberBase]));
const [firstEdition] = facts.editions;
const hex = (number) => number.toString(16).padStart(6, '0');
const reasons = {[facts.errors.isADirectory]: 'Is a directory', [facts.errors.outOfMemory]: 'Cannot allocate memory'};
const none = () => ({numbers: new Uint32Array(), titleOffsets: new Uint32Array(), titleSizes: new Uint32Array()});

// A core whose catalogues are described in the test: `songs` (titles, as text or bytes, per
// letter), `damagedAt` (the songs then end where the tool finds damage), `unknown` (a file the
// tool does not know). Its records say how a listing ended as the module's do, and its head and
// tail are the tool's lines for them; `calls` records every open, list, close and unreadable,
// and `open` how many sessions are open.
function fakeCore() {
  const described = new WeakMap();
  const calls = [];
  let sessions = 0;
  const core = {
    facts,
    calls,
    sessionsOpen: () => sessions,
    // Fails the next open, or the next listing of every session, as the module does when its
    // memory has no room.
    failNextOpen: false,
    failListing: false,
    // The bytes of a catalogue holding `songs`, each letter's titles after the last's.
    catalogue({songs = {}, damagedAt = null, unknown = false}) {
      const titles = Object.entries(songs).flatMap(([letter, list]) => list.map((title) => ({letter, title})));
      const {catalogue, songs: positions} = lay(titles.map(({title}) => (typeof title === 'string' ? encode(title, 'utf-8') : title)));
      described.set(catalogue, {titles, positions, damagedAt, unknown});
      return catalogue;
    },
  };
  const encoder = new TextEncoder();
  const record = (fields, head, lines, tail, songs) => ({editionRow: -1, damageOffset: 0, error: 0, ...fields, head,
    lines, tail, output: new Uint8Array([...head, ...lines, ...tail]), songs});
  core.unreadable = (name, {error = 0, reason = ''}) => {
    calls.push('unreadable');
    const line = encoder.encode(`${name} cannot be read (${error === 0 ? reason : reasons[error]})\n`);
    return record({status: 1, end: 'cannot_read', error}, line, new Uint8Array(), new Uint8Array(), none());
  };
  core.open = (bytes) => {
    calls.push('open');
    if (core.failNextOpen) {
      core.failNextOpen = false;
      throw new OutOfMemory();
    }
    const {titles, positions, damagedAt, unknown} = described.get(bytes);
    const whole = damagedAt ?? titles.length;
    let closed = false;
    sessions += 1;
    const counts = letters.map((letter) => titles.slice(0, whole).filter((song) => song.letter === letter).length);
    // Each letter's sample, as the module keeps it: every few of its songs, no more than the
    // capacity.
    const samples = letters.map((letter, row) => {
      const songs = titles.slice(0, whole).map((song, at) => ({...song, at})).filter((song) => song.letter === letter);
      let every = 1;
      while (Math.ceil(counts[row] / every) > facts.sampleCapacity) every *= 2;
      const kept = songs.filter((_, at) => at % every === 0);
      return {titleOffsets: Uint32Array.from(kept, ({at}) => positions.titleOffsets[at]),
        titleSizes: Uint32Array.from(kept, ({at}) => positions.titleSizes[at])};
    });
    const use = (what) => {
      if (closed) throw new Error('the session is closed');
      calls.push(what);
    };
    return {
      get counted() { return !unknown; },
      get counts() { return counts; },
      get samples() { return samples; },
      list(name, letter) {
        use(`list ${letter}`);
        if (core.failListing) throw new OutOfMemory();
        if (unknown) {
          return record({status: 1, end: 'unknown_file'}, encoder.encode(`${name} unknow file\n`), new Uint8Array(),
            new Uint8Array(), none());
        }
        const head = encoder.encode(`${firstEdition.songCount} songs (${letter}), read from 0x${hex(firstEdition.recordsOffset)}\n`);
        const damageOffset = damagedAt === null ? 0 : firstEdition.recordsOffset + 7 * damagedAt;
        const tail = encoder.encode(damagedAt === null ? '' : `${name} damaged at 0x${hex(damageOffset)}\n`);
        const listed = titles.slice(0, whole).map((song, at) => ({...song, at})).filter((song) => song.letter === letter);
        const pick = (array) => Uint32Array.from(listed, ({at}) => array[at]);
        const lines = encoder.encode(listed.map((song, at) => `${bases[letter] + at} …\n`).join(''));
        const end = damagedAt === null ? 'listed' : 'damaged';
        return record({status: damagedAt === null ? 0 : 1, end, editionRow: 0, damageOffset}, head, lines, tail,
          {numbers: Uint32Array.from(listed, (_, at) => bases[letter] + at), titleOffsets: pick(positions.titleOffsets),
            titleSizes: pick(positions.titleSizes)});
      },
      close() {
        use('close');
        closed = true;
        sessions -= 1;
      },
    };
  };
  return core;
}

// A model over `core`, whose after-paint steps and tasks wait in `pending` until the test runs
// them, whose changes are recorded in `changes`, and the steps it measures in `measured`. Its
// clock moves an hour each time it is read: a slice of work does one part of it, and stops.
function modelOver(core) {
  const pending = [];
  const changes = [];
  const measured = [];
  let hours = 0;
  const model = new PageModel(core, {afterPaint: (step) => pending.push(step), nextTask: (step) => pending.push(step),
    onChange: (change) => changes.push(change), now: () => (hours += 1) * 3.6e6,
    measure: (name, step) => {
      measured.push(name);
      return step();
    }});
  const runPending = () => {
    while (pending.length > 0) pending.shift()();
  };
  return {model, pending, changes, measured, runPending};
}

const titlesOf = (count, prefix = 'song') => Array.from({length: count}, (_, at) => `${prefix} ${at}`);
const read = (bytes) => async () => bytes;
// A read that ends when the test says: with `end(bytes)`, or fails with `fail(error)`.
function slowRead() {
  let end;
  let fail;
  const promise = new Promise((resolve, reject) => {
    end = resolve;
    fail = reject;
  });
  return {read: () => promise, end, fail};
}

describe('reads that end out of order', () => {
  test('the last file chosen is shown; a read it overtakes is never opened, nor its failure shown', async () => {
    const core = fakeCore();
    const {model, changes} = modelOver(core);
    const first = slowRead();
    const second = slowRead();
    const firstOpen = model.open('first.bin', 10, first.read);
    const secondOpen = model.open('second.bin', 20, second.read);
    second.end(core.catalogue({songs: {C: ['second']}}));
    await secondOpen;
    first.end(core.catalogue({songs: {C: ['first']}}));
    await firstOpen;
    assert.deepEqual(model.named, {name: 'second.bin', size: 20});
    assert.deepEqual(model.listing.songs.titles, ['second']);
    assert.deepEqual(core.calls, ['open', 'list C']);
    assert.deepEqual(changes, ['catalogue']);

    // A failing read overtaken by another leaves the newer one shown.
    const failing = slowRead();
    const failingOpen = model.open('gone.bin', 5, failing.read);
    await model.open('third.bin', 30, read(core.catalogue({songs: {C: ['third']}})));
    failing.fail(new Error('The file is gone.'));
    await failingOpen;
    assert.equal(model.status.end, 'listed');
    assert.deepEqual(model.named, {name: 'third.bin', size: 30});
    assert.deepEqual(changes, ['catalogue', 'catalogue']);
  });

  test('until a read ends, the catalogue shown stays named and listed for another letter', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    await model.open('shown.bin', 1, read(core.catalogue({songs: {E: ['e'], J: ['j']}})));
    const slow = slowRead();
    const slowOpen = model.open('slow.bin', 2, slow.read);
    model.pickLetter('J');
    assert.equal(model.named.name, 'shown.bin');
    assert.deepEqual(model.listing.songs.titles, ['j']);
    slow.end(core.catalogue({songs: {J: ['slow']}}));
    await slowOpen;
    assert.equal(model.named.name, 'slow.bin');
    assert.deepEqual(model.listing.songs.titles, ['slow']);
  });
});

describe('the letter listed', () => {
  test('before one is picked, the letter with the most songs; the first in table order on a tie', () => {
    const cases = [
      [[0, 3, 0, 9, 0, 0, 0, 0], 'J'],
      [[0, 5, 0, 5, 0, 0, 0, 0], 'E'],
      [[0, 0, 0, 0, 0, 0, 0, 1], '5'],
      [[0, 0, 0, 0, 0, 0, 0, 0], 'C'],
    ];
    for (const [counts, wanted] of cases) {
      assert.equal(letterToList({letters, letter: 'K', picked: false, counts}), wanted, String(counts));
    }
    // Picked, it stays where it has songs, or where no letter has any; a catalogue the tool
    // does not know moves nothing.
    assert.equal(letterToList({letters, letter: 'E', picked: true, counts: cases[0][0]}), 'E');
    assert.equal(letterToList({letters, letter: 'K', picked: true, counts: cases[0][0]}), 'J');
    assert.equal(letterToList({letters, letter: 'K', picked: true, counts: cases[3][0]}), 'K');
    assert.equal(letterToList({letters, letter: 'K', picked: false, counts: null}), 'K');
  });

  test('before one is picked, the letter in the reader\'s script, the fullest of them; else the fullest', () => {
    // C E F J K S V 5
    const scripts = ['zh-Hant', 'latin', 'latin', 'ja', 'ko', 'latin', 'vi', null];
    const counts = [50, 30, 90, 10, 5, 40, 1, 7];
    const cases = [
      [['ja'], 'J'],
      [['ko'], 'K'],
      [['vi'], 'V'],
      [['latin'], 'F'], // the fullest of three
      [['zh-Hans', 'zh', 'zh-Hant'], 'C'], // neither form of its own, nor untold: the other form
      [['zh-Hant', 'zh', 'zh-Hans'], 'C'],
      [[], 'F'],
    ];
    for (const [readerScripts, wanted] of cases) {
      assert.equal(letterToList({letters, letter: 'E', picked: false, counts, scriptOf: (row) => scripts[row], readerScripts}),
        wanted, String(readerScripts));
    }
    // A letter of the reader's script without songs is no choice; the first on a tie; a script
    // read sooner wins over one read later, however full.
    const scriptOf = (row) => scripts[row];
    assert.equal(letterToList({letters, letter: 'E', picked: false, counts: [50, 30, 90, 0, 5, 40, 1, 7], scriptOf,
      readerScripts: ['ja']}), 'F');
    const chinese = ['zh', 'latin', 'latin', 'ja', 'ko', 'latin', 'vi', null];
    assert.equal(letterToList({letters, letter: 'E', picked: false, counts: [50, 30, 30, 10, 5, 40, 1, 7],
      scriptOf: (row) => chinese[row], readerScripts: ['zh-Hans', 'zh', 'zh-Hant']}), 'C');
    const simplified = ['zh-Hans', 'zh', 'latin', 'ja', 'ko', 'latin', 'vi', null];
    assert.equal(letterToList({letters, letter: 'E', picked: false, counts: [1, 30, 30, 10, 5, 40, 1, 7],
      scriptOf: (row) => simplified[row], readerScripts: ['zh-Hans', 'zh', 'zh-Hant']}), 'C');
    // Picked, the letter stays, in whatever script; the one picked without songs falls back to
    // the fullest, which its message says.
    assert.equal(letterToList({letters, letter: 'K', picked: true, counts, scriptOf, readerScripts: ['ja']}), 'K');
    assert.equal(letterToList({letters, letter: 'K', picked: true, counts: [50, 30, 90, 10, 0, 40, 1, 7], scriptOf,
      readerScripts: ['ja']}), 'F');
    // The letters are asked from the fullest down, and no further than the choice needs.
    const asked = [];
    assert.equal(letterToList({letters, letter: 'E', picked: false, counts, readerScripts: ['latin'],
      scriptOf: (row) => { asked.push(letters[row]); return scripts[row]; }}), 'F');
    assert.deepEqual(asked, ['F']);
    asked.length = 0;
    letterToList({letters, letter: 'E', picked: false, counts, readerScripts: ['ja'],
      scriptOf: (row) => { asked.push(letters[row]); return scripts[row]; }});
    assert.deepEqual(asked, ['F', 'C', 'S', 'E', 'J']);
  });

  test('a catalogue opens on the letter in the reader\'s script until one is picked', async () => {
    const core = fakeCore();
    let reader = ['ja'];
    const pending = [];
    const model = new PageModel(core, {afterPaint: (step) => pending.push(step), onChange: () => {},
      readerScripts: () => reader});
    const bytes = core.catalogue({songs: {E: titlesOf(30, 'Moon River'), F: titlesOf(40, 'Chanson'), J: ['さくら', '千本桜'],
      K: ['사랑해']}});
    await model.open('mixed.bin', 1, read(bytes));
    assert.equal(model.letter, 'J');
    reader = ['ko'];
    await model.open('mixed.bin', 1, read(bytes));
    assert.equal(model.letter, 'K');
    reader = ['vi'];
    await model.open('mixed.bin', 1, read(bytes));
    assert.equal(model.letter, 'F');
    assert.equal(model.fallback, null);
    model.pickLetter('E');
    reader = ['ja'];
    await model.open('mixed.bin', 1, read(bytes));
    assert.equal(model.letter, 'E');
  });

  test('once picked, even the letter shown already, it is kept for every file after that has it', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    const japanese = core.catalogue({songs: {E: ['e'], J: ['j1', 'j2']}});
    const korean = core.catalogue({songs: {E: ['e'], K: ['k1', 'k2']}});
    assert.equal(model.letter, 'C');
    await model.open('japanese.bin', 1, read(japanese));
    assert.equal(model.letter, 'J');
    assert.equal(model.fallback, null, 'no letter was picked: none stands in for it');
    await model.open('unknown.bin', 1, read(core.catalogue({unknown: true})));
    assert.equal(model.letter, 'J');
    await model.open('korean.bin', 1, read(korean));
    assert.equal(model.letter, 'K');
    const listed = core.calls.length;
    model.pickLetter('K');
    assert.equal(core.calls.length, listed, 'the letter shown is not listed again');
    assert.equal(model.fallback, null);
    // A file without songs of the letter picked opens on the letter with the most, and says so.
    await model.open('japanese.bin', 1, read(japanese));
    assert.equal(model.letter, 'J');
    assert.deepEqual(model.fallback, {wanted: 'K', shown: 'J'});
    assert.deepEqual(model.listing.songs.titles, ['j1', 'j2']);
    // The letter picked is still the one wanted, where a file has it.
    await model.open('korean.bin', 1, read(korean));
    assert.equal(model.letter, 'K');
    assert.equal(model.fallback, null);
    await model.open('japanese.bin', 1, read(japanese));
    const told = modelOver(core);
    told.model.pickLetter('K');
    await told.model.open('japanese.bin', 1, read(japanese));
    told.changes.length = 0;
    told.model.pickLetter('J');
    assert.deepEqual([told.model.fallback, told.changes], [null, ['listing']], 'the letter shown instead, picked, is told');
    model.pickLetter('J');
    assert.equal(model.fallback, null);
    await model.open('korean.bin', 1, read(korean));
    assert.deepEqual([model.letter, model.fallback], ['K', {wanted: 'J', shown: 'K'}]);
    // A letter picked that has no songs here is shown empty: the user asked for it.
    model.pickLetter('C');
    assert.deepEqual([model.letter, model.fallback, model.listing.songs.titles], ['C', null, []]);
    assert.equal(model.status.end, 'listed');
  });
});

describe('titles decoded and searchable', () => {
  test('the first rows at once; the others after the paint, a slice a task, each as it is shown, or all when needed', async () => {
    const core = fakeCore();
    const {model, pending, changes, measured, runPending} = modelOver(core);
    const count = firstTitles + 150;
    await model.open('long.bin', 1, read(core.catalogue({songs: {E: titlesOf(count)}})));
    const {titles, titleOf} = model.listing.songs;
    assert.equal(titles.length, count);
    assert.equal(titles[firstTitles - 1], `song ${firstTitles - 1}`);
    assert.equal(titles[firstTitles], undefined);
    // The first slice of the other titles waits for the paint (the one letter's script is known).
    assert.equal(pending.length, 1);
    // A row shown before then decodes its own title.
    assert.equal(titleOf(count - 1), `song ${count - 1}`);
    assert.equal(titles[count - 2], undefined);
    // A search before then makes a slice of them searchable, looks among the songs searchable
    // so far, and says it is not whole; each task after the paint makes another slice.
    model.search(`song ${count - 1}`);
    assert.deepEqual([model.shown.order(), model.shown.searchWhole, model.shown.searchable], [[], false, sliceSongs]);
    changes.length = 0;
    pending.shift()();
    assert.equal(model.shown.searchable, 2 * sliceSongs);
    assert.deepEqual(changes, ['more songs']);
    runPending();
    // Once every song is searchable, the search is made again among them all.
    assert.deepEqual([model.shown.order(), model.shown.searchWhole], [[count - 1], true]);
    assert.ok(changes.includes('more songs'));
    assert.deepEqual(titles, titlesOf(count));
    assert.ok(measured.includes('decode the rest') && measured.includes('search texts'));

    // What is saved or printed takes every title at once.
    model.search('');
    model.pickLetter('E');
    await model.open('long.bin', 1, read(core.catalogue({songs: {E: titlesOf(count, 'again')}})));
    assert.equal(model.listing.songs.titles[count - 1], undefined);
    const {titles: shown, order} = model.shownSongs();
    assert.equal(shown[count - 1], `again ${count - 1}`);
    assert.deepEqual(order, Array.from({length: count}, (_, at) => at));
  });

  test('the slices after a paint are for the listing they were made for', async () => {
    const core = fakeCore();
    const {model, pending, runPending} = modelOver(core);
    await model.open('two.bin', 1, read(core.catalogue({songs: {E: titlesOf(firstTitles + 1), J: titlesOf(firstTitles + 1)}})));
    const first = model.listing;
    model.pickLetter('J');
    // The first listing's slice, when another is shown, does nothing: the new one's titles wait
    // for its own paint. The letters' scripts are found once for the catalogue.
    assert.equal(pending.length, 3);
    pending.shift()();
    assert.equal(first.songs.titles[firstTitles], undefined);
    assert.equal(model.listing.songs.titles[firstTitles], undefined);
    runPending();
    assert.equal(model.listing.songs.titles[firstTitles], `song ${firstTitles}`);
    assert.ok(model.shown.searchWhole);
    assert.equal(first.songs.titles[firstTitles], undefined);
  });

  test('with a sort on, a new listing is decoded whole at once; with a search on, it searches as it can', async () => {
    const core = fakeCore();
    const bytes = core.catalogue({songs: {E: titlesOf(firstTitles + 10)}});
    const sorted = modelOver(core);
    sorted.model.sortBy('title', 'descending');
    await sorted.model.open('whole.bin', 1, read(bytes));
    assert.equal(sorted.model.listing.songs.titles.filter((title) => title === undefined).length, 0);
    const searched = modelOver(core);
    searched.model.search('song 20');
    await searched.model.open('whole.bin', 1, read(bytes));
    assert.equal(searched.model.shown.searchWhole, false);
    searched.runPending();
    assert.deepEqual(searched.model.shown.order().map((song) => searched.model.listing.songs.titles[song]),
      ['song 20', ...Array.from({length: 10}, (_, at) => `song ${200 + at}`)]);
  });
});

describe('the module\'s memory', () => {
  test('each file is copied in once and given back when the next is listed; each letter is listed once', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('E');
    await model.open('one.bin', 1, read(core.catalogue({songs: {E: ['e'], J: ['j'], K: ['k']}})));
    model.pickLetter('J');
    model.pickLetter('K');
    model.chooseEncoding('shift_jis');
    await model.open('two.bin', 1, read(core.catalogue({songs: {K: ['k']}})));
    assert.deepEqual(core.calls, ['open', 'list E', 'list J', 'list K', 'close', 'open', 'list K']);
    assert.equal(core.sessionsOpen(), 1);
  });

  test('a file that cannot be read, opened or listed keeps nothing, and is named with the tool\'s line', async () => {
    const core = fakeCore();
    const {model, changes} = modelOver(core);
    const catalogue = core.catalogue({songs: {E: ['e'], J: ['j']}});
    const {isADirectory, outOfMemory} = facts.errors;
    const failures = [
      ['the browser cannot read it', () => model.open('gone.bin', 7, async () => { throw new DOMException('The file is gone.', 'NotReadableError'); }),
        {name: 'gone.bin', size: 7}, 0, 'The file is gone.'],
      ['a folder', () => model.openFolder('folder'), {name: 'folder', size: null}, isADirectory, 'Is a directory'],
      ['the module cannot hold it', () => { core.failNextOpen = true; return model.open('large.bin', 9, read(catalogue)); },
        {name: 'large.bin', size: 9}, outOfMemory, 'Cannot allocate memory'],
      ['the module cannot hold a letter\'s listing', async () => {
        await model.open('shown.bin', 3, read(catalogue));
        core.failListing = true;
        model.pickLetter(model.letter === 'E' ? 'J' : 'E');
        core.failListing = false;
      }, {name: 'shown.bin', size: 3}, outOfMemory, 'Cannot allocate memory'],
    ];
    for (const [what, fail, named, error, reason] of failures) {
      await model.open('demo.bin', 1, read(catalogue));
      changes.length = 0;
      await fail();
      assert.equal(changes.at(-1), 'catalogue', what);
      assert.deepEqual(model.named, named, what);
      assert.deepEqual(model.status, {...named, letter: null, end: 'cannot_read', failed: true, editionRow: -1,
        damageOffset: 0, error, letterCount: 0, toolLines: [{text: `${named.name} cannot be read (${reason})`, named: true}]}, what);
      assert.equal(model.listing, null, what);
      assert.equal(model.counts, null, what);
      assert.equal(model.catalogue, null, what);
      assert.equal(core.sessionsOpen(), 0, what);
      // Another letter lists nothing of it, nor of the catalogue before.
      const calls = core.calls.length;
      model.pickLetter(model.letter === 'C' ? 'K' : 'C');
      assert.equal(core.calls.length, calls, what);
    }
  });

  test('a file that cannot be read after one that was listed keeps none of its scripts, nor the letter shown instead', async () => {
    const core = fakeCore();
    const {model, runPending} = modelOver(core);
    model.pickLetter('K');
    await model.open('shown.bin', 1, read(core.catalogue({songs: {E: ['Moon River'], J: ['さくら']}})));
    runPending();
    assert.deepEqual([model.fallback, model.scripts.slice(0, 4)], [{wanted: 'K', shown: 'E'}, [null, 'latin', null, 'ja']]);
    model.openFolder('folder');
    assert.deepEqual([model.fallback, model.scripts], [null, null]);
  });

  test('a folder chosen while a file is read is shown, and the read that ends after it is not', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    const slow = slowRead();
    const slowOpen = model.open('slow.bin', 2, slow.read);
    model.openFolder('folder');
    slow.end(core.catalogue({songs: {E: ['e']}}));
    await slowOpen;
    assert.deepEqual([model.named, model.status.error], [{name: 'folder', size: null}, facts.errors.isADirectory]);
    assert.equal(core.sessionsOpen(), 0);
  });

  test('a failure with no room even for the tool\'s line is still said, by its sentence alone', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    core.unreadable = () => { throw new OutOfMemory(); };
    core.failNextOpen = true;
    await model.open('large.bin', 9, read(core.catalogue({songs: {E: ['e']}})));
    assert.deepEqual([model.status.end, model.status.error, model.status.toolLines],
      ['cannot_read', facts.errors.outOfMemory, []]);
  });
});

describe('what the model says', () => {
  test('the status as the core\'s facts beside the tool\'s lines: known or not, the edition, the damage', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('E');
    const summary = `${firstEdition.songCount} songs (E), read from 0x${hex(firstEdition.recordsOffset)}`;
    const damagedAt = firstEdition.recordsOffset + 14;
    const cases = [
      [{songs: {E: ['a', 'b'], J: ['c']}}, 'fine.bin', {end: 'listed', failed: false, editionRow: 0, damageOffset: 0,
        letterCount: 2, toolLines: [{text: summary, named: false}]}],
      [{songs: {E: ['a', 'b'], J: ['c']}, damagedAt: 2}, 'hurt.bin', {end: 'damaged', failed: true, editionRow: 0,
        damageOffset: damagedAt, letterCount: 2,
        toolLines: [{text: summary, named: false}, {text: `hurt.bin damaged at 0x${hex(damagedAt)}`, named: true}]}],
      [{unknown: true}, 'notes.txt', {end: 'unknown_file', failed: true, editionRow: -1, damageOffset: 0, letterCount: 0,
        toolLines: [{text: 'notes.txt unknow file', named: true}]}],
    ];
    for (const [description, name, status] of cases) {
      await model.open(name, 1, read(core.catalogue(description)));
      assert.deepEqual(model.status, {name, size: 1, letter: 'E', error: 0, ...status}, name);
    }
    assert.equal(model.counts, null);
    assert.equal(model.listing, null);
  });

  test('an encoding chosen by hand holds for its letter until another file is opened; auto decides for each', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('J');
    const mixed = core.catalogue({songs: {J: [encode('さくら', 'shift_jis')], K: [encode('사랑해', 'euc-kr')]}});
    await model.open('mixed.bin', 1, read(mixed));
    assert.deepEqual([model.listing.encoding, model.listing.songs.titles], ['shift_jis', ['さくら']]);
    model.pickLetter('K');
    assert.deepEqual([model.listing.encoding, model.listing.songs.titles], ['euc-kr', ['사랑해']]);
    model.chooseEncoding('windows-1252');
    assert.equal(model.listing.encoding, 'windows-1252');
    model.pickLetter('J');
    assert.deepEqual([model.listing.encoding, model.listing.songs.titles], ['shift_jis', ['さくら']]);
    assert.deepEqual(letters.map((letter) => model.encodingChoice(letter)),
      letters.map((letter) => (letter === 'K' ? 'windows-1252' : 'auto')));
    model.pickLetter('K');
    assert.equal(model.listing.encoding, 'windows-1252');
    model.chooseEncoding('auto');
    assert.equal(model.listing.encoding, 'euc-kr');
    model.chooseEncoding('utf-8');
    // Another file, or the same one again: every letter is read as auto reads it.
    await model.open('mixed.bin', 1, read(mixed));
    assert.equal(model.listing.encoding, 'euc-kr');
    assert.deepEqual(letters.map((letter) => model.encodingChoice(letter)), letters.map(() => 'auto'));
  });

  test('each letter\'s script, from the count\'s sample: those the first letter needs before the rows, the rest after', async () => {
    const core = fakeCore();
    const {model, pending, changes, measured, runPending} = modelOver(core);
    const bytes = core.catalogue({songs: {C: ['後來', '說散就散'], E: ['Moon River'], J: ['さくら'], K: ['사랑해'],
      V: ['Diễm Xưa']}});
    // A letter picked: only its script is needed with the first rows.
    model.pickLetter('E');
    await model.open('scripts.bin', 1, read(bytes));
    assert.deepEqual(model.scripts, [undefined, 'latin', null, undefined, undefined, null, undefined, null]);
    assert.deepEqual(changes, ['catalogue']);
    // The others after the paint, a letter a task, none of them listed for it.
    assert.equal(pending.length, 2);
    pending.shift()();
    pending.shift()();
    assert.equal(pending.length, 1, 'the next letter waits for a task of its own');
    pending.shift()();
    assert.deepEqual(model.scripts.slice(0, 2), ['zh-Hant', 'latin']);
    runPending();
    assert.deepEqual(model.scripts, ['zh-Hant', 'latin', null, 'ja', 'ko', null, 'vi', null]);
    assert.deepEqual(core.calls.filter((call) => call.startsWith('list')), ['list E']);
    assert.equal(changes.filter((change) => change === 'scripts').length, 4);
    assert.ok(measured.includes('scripts'));
    // Read by hand as another encoding, a letter's script is found again, at once; the others stay.
    model.pickLetter('J');
    model.chooseEncoding('windows-1252');
    assert.match(model.listing.songs.titles[0], /^ã/);
    assert.deepEqual(model.scripts, ['zh-Hant', 'latin', null, 'latin', 'ko', null, 'vi', null]);
    model.chooseEncoding('auto');
    assert.equal(model.scripts[3], 'ja');
    // A letter of thousands is told by its sample, spread over it: a tenth of kana in the second
    // half of the letter makes it Japanese.
    const large = [...titlesOf(3000, 'Moon River'), ...Array.from({length: 1000}, (_, at) => `さくら ${at}`)];
    await model.open('large.bin', 1, read(core.catalogue({songs: {J: large}})));
    assert.equal(model.scripts[3], 'ja');
    // Another file before the scripts of this one are found: they are found for the new one.
    await model.open('scripts.bin', 1, read(bytes));
    await model.open('other.bin', 1, read(core.catalogue({songs: {E: ['Yesterday'], K: ['사랑해']}})));
    runPending();
    assert.deepEqual(model.scripts, [null, 'latin', null, null, 'ko', null, null, null]);
    await model.open('unknown.bin', 1, read(core.catalogue({unknown: true})));
    assert.equal(model.scripts, null);
  });

  test('each letter\'s script is found in the encoding its own titles are read in', async () => {
    const core = fakeCore();
    const {model, runPending} = modelOver(core);
    model.pickLetter('J');
    await model.open('mixed.bin', 1, read(core.catalogue({songs: {J: [encode('さくら', 'shift_jis')], K: [encode('사랑해', 'euc-kr')],
      C: [encode('後來', 'big5'), encode('說散就散', 'big5')]}})));
    runPending();
    assert.deepEqual(model.scripts.slice(0, 5), ['zh-Hant', null, null, 'ja', 'ko']);
  });

  test('before a letter is picked, only as many letters\' scripts as the first letter\'s choice needs, the fullest first', async () => {
    const core = fakeCore();
    const bytes = core.catalogue({songs: {C: titlesOf(5, '後來'), E: titlesOf(40, 'Moon River'), J: titlesOf(30, 'さくら'),
      K: titlesOf(20, '사랑해')}});
    const reader = {scripts: ['ja']};
    const pending = [];
    const model = new PageModel(core, {afterPaint: (step) => pending.push(step), nextTask: (step) => pending.push(step),
      onChange: () => {}, readerScripts: () => reader.scripts});
    await model.open('scripts.bin', 1, read(bytes));
    // E, the fullest, is not Japanese; J is.
    assert.equal(model.letter, 'J');
    assert.deepEqual(model.scripts, [undefined, 'latin', null, 'ja', undefined, null, null, null]);
    reader.scripts = ['vi'];
    await model.open('scripts.bin', 1, read(bytes));
    assert.equal(model.letter, 'E');
    assert.deepEqual(model.scripts, ['zh-Hant', 'latin', null, 'ja', 'ko', null, null, null]);
  });

  test('each title\'s lang is its own script\'s: the letter\'s, or another that never claims the letter\'s', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('J');
    await model.open('langs.bin', 1, read(core.catalogue({songs: {J: ['さくら', '千本桜', 'Lemon', '1999', '사랑해']}})));
    assert.deepEqual(model.listing.songs.titles.map((title) => model.titleLang(title)), ['ja', 'ja', 'und-Latn', 'ja', 'ko']);
  });

  test('a letter that two encodings read close to as well offers the other, for that letter alone', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('C');
    // 晴天 in GB18030 reads about as well in EUC-JP; twenty Japanese titles leave no doubt.
    const short = encode('晴天', 'gb18030');
    const japanese = Array.from({length: 20}, (_, song) => encode(['さくら', '夜空ノムコウ', '君と夏祭り'][song % 3], 'shift_jis'));
    await model.open('short.bin', 1, read(core.catalogue({songs: {C: [short], J: japanese}})));
    assert.deepEqual([model.listing.encoding, model.listing.otherReading, model.listing.songs.titles], ['gb18030', 'euc-jp', ['晴天']]);
    model.readLetterAs('euc-jp');
    const asJapanese = new TextDecoder('euc-jp').decode(short);
    assert.deepEqual([model.listing.encoding, model.listing.otherReading, model.listing.songs.titles], ['euc-jp', 'gb18030', [asJapanese]]);
    assert.deepEqual(letters.map((letter) => model.encodingChoice(letter)), letters.map((letter) => (letter === 'C' ? 'euc-jp' : 'auto')));
    model.pickLetter('J');
    assert.deepEqual([model.listing.encoding, model.listing.otherReading], ['shift_jis', null]);
    model.pickLetter('C');
    assert.equal(model.listing.encoding, 'euc-jp');
    model.readLetterAs('gb18030');
    assert.deepEqual([model.listing.encoding, model.listing.otherReading, model.listing.songs.titles], ['gb18030', 'euc-jp', ['晴天']]);
    // An encoding chosen by hand that neither reading is offers nothing.
    model.chooseEncoding('big5');
    assert.deepEqual([model.listing.encoding, model.listing.otherReading], ['big5', null]);
  });

  test('a title that the letter\'s encoding cannot read is read on its own, and said when found later', async () => {
    const core = fakeCore();
    const {model, changes, runPending} = modelOver(core);
    model.pickLetter('E');
    // UTF-8 titles, and past the first rows one in Windows-1252 and one in Shift_JIS.
    const titles = Array.from({length: firstTitles + 100}, (_, song) => `Canción ${song}`);
    const bytes = titles.map((title) => encode(title, 'utf-8'));
    bytes[firstTitles + 10] = encode('Bésame mucho', 'windows-1252');
    bytes[firstTitles + 50] = encode('さくら', 'shift_jis');
    await model.open('mixed.cat', 1, read(core.catalogue({songs: {E: bytes}})));
    assert.equal(model.listing.encoding, 'utf-8');
    assert.deepEqual([...model.listing.readOtherwise], []);
    changes.length = 0;
    runPending();
    assert.ok(changes.includes('readings'), changes.join(' '));
    assert.deepEqual([...model.listing.readOtherwise], [[firstTitles + 10, 'windows-1252'], [firstTitles + 50, 'shift_jis']]);
    assert.equal(model.listing.songs.readOtherwise, model.listing.readOtherwise);
    const {titles: shown} = model.shownSongs();
    assert.deepEqual([shown[0], shown[firstTitles + 10], shown[firstTitles + 50]], ['Canción 0', 'Bésame mucho', 'さくら']);
    // Chosen by hand, every title is read in the encoding chosen.
    model.chooseEncoding('windows-1252');
    runPending();
    assert.deepEqual([model.listing.encoding, [...model.listing.readOtherwise]], ['windows-1252', []]);
    assert.equal(model.shownSongs().titles[0], 'CanciÃ³n 0');
    // Decoded on demand, out of order, the title says the same.
    model.chooseEncoding('auto');
    assert.equal(model.listing.songs.titleOf(firstTitles + 50), 'さくら');
    assert.deepEqual([...model.listing.readOtherwise], [[firstTitles + 50, 'shift_jis']]);
  });

  test('the songs shown follow the search and the sort, and name the files saved', async () => {
    const core = fakeCore();
    const {model, changes} = modelOver(core);
    model.pickLetter('E');
    await model.open('sorting.cat', 1, read(core.catalogue({songs: {E: ['banana', 'Apple', 'cherry', 'apricot']}})));
    model.sortBy('title', 'ascending');
    model.search('ap');
    assert.deepEqual(model.shownSongs().order, [1, 3]);
    // The listed letter's script, known from its first rows on, gives the collation that sorts them.
    assert.deepEqual(changes, ['catalogue', 'songs', 'songs']);
    const names = [['sorting.cat', 'sorting-E'], ['archive.tar.gz', 'archive.tar-E'], ['.hidden', '.hidden-E'], ['plain', 'plain-E']];
    for (const [name, base] of names) {
      await model.open(name, 1, read(core.catalogue({songs: {E: ['x']}})));
      assert.equal(model.fileBaseName(), base, name);
      assert.equal(model.savedFileName('csv'), `${base}.csv`, name);
    }
  });

  test('a saved file\'s name fits the bytes a file system leaves it, cut between whole characters', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    model.pickLetter('K');
    const bytes = (text) => new TextEncoder().encode(text).length;
    const graphemes = (text) => [...new Intl.Segmenter('und', {granularity: 'grapheme'}).segment(text)].map(({segment}) => segment);
    // The longest name that fits whole with '-K.xlsx' after it, and one byte more; 80 CJK
    // characters; and characters of many code points each: a letter and its accents, a family
    // of four, a flag, a Hangul syllable of jamo, a keycap.
    const edge = longestSavedName - bytes('-K.xlsx');
    const names = ['a'.repeat(edge), 'a'.repeat(edge + 1), '夜空ノムコウ君と夏祭り'.repeat(8), 'e\u0301\u0323'.repeat(60),
      '\u{1f468}\u200d\u{1f469}\u200d\u{1f467}\u200d\u{1f466}'.repeat(12), '\u{1f1ef}\u{1f1f5}'.repeat(40),
      '\u1100\u1161\u11a8'.repeat(40), '1\ufe0f\u20e3'.repeat(40), `${'b'.repeat(236)}\u{1f468}\u200d\u{1f469}`];
    for (const base of names) {
      await model.open(`${base}.bin`, 1, read(core.catalogue({songs: {K: ['x']}})));
      for (const extension of ['txt', 'csv', 'xlsx']) {
        const end = `-K.${extension}`;
        const saved = model.savedFileName(extension);
        const what = `${base.slice(0, 12)}… (${bytes(base)} bytes), ${extension}`;
        assert.ok(bytes(saved) <= longestSavedName, `${what}: ${bytes(saved)} bytes`);
        assert.ok(saved.endsWith(end), what);
        const kept = saved.slice(0, -end.length);
        if (bytes(base + end) <= longestSavedName) {
          assert.equal(kept, base, what);
          continue;
        }
        // Cut after a whole character, the longest start that fits with the ellipsis.
        assert.ok(kept.endsWith('…'), what);
        const characters = graphemes(base);
        const count = graphemes(kept.slice(0, -1)).length;
        assert.equal(kept.slice(0, -1), characters.slice(0, count).join(''), what);
        assert.ok(bytes(`${characters.slice(0, count + 1).join('')}…${end}`) > longestSavedName, `${what}: cut short`);
      }
    }
  });
});

describe('the songbook', () => {
  // A songbook's chapters as [letter, script, "heading: title / title", ...].
  const chapters = (book) => book.chapters.map(({letter, script, titles, sections}) => [letter, script,
    ...sections.map(({heading, songs}) => `${heading}: ${songs.map((song) => titles[song]).join(' / ')}`)]);
  const printed = (model) => chapters(model.songbook())[0].slice(2);

  test('holds the songs shown: by title under headings of their script until another order is chosen', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    await model.open('songs.cat', 1, read(core.catalogue({songs: {
      E: ['banana', 'Apple', 'cherry', 'apricot'],
      J: ['さくら', '夜空ノムコウ', 'かもめ', 'Love'],
    }})));
    model.pickLetter('E');
    model.sortBy('number', 'descending');
    model.search('a');
    assert.equal(model.songbookOrder, 'title');
    assert.equal(model.songbookScope, 'letter');
    assert.deepEqual(printed(model), ['A: Apple / apricot', 'B: banana']);
    assert.equal(model.songbookCount(), 3);
    model.chooseSongbookOrder('number');
    assert.deepEqual(printed(model), ['null: banana / Apple / apricot']);
    model.chooseSongbookOrder('shown');
    assert.deepEqual(printed(model), ['null: apricot / Apple / banana']);
    // The choice is kept for another letter, whose titles are in another script.
    model.chooseSongbookOrder('title');
    model.pickLetter('J');
    model.search('');
    model.sortBy('number', 'none');
    assert.deepEqual(printed(model), ['か: かもめ', 'さ: さくら', 'や: 夜空ノムコウ', 'L: Love']);
  });

  test('of every letter: a chapter for each letter with songs, in table order, each whole and of its script', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    await model.open('songs.cat', 1, read(core.catalogue({songs: {
      J: ['さくら', '北国の春', 'Love'],
      E: ['banana', 'Apple', 'Ñandú', 'Nube'],
      K: ['하늘', '가을'],
    }})));
    model.pickLetter('E');
    model.search('an'); // the letter's own search holds only for its own songbook
    model.sortBy('title', 'descending');
    model.chooseSongbookScope('catalogue');
    assert.equal(model.songbookCount(), 9);
    const book = model.songbook();
    assert.equal(book.count, 9);
    const expected = [
      ['E', 'latin', 'A: Apple', 'B: banana', 'N: Nube', 'Ñ: Ñandú'],
      ['J', 'ja', 'か: 北国の春', 'さ: さくら', 'L: Love'],
      ['K', 'ko', 'ㄱ: 가을', 'ㅎ: 하늘'],
    ];
    assert.deepEqual(chapters(book), expected);
    model.chooseSongbookOrder('number');
    assert.deepEqual(chapters(model.songbook()).map((chapter) => chapter.slice(2)),
      [['null: banana / Apple / Ñandú / Nube'], ['null: さくら / 北国の春 / Love'], ['null: 하늘 / 가을']]);
    // The letter listed, its search and its sort are as they were.
    assert.deepEqual(model.shownSongs().order, [2, 0]); // Ñandú, banana
  });

  test('is made a step at a time, each step short, and a songbook that went out of date is dropped', async () => {
    const core = fakeCore();
    const {model} = modelOver(core);
    const titles = Array.from({length: 3000}, (_, at) => `song ${(at * 7919) % 3000}`);
    await model.open('songs.cat', 1, read(core.catalogue({songs: {E: titles, J: titles.slice(0, 500)}})));
    model.pickLetter('E');
    for (const scope of ['letter', 'catalogue']) {
      model.chooseSongbookScope(scope);
      const steps = model.songbookSteps();
      const shares = [];
      let next;
      while (!(next = steps.next()).done) shares.push(next.value);
      assert.ok(shares.length > 20, `${scope}: ${shares.length} steps`);
      assert.ok(shares.every((share, at) => share >= 0 && share <= 1 && (at === 0 || share >= shares[at - 1])), scope);
      assert.deepEqual(next.value.chapters.map(({sections}) => sections.flatMap(({songs}) => songs).length),
        scope === 'letter' ? [3000] : [3000, 500], scope);
    }
    const steps = model.songbookSteps();
    steps.next();
    model.search('song 1');
    let next;
    while (!(next = steps.next()).done);
    assert.equal(next.value, null);
  });
});

test('over the real module, each letter of the demo lists as the tool lists it', async () => {
  const {model, runPending} = modelOver(realCore);
  const folder = scratchFolder();
  const demo = readFileSync(nativeDemo);
  await model.open('demo-catalogue.bin', demo.length, read(new Uint8Array(demo)));
  for (const letter of ['K', 'J', '5', 'E']) {
    model.pickLetter(letter);
    runPending();
    const native = runNative(demo, 'demo-catalogue.bin', letter, folder);
    assert.ok(Buffer.from(model.listing.output).equals(Buffer.from(native.output)), letter);
    const {numbers, titles} = model.shownSongs();
    assert.deepEqual(Array.from(numbers, (number, song) => [String(number), titles[song]]), listingSongs(native.output), letter);
    assert.equal(model.status.letterCount, numbers.length);
  }
  model.openFolder('folder');
});
