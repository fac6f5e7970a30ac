// The WebAssembly module against the native tool: the same bytes and exit status for every
// letter of the demo catalogue, damaged and cut catalogues, unknown files and unknown letters.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {before, describe, test} from 'node:test';

import {loadCore} from '../src/core.js';
import {modulePath, nativeDemo} from '../support/builds.mjs';
import {codes, editions, largestCatalogue, makeCatalogue, recordOffset} from '../support/catalogues.mjs';
import {runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const createModule = createRequire(import.meta.url)(modulePath);
let core;
let demo;
// What the page's calls hand the module: the size of each catalogue, and whether its next
// allocation fails, as when the browser cannot give it more memory.
const passed = [];
let failNextAllocation = false;

before(async () => {
  core = await loadCore(async (options) => {
    const module = await createModule(options);
    const {_malloc: malloc, _songlist_list: list} = module;
    // The module puts its own functions back in place of these on their first call.
    const wrap = (name, wrapper) => Object.defineProperty(module, name, {get: () => wrapper, set() {}});
    wrap('_malloc', (size) => {
      if (!failNextAllocation) return malloc(size);
      failNextAllocation = false;
      return 0;
    });
    wrap('_songlist_list', (catalogue, size, ...rest) => {
      passed.push(size);
      return list(catalogue, size, ...rest);
    });
    return module;
  });
  demo = readFileSync(nativeDemo);
});

const text = (bytes) => new TextDecoder().decode(bytes);
const same = (a, b) => Buffer.from(a).equals(Buffer.from(b));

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

// The module lists `bytes` as the tool lists a file of them named `name`.
function assertSameAsNative(bytes, name, letter) {
  const native = runNative(bytes, name, letter, folder);
  const listed = core.list(bytes, name, letter);
  const what = `${name} ${JSON.stringify(letter)}`;
  assert.equal(listed.status, native.status, `status for ${what}`);
  assert.ok(same(listed.output, native.output), `output for ${what}`);
  assertParts(listed, bytes, what);
  return listed;
}

describe('the module lists as the tool does', () => {
  test('the demo catalogue it makes is the build\'s demo file', () => {
    assert.ok(Buffer.from(core.demo()).equals(demo));
    assert.equal(core.demoName, 'demo-catalogue.bin');
  });

  test('every letter of the demo catalogue, counted in one pass', () => {
    assert.deepEqual(core.letters, ['C', 'E', 'F', 'J', 'K', 'S', 'V', '5']);
    for (const letter of core.letters) {
      const listed = assertSameAsNative(demo, 'demo-catalogue.bin', letter);
      assert.equal(listed.status, 0);
      assert.equal(listed.counts[core.letters.indexOf(letter)], listed.songs.numbers.length);
      assert.equal(text(listed.head), `30534 songs (${letter}), read from 0x0025e0\n`);
      assert.equal(listed.tail.length, 0);
      assert.deepEqual(listed.counts, core.list(demo, 'demo-catalogue.bin', 'C').counts);
    }
  });

  test('a damaged catalogue: the lines before the damage, then its message', () => {
    for (const [step, length] of [[0, 0], [1000, 2], [20000, 3], [30533, 1]]) {
      const damaged = new Uint8Array(demo);
      damaged[recordOffset(demo, editions[0].offset, step)] = length;
      for (const letter of ['C', 'J', '5']) {
        const listed = assertSameAsNative(damaged, 'damaged.bin', letter);
        assert.equal(listed.status, 1);
        assert.equal(text(listed.head), `30534 songs (${letter}), read from 0x0025e0\n`);
        assert.match(text(listed.tail), /^damaged.bin damaged at 0x[0-9a-f]{6}\n$/);
      }
    }
  });

  test('a cut catalogue; cut before its records, every count is zero', () => {
    const last = recordOffset(demo, editions[0].offset, 30533);
    for (const size of [demo.length - 1, last + 2, last, editions[0].offset + 3, editions[0].offset,
      100, 4, 3, 0]) {
      for (const letter of ['E', 'K']) {
        const listed = assertSameAsNative(demo.subarray(0, size), 'cut.bin', letter);
        // The counts hold whenever the summary line is written.
        assert.equal(listed.counted, size >= 4, `counted, cut at ${size}`);
        if (size <= editions[0].offset) assert.deepEqual(listed.counts, core.letters.map(() => 0));
      }
    }
  });

  test('bytes after the last record change nothing, and are not passed in', () => {
    // The largest edition's records, every one as long as a record can be, end at the limit.
    assert.equal(core.sizeLimit, 0x2640 + 30926 * 255);
    const largest = largestCatalogue();
    assert.equal(largest.length, core.sizeLimit);
    const tail = (bytes, size) => {
      const longer = new Uint8Array(bytes.length + size).fill(0x41);
      longer.set(bytes);
      return longer;
    };
    const damaged = tail(demo, 1 << 20);
    damaged[recordOffset(demo, editions[0].offset, 30000)] = 3;
    for (const [bytes, name] of [[tail(demo, 1 << 20), 'demo and tail.bin'], [damaged, 'damaged.bin'],
      [tail(largest, 1 << 20), 'largest and tail.bin'], [largest.subarray(0, largest.length - 1), 'cut.bin']]) {
      for (const letter of ['E', '5']) {
        passed.length = 0;
        assertSameAsNative(bytes, name, letter);
        assert.deepEqual(passed, [Math.min(bytes.length, core.sizeLimit)], name);
      }
    }
  });

  test('counting alone gives the counts a listing gives, on whole, damaged, cut and unknown catalogues', () => {
    const damaged = new Uint8Array(demo);
    damaged[recordOffset(demo, editions[0].offset, 20000)] = 3;
    const last = recordOffset(demo, editions[0].offset, 30533);
    const unknown = makeCatalogue({count: 30535, offset: 0x25e0}, [{code: codes.E, index: 0, title: 'x'}]);
    const cases = [['demo', demo], ['damaged', damaged], ['damaged at the first record', Object.assign(new Uint8Array(demo),
      {[editions[0].offset]: 0})], ['largest', largestCatalogue()], ['cut in the last record', demo.subarray(0, last + 2)],
    ['cut before the records', demo.subarray(0, 100)], ['unknown', unknown], ['empty', new Uint8Array(0)]];
    for (const [what, bytes] of cases) {
      const listed = core.list(bytes, 'x.bin', 'E');
      assert.deepEqual(core.count(bytes), {counted: listed.counted, counts: listed.counts}, what);
    }
    // Counts of the demo are not all zero; a count between listings leaves the next listing whole.
    assert.ok(core.count(demo).counts.every((count) => count > 0));
    assertSameAsNative(demo, 'demo-catalogue.bin', 'J');
  });

  test('a catalogue the module has no memory for is not listed', () => {
    failNextAllocation = true;
    assert.throws(() => core.list(demo, 'demo-catalogue.bin', 'E'), {name: 'RangeError', message: 'Cannot allocate memory'});
    assert.equal(failNextAllocation, false);
    assertSameAsNative(demo, 'demo-catalogue.bin', 'E');
  });

  test('unknown files', () => {
    const other = makeCatalogue({count: 30535, offset: 0x25e0}, [{code: codes.E, index: 0, title: 'x'}]);
    for (const bytes of [other, Uint8Array.of(0, 0, 0x77), Uint8Array.of(0xff, 0xff, 0xff, 0xff)]) {
      const listed = assertSameAsNative(bytes, 'other.bin', 'E');
      assert.equal(text(listed.head), 'other.bin unknow file\n');
      assert.equal(listed.lines.length + listed.tail.length + listed.songs.numbers.length, 0);
    }
  });

  test('unknown letters, and only the first byte of the argument counts', () => {
    for (const letter of ['X', 'c', 'e', '?', '', 'é', 'JX', 'Jay']) {
      const listed = assertSameAsNative(demo, 'demo-catalogue.bin', letter);
      // An unknown letter is the whole output, in the head; a known one lists.
      assert.equal(listed.counted, listed.status === 0);
      const firstByte = Buffer.from(letter).subarray(0, 1);
      const message = Buffer.concat([Buffer.from('Unknown language '), firstByte.length ? firstByte : Buffer.of(0), Buffer.from('\n')]);
      if (!listed.counted) assert.ok(same(listed.head, message), letter);
    }
  });

  test('the second edition, raw title bytes, and the songs kept for the table', () => {
    const titles = ['plain', 'a\nline break', '\0\r\t\x1b\x7f', '', 'x'.repeat(251)];
    const records = [];
    for (let index = 0; index < editions[1].count; index += 1) {
      records.push({code: index % 3 ? codes.E : codes[5], index, title: titles[index % titles.length]});
    }
    const bytes = makeCatalogue(editions[1], records);
    for (const letter of ['E', '5', 'C']) {
      const listed = assertSameAsNative(bytes, 'second édition.bin', letter);
      const expected = records.filter((record) => record.code === codes[letter]);
      const {numbers, titleOffsets, titleSizes} = listed.songs;
      assert.equal(numbers.length, expected.length);
      for (let song = 0; song < expected.length; song += 1) {
        assert.equal(numbers[song], (letter === '5' ? 0 : 700001) + expected[song].index);
        const offset = titleOffsets[song];
        assert.equal(text(bytes.subarray(offset, offset + titleSizes[song])), expected[song].title);
      }
    }
  });
});
