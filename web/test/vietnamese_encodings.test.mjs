// The decoders of the legacy Vietnamese encodings: TCVN 5712 and VISCII read as glibc's iconv
// reads them, Windows-1258 as iconv reads it once composed, VNI by its published layout, every
// reading in NFC; and their tables made again from iconv and recode, as they were made.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {vniLetters} from '../src/data/vietnamese_tables.js';
import {decoderFor, VietnameseDecoder, vietnameseEncodings} from '../src/text/vietnamese_encodings.js';
import {converterOutput, vietnameseLetters, vietnameseTablesModule} from '../tools/make_vietnamese_tables.mjs';

const latin1 = (text) => Uint8Array.from(text, (character) => character.charCodeAt(0));
const decode = (label, bytes) => new VietnameseDecoder(label).decode(bytes);

// Each of `lines` (byte arrays) as iconv decodes it from `encoding`, the lines given in one
// run, each followed by a line feed; a line that iconv cannot decode as null.
function iconvLines(encoding, lines) {
  const input = Uint8Array.from(lines.flatMap((line) => [...line, 0x0a]));
  const run = spawnSync('iconv', ['-c', '-f', encoding, '-t', 'UTF-8'], {input});
  if (run.error) throw run.error;
  const decoded = run.stdout.toString('utf8').split('\n').slice(0, -1);
  assert.equal(decoded.length, lines.length, `${encoding}: a line feed was read as part of another character`);
  // -c drops what iconv cannot read: a line shorter than its bytes can make is one of those.
  return decoded.map((text, at) => (run.status !== 0 && text.length === 0 && lines[at].length > 0 ? null : text));
}

const everyByte = Array.from({length: 256}, (_, byte) => [byte]).filter(([byte]) => byte !== 0x0a);

test('the tables are what iconv and recode make, as the generator writes them', () => {
  const recode = spawnSync('recode', ['--version']);
  assert.ok(!recode.error, 'recode is not installed (apt-get install recode): the VNI table is made by it');
  const written = readFileSync(new URL('../src/data/vietnamese_tables.js', import.meta.url), 'utf8');
  assert.equal(vietnameseTablesModule(converterOutput()), written);
});

test('TCVN 5712 and VISCII read every byte as iconv does', () => {
  for (const [label, iconvName] of [['tcvn', 'TCVN5712-1'], ['viscii', 'VISCII']]) {
    const expected = iconvLines(iconvName, everyByte);
    for (const [at, bytes] of everyByte.entries()) {
      assert.equal(decode(label, Uint8Array.from(bytes)), expected[at], `${label} byte 0x${bytes[0].toString(16)}`);
    }
  }
});

// The pairs of `pairs` (a byte and a mark after it) that `label` reads otherwise than iconv,
// once in NFC, each as [bytes in hex, iconv's reading, the decoder's].
function readOtherwise(label, iconvName, pairs) {
  const expected = iconvLines(iconvName, pairs);
  return pairs.map((pair, at) => [pair.map((byte) => byte.toString(16)).join(' '), expected[at],
    decode(label, Uint8Array.from(pair))]).filter(([, theirs, ours]) => theirs.normalize('NFC') !== ours);
}

// Where glibc composes a letter that has an acute or a diaeresis with a tilde after it into
// one of Unicode's letters with a tilde and an acute or diaeresis (ó and a tilde as ṍ), it
// reads the marks in the wrong order: ṍ is õ with an acute, o, tilde, acute, in Unicode. NFC
// keeps the letter and the mark. Neither is Vietnamese, which puts one tone on a vowel.
const glibcOutOfOrder = (pairs) => pairs.map(([bytes, theirs, ours]) => {
  assert.notEqual(theirs.normalize('NFD'), ours.normalize('NFD'), bytes);
  return `${bytes}: ${theirs} ${[...ours].map((character) => character.codePointAt(0).toString(16)).join('+')}`;
});

// TCVN writes its five tone marks (0xB0 to 0xB4) after the letter they go on; glibc's iconv
// composes the two, as NFC does.
test('TCVN\'s tone marks after every byte read as iconv composes them', () => {
  const pairs = everyByte.flatMap(([byte]) => [0xb0, 0xb1, 0xb2, 0xb3, 0xb4].map((mark) => [byte, mark]));
  assert.deepEqual(glibcOutOfOrder(readOtherwise('tcvn', 'TCVN5712-1', pairs)),
    ['1 b2: Ṹ da+303', '95 b2: Ṍ d3+303', 'e3 b2: ṍ f3+303', 'f3 b2: ṹ fa+303']);
  assert.equal(decode('tcvn', latin1('Vi\xaa\xb4t Nam')), 'Việt Nam');
});

// Windows-1258 writes most tones as a combining mark after the letter (0xCC, 0xD2, 0xDE, 0xEC,
// 0xF2); glibc's iconv composes the two. The nine bytes it leaves undefined read as the
// Encoding Standard reads them, as C1 controls.
test('Windows-1258 reads every byte, and every letter with a tone mark after it, as iconv does, in NFC', () => {
  const undefinedBytes = [0x81, 0x8a, 0x8d, 0x8e, 0x8f, 0x90, 0x9a, 0x9d, 0x9e];
  const expected = iconvLines('WINDOWS-1258', everyByte);
  for (const [at, bytes] of everyByte.entries()) {
    const byte = bytes[0];
    const reading = undefinedBytes.includes(byte) ? String.fromCharCode(byte) : expected[at];
    assert.equal(decode('windows-1258', Uint8Array.from(bytes)), reading.normalize('NFC'), `byte 0x${byte.toString(16)}`);
  }
  const letters = everyByte.filter(([byte]) => !undefinedBytes.includes(byte));
  const pairs = letters.flatMap(([byte]) => [0xcc, 0xd2, 0xde, 0xec, 0xf2].map((mark) => [byte, mark]));
  assert.deepEqual(glibcOutOfOrder(readOtherwise('windows-1258', 'WINDOWS-1258', pairs)),
    ['d3 de: Ṍ d3+303', 'd6 de: Ṏ d6+303', 'da de: Ṹ da+303', 'f3 de: ṍ f3+303', 'f6 de: ṏ f6+303', 'fa de: ṹ fa+303']);
  assert.equal(decode('windows-1258', latin1('Di\xea\xdem X\xfda')), 'Diễm Xưa');
});

test('every Vietnamese letter that iconv writes in TCVN and VISCII reads back as that letter', () => {
  for (const [label, iconvName] of [['tcvn', 'TCVN5712-1'], ['viscii', 'VISCII']]) {
    const run = spawnSync('iconv', ['-f', 'UTF-8', '-t', iconvName], {input: Buffer.from(vietnameseLetters.join('\n'))});
    assert.equal(run.status, 0);
    assert.deepEqual(decode(label, run.stdout).split('\n'), vietnameseLetters, label);
  }
});

// Words in VNI, their bytes written from VNI's published layout (a mark byte after the vowel,
// the capitals' marks at the Latin-1 capitals of the small letters' ones; ì í ỉ ĩ ị ơ ư đ ỵ
// and their capitals one byte each).
test('VNI reads known words', () => {
  const words = [
    ['Die\xe3m X\xf6a', 'Diễm Xưa'], ['Ha\xf8 No\xe4i', 'Hà Nội'], ['Vie\xe4t Nam', 'Việt Nam'],
    ['\xd1\xf6\xf4\xf8ng x\xf6a lo\xe1i cu\xf5', 'Đường xưa lối cũ'], ['ng\xf6\xf4\xf8i t\xf2nh', 'người tịnh'],
    ['Mu\xf8a xua\xe2n \xf1a\xe0u tie\xe2n', 'Mùa xuân đầu tiên'],
    ['Quy\xf8nh M\xee ngh\xe6 ngh\xf3 k\xec th\xed', 'Quỳnh Mỵ nghỉ nghĩ kì thí'],
    ['ma\xefnh ma\xea ma\xe8 ma\xe9 ma\xfa ma\xfc ma\xeb', 'mạnh mă mằ mắ mẳ mẵ mặ'],
    ['a\xe0 a\xe1 a\xe5 a\xe3 a\xe4 o\xe2 e\xe2 \xf4\xf9 \xf6\xfb \xf4\xf5 \xf6\xef', 'ầ ấ ẩ ẫ ậ ô ê ớ ử ỡ ự'],
    ['TIE\xc1NG VIE\xc4T', 'TIẾNG VIỆT'], ['\xd1A\xd8 LA\xcfT', 'ĐÀ LẠT'], ['BA\xc9C HA\xc8NG', 'BẮC HẰNG'],
    ['\xd6\xd4\xd9C MO\xc2', 'ƯỚC MÔ'], ['A\xda A\xdc A\xcb A\xca', 'Ẳ Ẵ Ặ Ă'], ['\xcc\xcd\xc6\xd3\xd2\xce', 'ÌÍỈĨỊỴ'],
  ];
  for (const [bytes, text] of words) assert.equal(decode('vni', latin1(bytes)), text.normalize('NFC'));
});

// Its capitals are written as the Latin-1 capitals of its small letters' bytes.
test('every letter of VNI\'s table reads back, alone and inside a word', () => {
  const table = new Map(vniLetters.split(' ').map(([letter, ...bytes]) => [letter, bytes.join('')]));
  assert.deepEqual([...table.keys()], vietnameseLetters);
  for (const [letter, bytes] of table) {
    assert.equal(decode('vni', latin1(bytes)), letter);
    assert.equal(decode('vni', latin1(`th${bytes}n ${bytes}`)), `th${letter}n ${letter}`);
    if (letter !== letter.toLowerCase()) assert.equal(bytes, table.get(letter.toLowerCase()).toUpperCase(), letter);
  }
});

// A mark byte after a letter that VNI's table does not put it on is the mark VNI's fonts draw
// over that letter, composed with it where Unicode composes them; a byte that is no part of
// VNI's letters is what Windows-1252 writes there.
test('VNI reads other bytes as its fonts show them, in NFC', () => {
  const cases = [
    ['B\xe9same', 'B\u0306\u0301same'], ['A\xf9', 'Á'], ['i\xf9', 'í'], ['\xf9a', '\u0301a'], ['a\xe2\xf9', 'ấ'],
    ['\x93Ca\xf9\x94 \x96 \x85', '“Cá” – …'], ['\x81\x8d\x8f\x90\x9d', '\x81\x8d\x8f\x90\x9d'], ['\xa9 \xb0 \xe7\xdf', '© ° çß'],
  ];
  for (const [bytes, text] of cases) assert.equal(decode('vni', latin1(bytes)), text, JSON.stringify(text));
});

test('every reading is in NFC, whatever the bytes', () => {
  let state = 7;
  const random = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 24;
  for (const {label} of vietnameseEncodings) {
    for (let run = 0; run < 200; run += 1) {
      // Random bytes, or letters a to h, some with the high bit set.
      const byte = () => (run % 2 ? random() : 0x61 + (random() % 8)) | (random() & 0x80);
      const bytes = Uint8Array.from({length: 1 + (run % 40)}, byte);
      const text = decode(label, bytes);
      assert.equal(text, text.normalize('NFC'), `${label}: ${[...bytes].map((byte) => byte.toString(16)).join(' ')}`);
    }
  }
});

// The ends of each table: the first and last byte each maps to a letter, and the bytes next to
// them that stay what they are in ASCII or Latin-1.
test('the tables at their ends', () => {
  const cases = {
    tcvn: [[0x00, '\x00'], [0x01, 'Ú'], [0x02, 'Ụ'], [0x03, '\x03'], [0x04, 'Ừ'], [0x06, 'Ữ'], [0x07, '\x07'], [0x10, '\x10'],
      [0x11, 'Ứ'], [0x17, 'Ỵ'], [0x18, '\x18'], [0x7f, '\x7f'], [0x80, 'À'], [0x9f, 'Ũ'], [0xa0, '\xa0'], [0xa1, 'Ă'],
      [0xb0, '\u0300'], [0xb4, '\u0323'], [0xfd, 'ý'], [0xfe, 'ỵ'], [0xff, 'Ố']],
    viscii: [[0x01, '\x01'], [0x02, 'Ẳ'], [0x05, 'Ẵ'], [0x06, 'Ẫ'], [0x14, 'Ỷ'], [0x19, 'Ỹ'], [0x1e, 'Ỵ'], [0x1f, '\x1f'],
      [0x7f, '\x7f'], [0x80, 'Ạ'], [0x9f, 'Ỳ'], [0xa0, 'Õ'], [0xc0, 'À'], [0xff, 'Ữ']],
    'windows-1258': [[0x7f, '\x7f'], [0x80, '€'], [0x81, '\x81'], [0x9e, '\x9e'], [0x9f, 'Ÿ'], [0xc3, 'Ă'], [0xcc, '\u0300'],
      [0xfe, '₫'], [0xff, 'ÿ']],
    vni: [[0x7f, '\x7f'], [0x80, '€'], [0x81, '\x81'], [0x9f, 'Ÿ'], [0xa0, '\xa0'], [0xc6, 'Ỉ'], [0xce, 'Ỵ'], [0xd1, 'Đ'],
      [0xd4, 'Ơ'], [0xd6, 'Ư'], [0xec, 'ì'], [0xf6, 'ư'], [0xf9, '\u0301'], [0xff, 'ÿ']],
  };
  for (const [label, bytes] of Object.entries(cases)) {
    for (const [byte, text] of bytes) assert.equal(decode(label, Uint8Array.of(byte)), text, `${label} 0x${byte.toString(16)}`);
  }
});

test('titles joined by line feeds read as each title alone, joined; any view of the bytes reads alike', () => {
  const titles = ['Die\xe3m X\xf6a', 'Di\xd4m X\xada', 'Di\xea\xdem X\xfda', 'Di\xadm X\xdfa', '', 'Ha\xf8 No\xe4i (Live)'];
  for (const {label} of vietnameseEncodings) {
    const decoder = new VietnameseDecoder(label);
    const alone = titles.map((title) => decoder.decode(latin1(title)));
    assert.equal(decoder.decode(latin1(titles.join('\n'))), alone.join('\n'), label);
    // Long enough to be made into a string in slices.
    const many = Array.from({length: 3000}, (_, at) => titles[at % titles.length]).join('\n');
    assert.equal(decoder.decode(latin1(many)), Array.from({length: 3000}, (_, at) => alone[at % titles.length]).join('\n'));
    const bytes = latin1(`xx${titles[0]}`);
    assert.equal(decoder.decode(bytes.buffer.slice(2)), alone[0]);
    assert.equal(decoder.decode(new DataView(bytes.buffer, 2)), alone[0]);
    assert.equal(decoder.decode(bytes.subarray(2)), alone[0]);
    assert.equal(decoder.decode(), '');
    assert.equal(decoder.encoding, label);
  }
  assert.throws(() => new VietnameseDecoder('shift_jis'), RangeError);
  assert.equal(decoderFor('shift_jis').encoding, 'shift_jis');
  assert.ok(decoderFor('vni') instanceof VietnameseDecoder);
});
