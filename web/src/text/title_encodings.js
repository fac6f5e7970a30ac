// The encoding of a letter's titles: which one reads as text, judged on a bounded sample of
// the titles; and the titles decoded with it, as the page shows them.
import {bitsPerHighByte, mixesScripts, readingScore} from './reading_score.js';
import {showControls} from './visible_text.js';

// The encodings offered (WHATWG labels and the names shown), in the order that breaks a tie
// between equally good readings: a UTF-8 reading first, then Japanese before Chinese (text of
// kana alone reads the same in EUC-JP and GB18030).
export const encodings = [
  {label: 'utf-8', name: 'UTF-8'},
  {label: 'shift_jis', name: 'Shift_JIS'},
  {label: 'euc-jp', name: 'EUC-JP'},
  {label: 'big5', name: 'Big5'},
  {label: 'gb18030', name: 'GB18030'},
  {label: 'euc-kr', name: 'EUC-KR'},
  {label: 'windows-1252', name: 'Windows-1252'},
];

// Throws on any byte sequence that is not UTF-8: it tells UTF-8 titles from others.
const strictUtf8 = new TextDecoder('utf-8', {fatal: true});

// Bounds on the sample: enough titles to tell the encodings apart, few enough bytes that
// judging them costs well under a millisecond whatever the letter's size.
const sampleTitles = 2048;
const sampleBytes = 8192;

// The titles of `songs` (indexes) joined, each followed by a line feed.
function joined(catalogue, songs, picked) {
  let size = 0;
  for (const song of picked) size += songs.titleSizes[song] + 1;
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const song of picked) {
    bytes.set(titleBytes(catalogue, songs, song), at);
    at += songs.titleSizes[song];
    bytes[at] = 0x0a;
    at += 1;
  }
  return bytes;
}

const titleBytes = (catalogue, {titleOffsets, titleSizes}, song) =>
  catalogue.subarray(titleOffsets[song], titleOffsets[song] + titleSizes[song]);

function highBytes(title) {
  let high = 0;
  for (let at = 0; at < title.length; at += 1) high += title[at] >> 7;
  return high;
}

// The titles spread over the letter (one every `step`, a step that visits about the titles
// and bytes the bounds allow) that hold a byte that is not ASCII (no other title tells an
// encoding), joined; and how many bytes are not ASCII.
function sample(catalogue, songs) {
  const count = songs.titleOffsets.length;
  let bytesInAll = 0;
  for (let song = 0; song < count; song += 1) bytesInAll += songs.titleSizes[song];
  const step = Math.max(1, Math.floor(count / sampleTitles), Math.floor(bytesInAll / sampleBytes));
  const picked = [];
  let size = 0;
  let nonAscii = 0;
  for (let song = 0; song < count && size < sampleBytes; song += step) {
    const high = highBytes(titleBytes(catalogue, songs, song));
    if (high === 0) continue;
    picked.push(song);
    size += songs.titleSizes[song] + 1;
    nonAscii += high;
  }
  return {bytes: joined(catalogue, songs, picked), nonAscii};
}

// Whether any byte of `catalogue` from `from` to `to` is not ASCII: four bytes at a time, as
// every title of a letter is looked at.
// `bytes` and `words` view the whole of the catalogue's buffer.
function anyHighByte({bytes, words}, start, end) {
  const firstWord = (start + 3) >>> 2;
  const lastWord = end >>> 2;
  let or = 0;
  if (firstWord >= lastWord) {
    for (let at = start; at < end; at += 1) or |= bytes[at];
    return (or & 0x80) !== 0;
  }
  for (let word = firstWord; word < lastWord; word += 1) or |= words[word];
  for (let at = start; at < firstWord * 4; at += 1) or |= bytes[at];
  for (let at = lastWord * 4; at < end; at += 1) or |= bytes[at];
  return (or & 0x80808080) !== 0;
}

// The titles that UTF-8 cannot read, in file order, among the first of those that hold a byte
// that is not ASCII (as many titles and bytes as the sample's bounds allow); those visited;
// and how many of the failing titles' bytes are not ASCII.
function utf8Failures(catalogue, songs) {
  const visited = [];
  const failing = [];
  let size = 0;
  let nonAscii = 0;
  const buffer = {bytes: new Uint8Array(catalogue.buffer),
    words: new Uint32Array(catalogue.buffer, 0, catalogue.buffer.byteLength >>> 2)};
  for (let song = 0; song < songs.titleOffsets.length && visited.length < sampleTitles && size < sampleBytes; song += 1) {
    const start = catalogue.byteOffset + songs.titleOffsets[song];
    if (!anyHighByte(buffer, start, start + songs.titleSizes[song])) continue;
    const title = titleBytes(catalogue, songs, song);
    const high = highBytes(title);
    if (high === 0) continue;
    visited.push(song);
    size += title.length + 1;
    try {
      strictUtf8.decode(title);
    } catch {
      failing.push(song);
      nonAscii += high;
    }
  }
  return {visited, failing, nonAscii};
}

// Two readings are close when the runner-up is at least 2^-closeBits as likely as the best:
// the bytes hold too little text to tell them apart for sure.
const closeBits = 8;

// A reading this many bits less likely than the best on the first part of a sample is out:
// the rest of the sample is read only in the others, which keeps judging a long letter fast.
const outBits = 64;
const firstPart = 2048;

// The scores of `labels`' readings of `bytes` (`highBytes` of them above 0x7F), by label.
function scoresOf(labels, bytes, highBytes) {
  const scores = {};
  for (const label of labels) {
    scores[label] = readingScore(new TextDecoder(label).decode(bytes), label, highBytes, bytes.length);
  }
  return scores;
}

const highBytesOf = (bytes) => bytes.reduce((high, byte) => high + (byte >> 7), 0);

// The legacy encodings' readings of `bytes` (`highBytes` of them above 0x7F), judged: the best
// one's label, the runner-up's when it scores close, and each label's score (of a reading
// that fell out on the sample's first part, its score there).
function judgeLegacy(bytes, highBytes) {
  const labels = encodings.slice(1).map(({label}) => label);
  let scores;
  const cut = bytes.lastIndexOf(0x0a, firstPart);
  if (bytes.length > 2 * firstPart && cut > 0 && highBytesOf(bytes.subarray(0, cut + 1)) > 0) {
    const part = bytes.subarray(0, cut + 1);
    const partHigh = highBytesOf(part);
    const partScores = scoresOf(labels, part, partHigh);
    const best = Math.max(...Object.values(partScores));
    const kept = labels.filter((label) => (best - partScores[label]) * bitsPerHighByte * partHigh < outBits);
    scores = {...partScores, ...scoresOf(kept, bytes, highBytes)};
  } else {
    scores = scoresOf(labels, bytes, highBytes);
  }
  let encoding = null;
  let runnerUp = null;
  for (const label of labels) {
    if (encoding === null || scores[label] > scores[encoding]) {
      runnerUp = encoding;
      encoding = label;
    } else if (runnerUp === null || scores[label] > scores[runnerUp]) {
      runnerUp = label;
    }
  }
  // How much likelier the best reading is than the runner-up, in bits.
  const apartBits = (scores[encoding] - scores[runnerUp]) * bitsPerHighByte * highBytes;
  return {encoding, runnerUp: apartBits < closeBits ? runnerUp : null, scores};
}

// Which encoding reads a sample of the titles (`songs`: offsets and sizes into `catalogue`)
// most as text: its label; the runner-up's label when that reads close to it, else null; and
// the score of each legacy encoding judged, within scoreBounds (none when the sample reads
// as UTF-8 and every title does). UTF-8 when the sample is valid UTF-8 (bytes of other
// encodings almost never are), or holds only ASCII, unless titles outside it that UTF-8
// cannot read (a few among many ASCII ones) are read by another encoding, which fails on
// fewer of the titles that tell.
export function judgeEncoding(catalogue, songs) {
  const {bytes, nonAscii} = sample(catalogue, songs);
  try {
    if (nonAscii > 0 && mixesScripts(strictUtf8.decode(bytes))) {
      const judged = judgeLegacy(bytes, nonAscii);
      if (judged.scores[judged.encoding] > 0) return judged;
    }
  } catch {
    return judgeLegacy(bytes, nonAscii);
  }
  const {visited, failing, nonAscii: failingNonAscii} = utf8Failures(catalogue, songs);
  if (failing.length === 0) return {encoding: 'utf-8', runnerUp: null, scores: {}};
  const judged = judgeLegacy(joined(catalogue, songs, failing), failingNonAscii);
  const decoder = new TextDecoder(judged.encoding, {fatal: true});
  let otherFails = 0;
  for (const song of visited) {
    try {
      decoder.decode(titleBytes(catalogue, songs, song));
    } catch {
      otherFails += 1;
    }
  }
  return otherFails < failing.length ? judged : {encoding: 'utf-8', runnerUp: null, scores: judged.scores};
}

// The label of the encoding that judgeEncoding finds.
export function detectEncoding(catalogue, songs) {
  return judgeEncoding(catalogue, songs).encoding;
}

// Every song's title decoded from `catalogue` (`songs`: the titles' offsets and sizes) with
// `encoding`, a label of `encodings`, as shown: a byte that does not decode as U+FFFD, and every
// control, format character and separator made visible.
export function decodeTitles(catalogue, songs, encoding) {
  // A title's leading byte order mark is one of its bytes too: kept, not dropped.
  const decoder = new TextDecoder(encoding, {ignoreBOM: true});
  return Array.from(songs.titleOffsets, (_, song) => showControls(decoder.decode(titleBytes(catalogue, songs, song))));
}
