// The WebAssembly module against the native tool: the same bytes and exit status for every
// letter of the demo catalogue, damaged and cut catalogues, unknown files and unknown letters;
// a catalogue opened once, listed for any letter with no catalogue byte copied again and no
// call per song; and memory that runs out, which the module reports and survives.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {before, describe, test} from 'node:test';

import {OutOfMemory, loadCore} from '../src/core/wasm_core.js';
import {modulePath, nativeBinary, nativeDemo} from '../support/builds.mjs';
import {codes, editions, largestCatalogue, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const createModule = createRequire(import.meta.url)(modulePath);
let core;
let module;
let demo;
// What the page's calls do to the module: the exports called, by name; the bytes copied into
// its memory; and whether the next of its allocations fails, as when the browser cannot give
// the module more memory.
const calls = new Map();
let copiedIn = 0;
let failNextAllocation = false;

before(async () => {
  core = await loadCore(async (options) => {
    module = await createModule(options);
    // Emscripten puts each export's own function in place of its first wrapper on the first
    // call: the counting wrapper stays, and calls whichever is current.
    for (const name of Object.keys(module).filter((key) => key.startsWith('_') && typeof module[key] === 'function')) {
      let current = module[name];
      const counted = (...args) => {
        calls.set(name, (calls.get(name) ?? 0) + 1);
        return current(...args);
      };
      Object.defineProperty(module, name, {get: () => counted, set(replacement) { current = replacement; }});
    }
    const {_malloc: malloc} = module;
    Object.defineProperty(module, '_malloc', {get: () => (size) => {
      if (!failNextAllocation) return malloc(size);
      failNextAllocation = false;
      return 0;
    }, set() {}});
    // Every copy into the module's memory goes through its byte view's set(); the view is
    // made again whenever the memory grows.
    const counting = (view) => Object.assign(view, {set(source, offset) {
      copiedIn += source.length;
      return Uint8Array.prototype.set.call(this, source, offset);
    }});
    let heap = counting(module.HEAPU8);
    Object.defineProperty(module, 'HEAPU8', {get: () => heap, set(view) { heap = counting(view); }});
    return module;
  });
  demo = readFileSync(nativeDemo);
});

// What the module is asked to do while `step` runs: exports called and bytes copied in.
function traffic(step) {
  calls.clear();
  copiedIn = 0;
  const value = step();
  return {calls: Object.fromEntries(calls), copiedIn, value};
}

const text = (bytes) => new TextDecoder().decode(bytes);
// The first edition's summary line for `letter`.
const summaryLine = (letter) => `${editions[0].count} songs (${letter}), read from 0x${editions[0].offset.toString(16).padStart(6, '0')}\n`;
const same = (a, b) => Buffer.from(a).equals(Buffer.from(b));

// Opens `bytes`, hands the session to `use` and closes it after.
function withSession(bytes, use) {
  const session = core.open(bytes);
  try {
    return use(session);
  } finally {
    session.close();
  }
}

// The parts of a listing of `catalogue` hold together: the output is head, lines and tail
// joined; head and tail are a line each at the most (head one whenever anything is written);
// and the lines are exactly the listed songs' lines, each number and title where the songs
// say, the title's bytes taken from the catalogue where its offset and size point.
function assertParts(listed, catalogue, what) {
  const {head, lines, tail, output, songs: {numbers, titleOffsets, titleSizes}} = listed;
  assert.ok(same(output, Buffer.concat([head, lines, tail])), `output is head, lines, tail: ${what}`);
  assert.match(text(head), /^[^\n]*\n$/s, `head: ${what}`);
  assert.match(text(tail), /^([^\n]*\n)?$/s, `tail: ${what}`);
  assert.equal(titleOffsets.length, numbers.length);
  assert.equal(titleSizes.length, numbers.length);
  let at = 0;
  for (let song = 0; song < numbers.length; song += 1) {
    const size = titleSizes[song];
    const title = catalogue.subarray(titleOffsets[song], titleOffsets[song] + size);
    const line = lines.subarray(at, at + 8 + size);
    assert.equal(text(line.subarray(0, 7)), `${String(numbers[song]).padStart(6)} `, `${what}, song ${song}`);
    assert.ok(same(line.subarray(7, 7 + size), title) && line[7 + size] === 0x0a, `${what}, song ${song}`);
    at += line.length;
  }
  assert.equal(at, lines.length, `the lines are the songs' and no more: ${what}`);
}

// How the tool's last line says its run ended: the end as the record names it, the edition's row
// (the summary line's count among the editions), where it found damage, and the error's words.
function endOf(native) {
  const lines = text(native.output).split('\n').slice(0, -1);
  const summary = /^(\d+) songs \(.*, read from 0x[0-9a-f]{6}$/s.exec(lines[0] ?? '');
  const editionRow = summary ? editions.findIndex(({count}) => count === Number(summary[1])) : -1;
  const last = lines.at(-1) ?? '';
  const damaged = / damaged at 0x([0-9a-f]+)$/.exec(last);
  if (damaged && native.status === 1) return {end: 'damaged', editionRow, damageOffset: parseInt(damaged[1], 16)};
  if (last.startsWith('Unknown language ')) return {end: 'unknown_language', editionRow, damageOffset: 0};
  if (last.endsWith(' unknow file')) return {end: 'unknown_file', editionRow, damageOffset: 0};
  return {end: native.status === 0 ? 'listed' : 'cannot_read', editionRow, damageOffset: 0};
}

// The session lists its catalogue, `bytes`, as the tool lists a file of them named `name`, and
// its record says how the run ended as the tool's lines say it.
function assertSameAsNative(session, bytes, name, letter) {
  const native = runNative(bytes, name, letter, folder);
  const listed = session.list(name, letter);
  const what = `${name} ${JSON.stringify(letter)}`;
  assert.equal(listed.status, native.status, `status for ${what}`);
  assert.ok(same(listed.output, native.output), `output for ${what}`);
  assert.deepEqual({end: listed.end, editionRow: listed.editionRow, damageOffset: listed.damageOffset},
    endOf(native), `how the run ended, for ${what}`);
  assertParts(listed, bytes, what);
  return listed;
}

// Fills the module's memory with blocks, largest first, until not even the smallest fits, then
// frees the smallest again while they hold no more than `leftFree` bytes in all. Returns the
// blocks still held, and the bytes all of them held: what the module had room for.
function fillMemory(leftFree = 0) {
  const blocks = [];
  let room = 0;
  for (let size = 1 << 28; size >= 1; size >>>= 1) {
    for (let pointer = module._malloc(size); pointer !== 0; pointer = module._malloc(size)) {
      blocks.push({pointer, size});
      room += size;
    }
  }
  blocks.sort((a, b) => a.size - b.size);
  let freed = 0;
  while (blocks.length > 0 && freed + blocks[0].size <= leftFree) {
    const {pointer, size} = blocks.shift();
    module._free(pointer);
    freed += size;
  }
  return {blocks, room};
}
const freeBlocks = (blocks) => blocks.forEach(({pointer}) => module._free(pointer));

// What the module has room for, with what it holds now.
function roomLeft() {
  const {blocks, room} = fillMemory();
  freeBlocks(blocks);
  return room;
}

describe('the module lists as the tool does', () => {
  test('the demo catalogue it makes is the build\'s demo file', () => {
    assert.ok(Buffer.from(core.demo()).equals(demo));
    assert.equal(core.facts.demoName, 'demo-catalogue.bin');
  });

  test('the facts are the tool\'s: its letters in the usage line\'s order, each numbered from its base', () => {
    const usage = spawnSync(nativeBinary, [], {encoding: 'utf8'}).stdout;
    assert.equal(usage.slice(usage.lastIndexOf(' ') + 1), `${core.facts.letters.join('|')}\n`);
    assert.deepEqual(core.facts.languages.map(({letter}) => letter), core.facts.letters);
    // A record of each letter's code, index 1: the tool numbers it from the letter's base.
    const records = core.facts.languages.map(({recordCode}) => ({code: recordCode, index: 1, title: 't'}));
    const bytes = makeCatalogue(editions[0], records);
    for (const {letter, numberBase} of core.facts.languages) {
      const native = runNative(bytes, 'facts.bin', letter, folder);
      assert.equal(text(native.output).split('\n')[1], `${String(numberBase + 1).padStart(6)} t`, letter);
    }
    // Each edition is the one the tool names in its summary line; the song count has 4 bytes.
    for (const [row, {songCount, recordsOffset}] of core.facts.editions.entries()) {
      const header = new Uint8Array(core.facts.songCountSize);
      new DataView(header.buffer).setUint32(0, songCount);
      const summary = text(runNative(header, 'edition.bin', 'E', folder).output).split('\n')[0];
      assert.equal(summary, `${songCount} songs (E), read from 0x${recordsOffset.toString(16).padStart(6, '0')}`, `row ${row}`);
      assert.equal(text(runNative(header.subarray(1), 'short.bin', 'E', folder).output), 'short.bin unknow file\n');
    }
    assert.deepEqual(new Set(core.facts.runEnds), new Set(['listed', 'unknown_language', 'cannot_read', 'unknown_file',
      'damaged', 'output_failed']));
  });

  test('every letter of the demo catalogue, from one opening', () => {
    withSession(demo, (session) => {
      assert.equal(session.counted, true);
      for (const letter of core.facts.letters) {
        const listed = assertSameAsNative(session, demo, 'demo-catalogue.bin', letter);
        assert.equal(listed.status, 0);
        assert.equal(session.counts[core.facts.letters.indexOf(letter)], listed.songs.numbers.length);
        assert.equal(text(listed.head), summaryLine(letter));
        assert.equal(listed.tail.length, 0);
      }
      assert.ok(session.counts.every((count) => count > 0));
    });
  });

  test('a damaged catalogue: the lines before the damage, then its message', () => {
    for (const [step, length] of [[0, 0], [1000, 2], [20000, 3], [30533, 1]]) {
      const damaged = new Uint8Array(demo);
      damaged[recordOffset(demo, editions[0].offset, step)] = length;
      withSession(damaged, (session) => {
        for (const letter of ['C', 'J', '5']) {
          const listed = assertSameAsNative(session, damaged, 'damaged.bin', letter);
          assert.equal(listed.status, 1);
          assert.equal(text(listed.head), summaryLine(letter));
          assert.match(text(listed.tail), /^damaged.bin damaged at 0x[0-9a-f]{6}\n$/);
        }
      });
    }
  });

  test('a cut catalogue; cut before its records, every count is zero', () => {
    const last = recordOffset(demo, editions[0].offset, 30533);
    for (const size of [demo.length - 1, last + 2, last, editions[0].offset + 3, editions[0].offset,
      100, 4, 3, 0]) {
      const cut = demo.subarray(0, size);
      withSession(cut, (session) => {
        for (const letter of ['E', 'K']) assertSameAsNative(session, cut, 'cut.bin', letter);
        // Counted whenever the summary line is written.
        assert.equal(session.counted, size >= 4, `counted, cut at ${size}`);
        if (size <= editions[0].offset) assert.deepEqual(session.counts, core.facts.letters.map(() => 0));
      });
    }
  });

  test('bytes after the last record change nothing, and are not copied in', () => {
    // The largest edition's records, every one as long as a record can be, end at the limit.
    assert.equal(core.facts.sizeLimit, Math.max(...editions.map(({count, offset}) => offset + count * 255)));
    const largest = largestCatalogue();
    assert.equal(largest.length, core.facts.sizeLimit);
    const tail = (bytes, size) => {
      const longer = new Uint8Array(bytes.length + size).fill(0x41);
      longer.set(bytes);
      return longer;
    };
    const damaged = tail(demo, 1 << 20);
    damaged[recordOffset(demo, editions[0].offset, 30000)] = 3;
    for (const [bytes, name] of [[tail(demo, 1 << 20), 'demo and tail.bin'], [damaged, 'damaged.bin'],
      [tail(largest, 1 << 20), 'largest and tail.bin'], [largest.subarray(0, largest.length - 1), 'cut.bin']]) {
      const opened = traffic(() => core.open(bytes));
      assert.equal(opened.copiedIn, Math.min(bytes.length, core.facts.sizeLimit), name);
      for (const letter of ['E', '5']) assertSameAsNative(opened.value, bytes, name, letter);
      opened.value.close();
    }
  });

  test('the counts are the songs a listing of each letter lists, on whole, damaged, cut and unknown catalogues', () => {
    const damaged = new Uint8Array(demo);
    damaged[recordOffset(demo, editions[0].offset, 20000)] = 3;
    const last = recordOffset(demo, editions[0].offset, 30533);
    const unknown = makeCatalogue({count: editions[0].count + 1, offset: editions[0].offset}, [{code: codes.E, index: 0, title: 'x'}]);
    const cases = [['demo', demo], ['damaged', damaged], ['damaged at the first record', Object.assign(new Uint8Array(demo),
      {[editions[0].offset]: 0})], ['largest', largestCatalogue()], ['cut in the last record', demo.subarray(0, last + 2)],
    ['cut before the records', demo.subarray(0, 100)], ['unknown', unknown], ['empty', new Uint8Array(0)]];
    for (const [what, bytes] of cases) {
      withSession(bytes, (session) => {
        const listings = core.facts.letters.map((letter) => session.list('x.bin', letter));
        assert.deepEqual(session.counts, listings.map((listed) => listed.songs.numbers.length), what);
        // Counted exactly when the summary line is written.
        assert.equal(session.counted, text(listings[0].head).startsWith('3'), what);
        // Each letter's sample: every few of the songs its listing lists, evenly from the first,
        // where the listing says their titles are; all of them, or half the capacity or more.
        for (const [row, {titleOffsets, titleSizes}] of session.samples.entries()) {
          const {songs} = listings[row];
          const count = songs.numbers.length;
          const every = titleOffsets.length > 1 ? songs.titleOffsets.indexOf(titleOffsets[1]) : count || 1;
          const wanted = Array.from({length: Math.ceil(count / every)}, (_, at) => at * every);
          assert.deepEqual([...titleOffsets], wanted.map((song) => songs.titleOffsets[song]), `${what}, row ${row}`);
          assert.deepEqual([...titleSizes], wanted.map((song) => songs.titleSizes[song]), `${what}, row ${row}`);
          assert.ok(titleOffsets.length <= core.facts.sampleCapacity, `${what}, row ${row}`);
          assert.ok(titleOffsets.length >= Math.min(count, core.facts.sampleCapacity / 2), `${what}, row ${row}`);
        }
      });
    }
  });

  test('unknown files', () => {
    const other = makeCatalogue({count: editions[0].count + 1, offset: editions[0].offset}, [{code: codes.E, index: 0, title: 'x'}]);
    for (const bytes of [other, Uint8Array.of(0, 0, 0x77), Uint8Array.of(0xff, 0xff, 0xff, 0xff)]) {
      withSession(bytes, (session) => {
        const listed = assertSameAsNative(session, bytes, 'other.bin', 'E');
        assert.equal(text(listed.head), 'other.bin unknow file\n');
        assert.equal(listed.lines.length + listed.tail.length + listed.songs.numbers.length, 0);
        assert.equal(session.counted, false);
        assert.deepEqual(session.counts, core.facts.letters.map(() => 0));
      });
    }
  });

  test('unknown letters, and only the first byte of the argument counts', () => {
    withSession(demo, (session) => {
      for (const letter of ['X', 'c', 'e', '?', '', 'é', 'JX', 'Jay']) {
        const listed = assertSameAsNative(session, demo, 'demo-catalogue.bin', letter);
        // An unknown letter is the whole output, in the head; a known one lists.
        const firstByte = Buffer.from(letter).subarray(0, 1);
        const message = Buffer.concat([Buffer.from('Unknown language '), firstByte.length ? firstByte : Buffer.of(0), Buffer.from('\n')]);
        assert.equal(same(listed.head, message), listed.status === 1, letter);
      }
    });
  });

  test('the second edition, raw title bytes, and the songs kept for the table', () => {
    const titles = ['plain', 'a\nline break', '\0\r\t\x1b\x7f', '', 'x'.repeat(251)];
    const records = [];
    for (let index = 0; index < editions[1].count; index += 1) {
      records.push({code: index % 3 ? codes.E : codes[5], index, title: titles[index % titles.length]});
    }
    const bytes = makeCatalogue(editions[1], records);
    withSession(bytes, (session) => {
      for (const letter of ['E', '5', 'C']) {
        const listed = assertSameAsNative(session, bytes, 'second édition.bin', letter);
        const expected = records.filter((record) => record.code === codes[letter]);
        const {numbers, titleOffsets, titleSizes} = listed.songs;
        assert.equal(numbers.length, expected.length);
        for (let song = 0; song < expected.length; song += 1) {
          assert.equal(numbers[song], core.facts.languages[core.facts.letters.indexOf(letter)].numberBase + expected[song].index);
          const offset = titleOffsets[song];
          assert.equal(text(bytes.subarray(offset, offset + titleSizes[song])), expected[song].title);
        }
      }
    });
  });
});

describe('a catalogue is opened once', () => {
  test('opening copies it in once; listing a letter copies in its name alone, in the same few calls however many songs', () => {
    const one = makeCatalogue(editions[0], [{code: codes.E, index: 0, title: 'x'}]);
    for (const [bytes, name] of [[demo, 'demo-catalogue.bin'], [largestCatalogue(), 'largest.bin'], [one, 'one.bin']]) {
      const opened = traffic(() => core.open(bytes));
      assert.equal(opened.copiedIn, bytes.length, name);
      assert.deepEqual(opened.calls, {_malloc: 1, _songlist_open: 1}, name);
      const session = opened.value;
      assert.deepEqual(traffic(() => session.counts).calls, {_songlist_count: 1}, name);
      assert.deepEqual(traffic(() => [session.counted, session.counts]).calls, {}, `counted once: ${name}`);
      for (const letter of ['E', 'C', 'E']) {
        const listed = traffic(() => session.list(name, letter));
        assert.equal(listed.copiedIn, Buffer.from(name).length, `${name} ${letter}`);
        assert.deepEqual(listed.calls, {_malloc: 1, _songlist_list: 1, _free: 1}, `${name} ${letter}`);
        assert.equal(listed.value.songs.numbers.length, session.counts[core.facts.letters.indexOf(letter)]);
      }
      assert.deepEqual(traffic(() => session.close()).calls, {_songlist_close: 1}, name);
    }
  });

  test('closing frees it: catalogues opened, listed and closed one after the other take no more memory', () => {
    const largest = largestCatalogue();
    const round = () => withSession(largest, (session) => session.list('largest.bin', 'E').lines.length);
    round();
    const memory = module.HEAPU8.length;
    for (let time = 0; time < 10; time += 1) round();
    assert.equal(module.HEAPU8.length, memory);
  });

  test('a closed catalogue cannot be used, and closing it again does nothing', () => {
    const session = core.open(demo);
    const listed = session.list('demo-catalogue.bin', 'J');
    session.close();
    assert.deepEqual(traffic(() => session.close()).calls, {});
    for (const use of [() => session.list('demo-catalogue.bin', 'J'), () => session.counts, () => session.counted]) {
      assert.throws(use, {message: 'The catalogue is closed'});
    }
    // What was listed before stays the page's: it was copied out.
    assert.equal(text(listed.head), summaryLine('J'));
  });

  test('two catalogues open at once are each their own', () => {
    const second = makeCatalogue(editions[1], [{code: codes.J, index: 4, title: 'second'}]);
    withSession(demo, (first) => withSession(second, (other) => {
      assertSameAsNative(first, demo, 'demo-catalogue.bin', 'J');
      assertSameAsNative(other, second, 'second.bin', 'J');
      assertSameAsNative(first, demo, 'demo-catalogue.bin', 'K');
      assert.deepEqual(other.counts, [0, 0, 0, 1, 0, 0, 0, 0]);
    }));
  });
});

describe('memory that runs out', () => {
  // The first fill grows the module's memory to its most, which moves the top of the heap by a
  // few bytes: what the module has room for is measured from then on.
  before(() => roomLeft());

  test('a catalogue the module has no memory for is not opened, and nothing is left allocated', () => {
    failNextAllocation = true;
    assert.throws(() => core.open(demo), OutOfMemory);
    assert.equal(failNextAllocation, false);
    // Room for the catalogue's bytes alone, none for the session: the bytes are freed again.
    // The catalogue is as large as a block the memory was filled with, which it takes whole.
    const room = roomLeft();
    const {blocks} = fillMemory();
    const taken = blocks.find(({size}) => size >= 1 << 16);
    module._free(taken.pointer);
    try {
      const attempt = traffic(() => assert.throws(() => core.open(new Uint8Array(taken.size)),
        OutOfMemory));
      assert.equal(attempt.calls._songlist_open, 1);
    } finally {
      freeBlocks(blocks.filter((block) => block !== taken));
    }
    assert.equal(roomLeft(), room);
    withSession(demo, (session) => assertSameAsNative(session, demo, 'demo-catalogue.bin', 'E'));
  });

  test('a listing the module has no memory for fails, frees what it took, and the catalogue stays open', () => {
    const largest = largestCatalogue();
    withSession(largest, (session) => {
      const room = roomLeft();
      // The name's copy fails first; then there is room for the name and not for the listing.
      for (const [leftFree, what] of [[0, 'no room'], [64, 'room for the name'], [1 << 20, 'a MiB']]) {
        const {blocks} = fillMemory(leftFree);
        let attempt;
        try {
          attempt = traffic(() => assert.throws(() => session.list('largest.bin', 'E'),
            OutOfMemory));
        } finally {
          freeBlocks(blocks);
        }
        assert.equal(attempt.calls._songlist_list ?? 0, leftFree === 0 ? 0 : 1, what);
        assert.equal(roomLeft(), room, `nothing is left allocated: ${what}`);
      }
      assertSameAsNative(session, largest, 'largest.bin', 'E');
    });
  });

  test('the line for a file that cannot be read needs room too: without it, nothing is left allocated', () => {
    const room = roomLeft();
    for (const leftFree of [0, 24, 64]) {
      const {blocks} = fillMemory(leftFree);
      try {
        assert.throws(() => core.unreadable('gone.bin', {reason: 'The file is gone.'}), OutOfMemory);
      } finally {
        freeBlocks(blocks);
      }
      assert.equal(roomLeft(), room, `with ${leftFree} bytes free`);
    }
    assert.equal(text(core.unreadable('gone.bin', {reason: 'The file is gone.'}).head),
      'gone.bin cannot be read (The file is gone.)\n');
  });
});
