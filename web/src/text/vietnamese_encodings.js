// Decoders of the encodings Vietnamese text was written in before Unicode: Windows-1258 (the
// browser's own decoder), TCVN 5712 (TCVN3, "ABC"), VISCII and VNI (the page's tables, which
// no browser has). Each reads the bytes as TextDecoder does and gives the text in NFC, the
// composed letters a reader expects: Windows-1258, VNI and at times TCVN write a letter and
// its marks as separate bytes ("Die" + "ã" + "m" is "Diễm" in VNI).
import {tcvnBytes, visciiBytes, vniLetters, windows1252Punctuation} from '../data/vietnamese_tables.js';

// The encodings, by the labels the page gives them and the names it shows.
export const vietnameseEncodings = [
  {label: 'windows-1258', name: 'Windows-1258'},
  {label: 'tcvn', name: 'TCVN3'},
  {label: 'viscii', name: 'VISCII'},
  {label: 'vni', name: 'VNI'},
];

const codes = (text) => Uint16Array.from(text, (character) => character.charCodeAt(0));

// The ASCII control bytes that TCVN3 or VISCII read as letters (TCVN3's Ú at 0x01, VISCII's Ẳ
// at 0x02), 1 for each: a title that holds one is no ASCII text, though it holds no byte above
// 0x7F.
export const controlLetter = new Uint8Array(0x20);
for (const table of [tcvnBytes, visciiBytes]) {
  for (let byte = 0; byte < 0x20; byte += 1) if (table.charCodeAt(byte) !== byte) controlLetter[byte] = 1;
}

// Where a decoder writes its code units before they become a string: grown as needed, kept.
let units = new Uint16Array(1024);

function room(size) {
  if (units.length < size) units = new Uint16Array(Math.max(size, 2 * units.length));
  return units;
}

// The first `count` code units of `units` as a string, a slice at a time (an argument list
// has a bound).
function unitsText(count) {
  if (count <= 8192) return String.fromCharCode.apply(null, units.subarray(0, count));
  let text = '';
  for (let at = 0; at < count; at += 8192) {
    text += String.fromCharCode.apply(null, units.subarray(at, Math.min(count, at + 8192)));
  }
  return text;
}

const isMark = (code) => code >= 0x300 && code < 0x370;

// A table of one code unit a byte, the text put in NFC only when it holds a combining mark.
function singleByte(table) {
  const marks = table.some(isMark);
  return (bytes) => {
    const out = room(bytes.length);
    let combining = false;
    for (let at = 0; at < bytes.length; at += 1) {
      const code = table[bytes[at]];
      out[at] = code;
      combining ||= marks && isMark(code);
    }
    const text = unitsText(bytes.length);
    return combining ? text.normalize('NFC') : text;
  };
}

// VNI: a byte alone is an ASCII character, a letter of its own (ì, ơ, đ...), a mark that goes
// on the letter before it (aù is á, oâ ô, oä ộ), or else what Windows-1252 writes at that
// byte. A mark after a letter it does not go on with in VNI's table is written as the
// combining marks it stands for, put on that letter where Unicode composes them (Aù is Á),
// as VNI's fonts draw the mark over whatever stands before it.
function vniDecoder() {
  const single = codes(Array.from({length: 256}, (_, byte) => String.fromCharCode(byte)).join(''));
  single.set(codes(windows1252Punctuation), 0x80);
  const markMarks = new Map(); // mark byte -> its combining marks, as code units
  const pairs = [];
  for (const entry of vniLetters.split(' ')) {
    const [letter, ...bytes] = entry;
    if (bytes.length === 1) {
      single[bytes[0].charCodeAt(0)] = letter.charCodeAt(0);
    } else {
      const mark = bytes[1].charCodeAt(0);
      markMarks.set(mark, codes(letter.normalize('NFD').slice(bytes[0].normalize('NFD').length)));
      pairs.push([bytes[0].charCodeAt(0), mark, letter.charCodeAt(0)]);
    }
  }
  // What a base letter and a mark byte make: composed[slot[base] * 256 + mark].
  const slot = new Uint8Array(0x200);
  let slots = 0;
  for (const [base] of pairs) if (slot[single[base]] === 0) slot[single[base]] = ++slots;
  const composed = new Uint16Array((slots + 1) * 256);
  for (const [base, mark, letter] of pairs) composed[slot[single[base]] * 256 + mark] = letter;
  // Each mark byte's combining marks, at most two: markFirst and markSecond (0 when one).
  const markFirst = new Uint16Array(256);
  const markSecond = new Uint16Array(256);
  for (const [mark, marks] of markMarks) {
    markFirst[mark] = marks[0];
    markSecond[mark] = marks[1] ?? 0;
  }
  return (bytes) => {
    const out = room(2 * bytes.length);
    let count = 0;
    let combining = false;
    for (let at = 0; at < bytes.length; at += 1) {
      const byte = bytes[at];
      if (markFirst[byte] === 0) {
        out[count++] = single[byte];
        continue;
      }
      const before = count > 0 && at > 0 && out[count - 1] === single[bytes[at - 1]] ? out[count - 1] : 0;
      const letter = before < 0x200 && slot[before] !== 0 ? composed[slot[before] * 256 + byte] : 0;
      if (letter !== 0) {
        out[count - 1] = letter;
        continue;
      }
      out[count++] = markFirst[byte];
      if (markSecond[byte] !== 0) out[count++] = markSecond[byte];
      combining = true;
    }
    const text = unitsText(count);
    return combining ? text.normalize('NFC') : text;
  };
}

const decoders = new Map();

function decodeFunction(label) {
  if (!decoders.has(label)) {
    if (label === 'windows-1258') {
      const decoder = new TextDecoder('windows-1258');
      decoders.set(label, (bytes) => decoder.decode(bytes).normalize('NFC'));
    } else if (label === 'tcvn') {
      decoders.set(label, singleByte(codes(tcvnBytes)));
    } else if (label === 'viscii') {
      decoders.set(label, singleByte(codes(visciiBytes)));
    } else {
      decoders.set(label, vniDecoder());
    }
  }
  return decoders.get(label);
}

const labels = new Set(vietnameseEncodings.map(({label}) => label));

// A decoder of one of vietnameseEncodings, used as a TextDecoder is: decode(bytes) gives the
// text of bytes (a Uint8Array, another view or an ArrayBuffer) in NFC, one title or titles
// joined by line feeds, which every one of these encodings reads as a line feed.
export class VietnameseDecoder {
  constructor(label) {
    if (!labels.has(label)) throw new RangeError(`not a Vietnamese encoding: ${label}`);
    this.encoding = label;
    this.decodeBytes = decodeFunction(label);
  }

  decode(input = new Uint8Array(0)) {
    const bytes = input instanceof Uint8Array ? input
      : ArrayBuffer.isView(input) ? new Uint8Array(input.buffer, input.byteOffset, input.byteLength)
        : new Uint8Array(input);
    return this.decodeBytes(bytes);
  }
}

// A decoder for any label the page reads: these encodings' own, TextDecoder's for the others.
export const decoderFor = (label) => (labels.has(label) ? new VietnameseDecoder(label) : new TextDecoder(label));
