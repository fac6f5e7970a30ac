// The parts of a Vietnamese syllable, as the reading score and the generator of its tables
// both cut them: an onset (the consonants before the vowels), a rhyme (the vowels and the
// final consonant), and at most one tone, marked on a vowel. Written for code units, so that
// a reading is judged without making a string for each of its syllables.

// Each tone mark, by number: 1 grave (huyền), 2 acute (sắc), 3 hook (hỏi), 4 tilde (ngã), 5
// dot below (nặng).
const toneMarks = ['\u0300', '\u0301', '\u0309', '\u0303', '\u0323'];
export const acute = 2;
export const dotBelow = 5;

// The letters of Vietnamese without their tones, small.
const letters = 'abcdđefghijklmnopqrstuvwxyăâêôơư';
const vowelMarks = new Uint8Array(0x200);
for (const vowel of 'aăâeêioôơuưy') vowelMarks[vowel.charCodeAt(0)] = 1;
export const isVowel = (code) => code < 0x200 && vowelMarks[code] === 1;

// For each BMP code unit that is a Vietnamese letter, in either case and with any tone: its
// small letter without the tone (toneless), and the tone (0 for none); toneless is 0 for
// every other code unit.
export const toneless = new Uint16Array(0x2000);
export const toneOf = new Uint8Array(0x2000);
export const isCapital = new Uint8Array(0x2000);
// Each such code unit's small form, tone kept.
export const smallOf = new Uint16Array(0x2000);
for (const letter of letters) {
  for (const [tone, mark] of ['', ...toneMarks].entries()) {
    if (tone > 0 && !isVowel(letter.charCodeAt(0))) continue;
    const small = (letter + mark).normalize('NFC');
    if (small.length !== 1) continue;
    for (const form of [small, small.toUpperCase()]) {
      toneless[form.charCodeAt(0)] = letter.charCodeAt(0);
      toneOf[form.charCodeAt(0)] = tone;
      smallOf[form.charCodeAt(0)] = small.charCodeAt(0);
    }
    isCapital[small.toUpperCase().charCodeAt(0)] = 1;
  }
}


// How many of the code units of `units` (small toneless letters) from `from` to `to` are the
// syllable's onset: b, c, ch, d, đ, g, gh, gi, h, k, kh, l, m, n, ng, ngh, nh, p, ph, qu, r, s,
// t, th, tr, v, x, or none. After "gi" and "qu" comes the rest of the rhyme ("giờ" is gi-ơ,
// "quyển" qu-yên), but a "gi" before no vowel is g-i ("gì").
export function onsetLength(units, from, to) {
  const first = units[from];
  const second = to - from > 1 ? units[from + 1] : 0;
  switch (first) {
    case 0x6e: // n
      if (second === 0x67) return to - from > 2 && units[from + 2] === 0x68 ? 3 : 2;
      return second === 0x68 ? 2 : 1;
    case 0x63: case 0x6b: case 0x70: // c, k, p
      return second === 0x68 ? 2 : 1;
    case 0x67: // g
      if (second === 0x68) return 2;
      return second === 0x69 && to - from > 2 && isVowel(units[from + 2]) ? 2 : 1;
    case 0x74: // t
      return second === 0x68 || second === 0x72 ? 2 : 1;
    case 0x71: // q
      return second === 0x75 ? 2 : 0;
    case 0x62: case 0x64: case 0x111: case 0x68: case 0x6c: case 0x6d: case 0x72: case 0x73: case 0x76: case 0x78:
      return 1;
    default:
      return 0;
  }
}

// A number for a run of code units (FNV-1a), for finding rhymes without making strings.
export function hashOf(units, from, to) {
  let hash = 0x811c9dc5;
  for (let at = from; at < to; at += 1) hash = Math.imul(hash ^ units[at], 0x01000193);
  return hash >>> 0;
}

// A table from such numbers to small numbers (1 to 255; 0 for a number it does not hold),
// looked up without a Map's boxing of numbers past 2^30.
export function hashTable(entries) {
  let size = 16;
  while (size < 2 * entries.length) size *= 2;
  const keys = new Uint32Array(size);
  const values = new Uint8Array(size);
  const mask = size - 1;
  for (const [hash, value] of entries) {
    let at = hash & mask;
    while (values[at] !== 0 && keys[at] !== hash) at = (at + 1) & mask;
    keys[at] = hash;
    values[at] = value;
  }
  return (hash) => {
    for (let at = hash & mask; values[at] !== 0; at = (at + 1) & mask) if (keys[at] === hash) return values[at];
    return 0;
  };
}

// The toneless small rhyme of a syllable written as a string, and its tone: for the
// generator of the tables. Null when a letter is not Vietnamese.
export function syllableParts(syllable) {
  const units = new Uint16Array(syllable.length);
  let tone = 0;
  for (let at = 0; at < syllable.length; at += 1) {
    const code = syllable.charCodeAt(at);
    units[at] = code < 0x2000 ? toneless[code] : 0;
    if (units[at] === 0) return null;
    tone ||= toneOf[code];
  }
  const onset = onsetLength(units, 0, units.length);
  return {onset: syllable.slice(0, onset).toLowerCase(), rhyme: String.fromCharCode(...units.subarray(onset)), tone};
}
