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
const vowels = new Set([...'aăâeêioôơuưy'].map((letter) => letter.charCodeAt(0)));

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
    if (tone > 0 && !vowels.has(letter.charCodeAt(0))) continue;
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

export const isVowel = (code) => vowels.has(code);

// The onsets, longest first where one begins another. After "gi" and "qu" comes the rest of
// the rhyme ("giờ" is gi-ơ, "quyển" qu-yên), but a "gi" before no vowel is g-i ("gì").
const onsets = ['ngh', 'ng', 'nh', 'ch', 'gh', 'gi', 'kh', 'ph', 'qu', 'th', 'tr', 'b', 'c', 'd', 'đ', 'g', 'h', 'k', 'l',
  'm', 'n', 'p', 'r', 's', 't', 'v', 'x'].map((onset) => [...onset].map((letter) => letter.charCodeAt(0)));

// How many of the first `length` code units of `units` (small toneless letters) are the
// syllable's onset.
export function onsetLength(units, length) {
  for (const onset of onsets) {
    if (onset.length > length) continue;
    let at = 0;
    while (at < onset.length && units[at] === onset[at]) at += 1;
    if (at < onset.length) continue;
    if (onset.length === 2 && onset[0] === 0x67 && onset[1] === 0x69 && !(length > 2 && isVowel(units[2]))) continue;
    return onset.length;
  }
  return 0;
}

// A number for a run of code units (FNV-1a), for finding rhymes without making strings.
export function hashOf(units, from, to) {
  let hash = 0x811c9dc5;
  for (let at = from; at < to; at += 1) hash = Math.imul(hash ^ units[at], 0x01000193);
  return hash >>> 0;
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
  const onset = onsetLength(units, units.length);
  return {onset: syllable.slice(0, onset).toLowerCase(), rhyme: String.fromCharCode(...units.subarray(onset)), tone};
}
