// The encodings of a letter's titles: which one reads them as text, judged on a bounded sample
// of the titles; each title that this encoding cannot read, read on its own in the encoding
// that reads it best, given what the rest of the letter is; and the titles decoded so, as the
// page shows them.
import {bitsPerHighByte, readingScore, warmUp as warmUpScores} from './reading_score.js';
import {controlLetter, decoderFor, vietnameseEncodings} from './vietnamese_encodings.js';
import {vietnameseScore, warmUpVietnamese} from './vietnamese_reading.js';
import {showControls} from './visible_text.js';

// The encodings offered (WHATWG labels, or the page's own for the Vietnamese ones that no
// browser decodes, and the names shown), in the order that breaks a tie between equally good
// readings: a UTF-8 reading first, then Japanese before Chinese (text of kana alone reads the
// same in EUC-JP and GB18030), Windows-1252 before the Vietnamese encodings (a title of
// Latin-1's letters alone reads the same in Windows-1258).
export const encodings = [
  {label: 'utf-8', name: 'UTF-8'},
  {label: 'shift_jis', name: 'Shift_JIS'},
  {label: 'euc-jp', name: 'EUC-JP'},
  {label: 'big5', name: 'Big5'},
  {label: 'gb18030', name: 'GB18030'},
  {label: 'euc-kr', name: 'EUC-KR'},
  {label: 'windows-1252', name: 'Windows-1252'},
  ...vietnameseEncodings,
];
const legacyLabels = encodings.slice(1).map(({label}) => label);
const scoredAsVietnamese = new Set(vietnameseEncodings.map(({label}) => label));

// The script each legacy encoding writes, as the rest of a letter tells it: Vietnamese is
// written in Latin letters, as the languages of Windows-1252 are.
const scriptOf = {'shift_jis': 'japanese', 'euc-jp': 'japanese', 'big5': 'chinese', 'gb18030': 'chinese',
  'euc-kr': 'korean', 'windows-1252': 'latin', 'windows-1258': 'latin', 'tcvn': 'latin', 'viscii': 'latin',
  'vni': 'latin'};

// One decoder for each label, kept: a title's leading byte order mark is one of its bytes too,
// kept, not dropped.
const decoders = new Map();
function decoderOf(label) {
  let decoder = decoders.get(label);
  if (!decoder) {
    decoder = label === 'utf-8' ? new TextDecoder(label, {ignoreBOM: true}) : decoderFor(label);
    decoders.set(label, decoder);
  }
  return decoder;
}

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

// How many bytes of `title` tell an encoding: those above 0x7F, and the control bytes that
// TCVN3 or VISCII read as letters (a title in capitals with tones may hold no other). The
// scores count these as their bytes above 0x7F.
export function tellingBytes(title) {
  let high = 0;
  for (let at = 0; at < title.length; at += 1) {
    const byte = title[at];
    high += byte < 0x20 ? controlLetter[byte] : byte >> 7;
  }
  return high;
}

// Whether `title` holds a control byte that TCVN3 or VISCII reads as a letter: read as UTF-8 it
// holds a control, which no title does.
function hasControlLetter(title) {
  for (let at = 0; at < title.length; at += 1) if (title[at] < 0x20 && controlLetter[title[at]]) return true;
  return false;
}

// Whether `title` is UTF-8 text: UTF-8, and no control that TCVN3 or VISCII reads as a letter.
const isUtf8Text = (title) => isUtf8(title) && !hasControlLetter(title);

// Whether `bytes` are UTF-8 as the Encoding Standard's decoder reads it without an error: no
// byte that leads nothing, no sequence cut short, overlong, a surrogate or past U+10FFFF. Most
// titles in another encoding fail at their first byte above 0x7F.
export function isUtf8(bytes) {
  const end = bytes.length;
  let at = 0;
  while (at < end) {
    const lead = bytes[at];
    if (lead < 0x80) {
      at += 1;
      continue;
    }
    let more;
    let low = 0x80;
    let high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
      more = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      more = 2;
      if (lead === 0xe0) low = 0xa0;
      else if (lead === 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      more = 3;
      if (lead === 0xf0) low = 0x90;
      else if (lead === 0xf4) high = 0x8f;
    } else {
      return false;
    }
    if (at + more >= end) return false;
    const second = bytes[at + 1];
    if (second < low || second > high) return false;
    for (let next = 2; next <= more; next += 1) {
      const trail = bytes[at + next];
      if (trail < 0x80 || trail > 0xbf) return false;
    }
    at += more + 1;
  }
  return true;
}

// The alphabet of a letter of two UTF-8 bytes (U+00C0 to U+07FF): Latin with the IPA's letters
// (Ewe and Lingala write ɛ and ɔ in Latin words), Greek, Cyrillic, Armenian, Hebrew, Arabic,
// Syriac, Thaana, NKo; 0 for the signs of Latin-1, which end a word.
function alphabetOf(code) {
  if (code < 0xc0 || code === 0xd7 || code === 0xf7) return 0;
  if (code < 0x2b0) return 1;
  if (code < 0x400) return 2;
  if (code < 0x530) return 3;
  if (code < 0x590) return 4;
  if (code < 0x600) return 5;
  if (code < 0x700 || (code >= 0x750 && code < 0x780)) return 6;
  if (code < 0x750) return 7;
  return code < 0x7c0 ? 8 : 9;
}

// Whether `text` changes alphabet inside a word, from one letter to the next: no writer does
// (a title may write Greek beside Cyrillic, "Ωμέγα Омега", but each word in one), and other
// encodings' bytes that happen to be valid UTF-8 do (圣约瑟 in GB18030 reads "ʥԼɪ"). The
// modifier letters and combining marks go with any letter (мʼята, й).
export function switchesAlphabetInWord(text) {
  let previous = 0;
  for (let at = 0; at < text.length; at += 1) {
    const code = text.charCodeAt(at);
    if (code >= 0x2b0 && code < 0x370) continue;
    const alphabet = code < 0x800 ? alphabetOf(code) : 0;
    if (previous !== 0 && alphabet !== 0 && alphabet !== previous) return true;
    previous = alphabet;
  }
  return false;
}

// What a title's script is, by the strongest sign its UTF-8 reading holds: kana make it
// Japanese, Hangul Korean, other Han characters Chinese or Japanese, Latin letters beyond
// ASCII Latin; null for none of these.
function scriptsOfTitle(text) {
  let han = false;
  let latin = false;
  for (let at = 0; at < text.length; at += 1) {
    const code = text.charCodeAt(at);
    if ((code >= 0x3041 && code <= 0x30ff) || (code >= 0xff66 && code <= 0xff9f)) return ['japanese'];
    if ((code >= 0xac00 && code <= 0xd7a3) || (code >= 0x1100 && code <= 0x11ff) || (code >= 0x3131 && code <= 0x318e)) {
      return ['korean'];
    }
    han ||= (code >= 0x4e00 && code <= 0x9fff) || (code >= 0x3400 && code <= 0x4dbf);
    latin ||= (code >= 0xc0 && code <= 0x24f) || (code >= 0x1e00 && code <= 0x1eff);
  }
  if (han) return ['chinese', 'japanese'];
  return latin ? ['latin'] : null;
}

// The scripts that the titles of `texts` (UTF-8 readings) are written in, those of most of them
// that show one; ASCII titles, when `ascii` of them stand beside, are in Latin letters.
function scriptsOfTitles(texts, ascii) {
  const counts = new Map();
  let best = null;
  for (const text of texts) {
    const scripts = scriptsOfTitle(text);
    if (!scripts) continue;
    const key = scripts.join(' ');
    counts.set(key, (counts.get(key) ?? 0) + 1);
    if (best === null || counts.get(key) > counts.get(best)) best = key;
  }
  if (best !== null) return best.split(' ');
  return ascii > 0 ? ['latin'] : [];
}

// The titles that tell an encoding (tellingBytes; no other title does), spread over the
// letter: one every `step`, a step that visits about the titles and bytes the bounds allow;
// each told UTF-8 or not, and how many titles of ASCII alone stood among them.
function sample(catalogue, songs) {
  const count = songs.titleOffsets.length;
  let bytesInAll = 0;
  for (let song = 0; song < count; song += 1) bytesInAll += songs.titleSizes[song];
  const step = Math.max(1, Math.floor(count / sampleTitles), Math.floor(bytesInAll / sampleBytes));
  const utf8 = [];
  const other = [];
  let ascii = 0;
  let size = 0;
  for (let song = 0; song < count && size < sampleBytes; song += step) {
    const title = titleBytes(catalogue, songs, song);
    if (tellingBytes(title) === 0) {
      ascii += 1;
      continue;
    }
    (isUtf8Text(title) ? utf8 : other).push(song);
    size += title.length + 1;
  }
  return {utf8, other, ascii};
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

// The titles that hold a byte above 0x7F in file order, as many titles and bytes as the
// sample's bounds allow, each told UTF-8 or not; and how many titles of ASCII alone stood
// among them: for a letter whose spread sample holds no title that UTF-8 cannot read, the few
// such titles among many ASCII ones that it stepped over. (A title whose only telling bytes are
// controls, which this quick look does not see, is read on its own when it is decoded.)
function firstTelling(catalogue, songs) {
  const utf8 = [];
  const other = [];
  let ascii = 0;
  let size = 0;
  const buffer = {bytes: new Uint8Array(catalogue.buffer),
    words: new Uint32Array(catalogue.buffer, 0, catalogue.buffer.byteLength >>> 2)};
  const count = songs.titleOffsets.length;
  for (let song = 0; song < count && utf8.length + other.length < sampleTitles && size < sampleBytes; song += 1) {
    const start = catalogue.byteOffset + songs.titleOffsets[song];
    if (!anyHighByte(buffer, start, start + songs.titleSizes[song])) {
      ascii += 1;
      continue;
    }
    const title = titleBytes(catalogue, songs, song);
    (isUtf8Text(title) ? utf8 : other).push(song);
    size += title.length + 1;
  }
  return {utf8, other, ascii};
}

// Two readings are close when the runner-up is at least 2^-closeBits as likely as the best:
// the bytes hold too little text to tell them apart for sure.
const closeBits = 8;

// What a reading holds where it makes no sense of the bytes, as no text holds: U+FFFD, C0 and
// C1 controls (TCVN3's and VISCII's letters read otherwise), private use.
const noText = /[\u0000-\u0009\u000b-\u001f\u0080-\u009f\ue000-\uf8ff\ufffd]/;

// What the rest of a letter says of the titles judged, in bits: a reading in an encoding of the
// script the other titles are written in is that much likelier (a lone accented title among
// Latin ones is Windows-1252 far more often than half-width katakana: "África" is "ﾁfrica" in
// Shift_JIS, and both readings cost the same).
const restBits = 8;

// A reading this many bits less likely than the best on the first part of a sample is out:
// the rest of the sample is read only in the others, which keeps judging a long letter fast.
const outBits = 64;
const firstPart = 2048;

const scoreOf = (text, label, highBytes, size) => (scoredAsVietnamese.has(label)
  ? vietnameseScore(text, highBytes, size) : readingScore(text, label, highBytes, size));

// The readings of `bytes` (`highBytes` of them telling, tellingBytes) in `labels`, by label: each {text,
// score, bits}, bits being how much likelier than noise the reading makes the bytes, with what
// the rest of the letter says (`scripts`) added.
function readingsOf(labels, bytes, highBytes, scripts) {
  const readings = {};
  for (const label of labels) {
    const text = decoderOf(label).decode(bytes);
    const score = scoreOf(text, label, highBytes, bytes.length);
    const bits = score * bitsPerHighByte * highBytes + (scripts.includes(scriptOf[label]) ? restBits : 0);
    readings[label] = {text, score, bits};
  }
  return readings;
}


// The legacy encodings' readings of `bytes` (titles, each followed by a line feed, `highBytes`
// of their bytes telling) judged, with what the rest of the letter says (`scripts`, those its
// other titles are written in): the best one's label; the next best's when it reads close,
// makes sense of the bytes (holds nothing that no text holds: noText) and reads them otherwise
// than the best;
// and each label's score (of a reading that fell out on the sample's first part, its score
// there).
function judgeLegacy(bytes, highBytes, scripts) {
  let readings;
  // The labels still in the running: a reading that fell out on the first part keeps its bits
  // there, which are of fewer bytes than the others' and so cannot be weighed against them.
  let kept = legacyLabels;
  const cut = bytes.lastIndexOf(0x0a, firstPart);
  if (bytes.length > 2 * firstPart && cut > 0 && tellingBytes(bytes.subarray(0, cut + 1)) > 0) {
    const part = bytes.subarray(0, cut + 1);
    const partReadings = readingsOf(legacyLabels, part, tellingBytes(part), scripts);
    const best = Math.max(...Object.values(partReadings).map(({bits}) => bits));
    kept = legacyLabels.filter((label) => best - partReadings[label].bits < outBits);
    readings = {...partReadings, ...readingsOf(kept, bytes, highBytes, scripts)};
  } else {
    readings = readingsOf(legacyLabels, bytes, highBytes, scripts);
  }
  let encoding = null;
  for (const label of kept) if (encoding === null || readings[label].bits > readings[encoding].bits) encoding = label;
  const best = readings[encoding];
  let runnerUp = null;
  for (const label of kept) {
    const reading = readings[label];
    if (label === encoding || noText.test(reading.text) || reading.text === best.text) continue;
    if (best.bits - reading.bits < closeBits && (runnerUp === null || reading.bits > readings[runnerUp].bits)) runnerUp = label;
  }
  const scores = Object.fromEntries(legacyLabels.map((label) => [label, readings[label].score]));
  return {encoding, runnerUp, scores};
}

const utf8 = decoderOf('utf-8');

// Which encoding reads a letter's titles (`songs`: offsets and sizes into `catalogue`) most as
// text, judged on a sample of them: {encoding, runnerUp: the label of a reading close to it
// that makes sense of them, else null, scores: the score of each legacy encoding judged, within
// scoreBounds (none when the letter is UTF-8), scripts: what the letter's titles are written
// in, for the titles that its encoding cannot read}.
//
// Only titles that hold a byte above 0x7F (or a control that TCVN3 or VISCII reads as a letter)
// tell an encoding. A letter is UTF-8 when at least as many of those are UTF-8 text as are not
// (bytes of other encodings are seldom valid UTF-8, and those that are change alphabet inside a
// word or read better in the encoding of the others), or when none is in another encoding
// (ASCII alone, say); else it is read in the legacy encoding that reads those that are not UTF-8
// best, with what the other titles say of their script: ASCII titles are in Latin letters.
// Titles in another encoding than the letter's are read each on its own (titleReading).
export function judgeEncoding(catalogue, songs) {
  let found = sample(catalogue, songs);
  if (found.other.length === 0) found = firstTelling(catalogue, songs);
  let {utf8: valid, other} = found;
  let texts = valid.map((song) => utf8.decode(titleBytes(catalogue, songs, song)));
  // Titles that are UTF-8 but change alphabet inside a word are no UTF-8 text where a legacy
  // encoding reads them as text, likelier than noise: weighed when they could turn the letter.
  const switching = valid.filter((song, at) => switchesAlphabetInWord(texts[at]));
  if (switching.length > 0 && other.length + switching.length > valid.length - switching.length) {
    const bytes = joined(catalogue, songs, switching);
    const judged = judgeLegacy(bytes, tellingBytes(bytes), []);
    if (judged.scores[judged.encoding] > 0) {
      const text = new Set(valid.filter((song) => !switching.includes(song)));
      texts = texts.filter((_, at) => text.has(valid[at]));
      other = [...other, ...switching].sort((a, b) => a - b);
      valid = [...text];
    }
  }
  let restScripts = scriptsOfTitles(texts, found.ascii);
  // Where the titles that UTF-8 cannot read are at least half as many as those it can, the
  // count alone does not tell: those that UTF-8 reads are weighed together against the legacy
  // encoding that reads the others best, and where it reads them better they are its too
  // (ﾅｸﾌｧ in Shift_JIS is valid UTF-8, "Ÿ̧").
  if (other.length > 0 && valid.length > 0 && 2 * other.length >= valid.length) {
    const otherBytes = joined(catalogue, songs, other);
    const {encoding} = judgeLegacy(otherBytes, tellingBytes(otherBytes), []);
    const validBytes = joined(catalogue, songs, valid);
    if (readsBetterThanUtf8(validBytes, decoderOf(encoding).decode(validBytes), utf8.decode(validBytes), encoding,
      tellingBytes(validBytes))) {
      other = [...other, ...valid].sort((a, b) => a - b);
      valid = [];
      restScripts = scriptsOfTitles([], found.ascii);
    }
  }
  if (other.length <= valid.length) return {encoding: 'utf-8', runnerUp: null, scores: {}, scripts: restScripts};
  const bytes = joined(catalogue, songs, other);
  const judged = judgeLegacy(bytes, tellingBytes(bytes), restScripts);
  return {...judged, scripts: [scriptOf[judged.encoding]]};
}

// Makes the scoring's tables of every script, which take tens of milliseconds in a fresh page:
// the page asks for them when it is first idle.
export function warmUp() {
  warmUpScores();
  warmUpVietnamese();
}

// The label of the encoding that judgeEncoding finds.
export function detectEncoding(catalogue, songs) {
  return judgeEncoding(catalogue, songs).encoding;
}

// Characters that no title in a legacy encoding holds where the encoding reads its bytes:
// U+FFFD for bytes it cannot decode, C1 controls for the bytes a single-byte encoding leaves
// undefined (and which Shift_JIS and GB18030 bytes hold as lead bytes), and the controls that
// TCVN3 and VISCII read as letters.
const controlLetters = String.fromCharCode(...Array.from(controlLetter).flatMap((marked, byte) => (marked ? [byte] : [])));
const unreadable = new RegExp(`[${controlLetters}\u0080-\u009f\ufffd]`);
// What a UTF-8 reading holds where a title may be no UTF-8 text: U+FFFD (but a title may hold
// it, written in UTF-8), a control that TCVN3 or VISCII reads as a letter.
const notUtf8Text = new RegExp(`[${controlLetters}\ufffd]`);

// `title` (bytes that are not UTF-8, or that the letter's encoding cannot read) read on its own,
// in the legacy encoding that reads it best, with what the rest of the letter says (`scripts`).
function strayReading(title, scripts) {
  const high = tellingBytes(title);
  const label = high === 0 ? 'utf-8' : judgeLegacy(title, high, scripts).encoding;
  return {label, text: decoderOf(label).decode(title)};
}

// The labels whose scoring judges a UTF-8 reading as text of each script.
const utf8Scripts = ['shift_jis', 'gb18030', 'big5', 'euc-kr', 'windows-1252', 'windows-1258'];

// How well `text`, the UTF-8 reading of a title (`highBytes` of its `size` bytes above 0x7F),
// reads as text: as the script it reads best in.
const utf8Score = (text, highBytes, size) => Math.max(...utf8Scripts.map((label) => scoreOf(text, label, highBytes, size)));

// Whether `text`, the reading of UTF-8 `bytes` (`highBytes` of them telling) in the legacy
// `encoding` of a letter, reads them better than their UTF-8 reading `utf8Text` does, what the
// rest of the letter says counted: it holds nothing that such a title cannot hold, and is
// likelier than the UTF-8 reading as the script it reads best in.
function readsBetterThanUtf8(bytes, text, utf8Text, encoding, highBytes) {
  if (unreadable.test(text)) return false;
  const bitsOf = (score) => score * bitsPerHighByte * highBytes;
  return bitsOf(scoreOf(text, encoding, highBytes, bytes.length)) + restBits >
    bitsOf(utf8Score(utf8Text, highBytes, bytes.length));
}

// `title` as a letter read in `encoding` reads it, with judgeEncoding's answer for it
// (`judged`): {label, text}. A title that holds no byte above 0x7F reads the same in every
// encoding. In a UTF-8 letter, a title that is not UTF-8 is read on its own. In a legacy one, a
// title that is UTF-8 text (not changing alphabet inside a word) is read as UTF-8, but where the
// letter's encoding reads it better, what the rest of the letter says counted (legacy bytes
// that happen to be UTF-8 read as no text: ﾅｸﾌｧ is "Ÿ̧", Hướng in VISCII "H߾ng"); a title that
// the encoding cannot read, on its own.
function titleReadingOf(title, encoding, judged) {
  const text = decoderOf(encoding).decode(title);
  if (encoding === 'utf-8') {
    if (!notUtf8Text.test(text) || isUtf8Text(title)) return {label: encoding, text};
    return strayReading(title, judged.scripts);
  }
  const high = tellingBytes(title);
  if (high === 0) return {label: encoding, text};
  const asUtf8 = isUtf8Text(title) ? utf8.decode(title) : null;
  if (asUtf8 !== null && !switchesAlphabetInWord(asUtf8) && !readsBetterThanUtf8(title, text, asUtf8, encoding, high)) {
    return {label: 'utf-8', text: asUtf8};
  }
  if (!unreadable.test(text)) return {label: encoding, text};
  return strayReading(title, judged.scripts);
}

// How a letter's titles are read: every one in `encoding` (a label of `encodings`); or, with
// judgeEncoding's answer (`judged`: 'auto'), in its encoding but those it cannot read, each in
// the one that reads it best. decodeTitles takes it, or a label alone.
export const titleReading = (encoding, judged = null) => ({encoding, judged});

// Every song's title decoded from `catalogue` (`songs`: the titles' offsets and sizes) as
// `reading` (titleReading's, or a label) reads it, as shown: a byte that does not decode as
// U+FFFD, and every control, format character and separator made visible; and the titles read
// otherwise than in the reading's encoding, each [song, label].
export function readTitles(catalogue, songs, reading) {
  const {encoding, judged} = typeof reading === 'string' ? titleReading(reading) : reading;
  const decoder = decoderOf(encoding);
  const count = songs.titleOffsets.length;
  const titles = new Array(count);
  const otherwise = [];
  for (let song = 0; song < count; song += 1) {
    const title = titleBytes(catalogue, songs, song);
    if (judged === null) {
      titles[song] = showControls(decoder.decode(title));
      continue;
    }
    const {label, text} = titleReadingOf(title, encoding, judged);
    titles[song] = showControls(text);
    if (label !== encoding) otherwise.push([song, label]);
  }
  return {titles, otherwise};
}

// The titles alone of readTitles.
export const decodeTitles = (catalogue, songs, reading) => readTitles(catalogue, songs, reading).titles;
