// Plants faults in the page's rules, one at a time, and runs the node tests that reach the
// module changed: a fault that no test fails on is one the tests do not see. Each fault is one
// plain change (an operator, a constant, a range's end, a branch left out) that a user would
// notice, unless it is marked, with the reason, `equivalent` (nothing the page does can tell it
// from the rule as it is) or `unseen` (it changes a number the rule weighs, but no result that
// any letter tried shows, or a tie that neither way is wrong).
//
// The faults are planted in copies of web/ made in a scratch folder (one per job, so that faults
// run side by side); the work tree is never written, and is checked unchanged at the end. Each
// copy gets its file back after each fault; the scratch folder goes at exit, on Ctrl-C too.
//
//   node web/tools/plant_faults.mjs [--named] [--file PART] [--jobs N] [--list] [--verbose]
//
// --named runs only the faults that must fail a test (the `named` ones); --file only those of
// files whose path holds PART; --list prints the faults without running them. The exit status
// is 1 when a fault that is marked neither equivalent nor unseen survives, when a fault's text
// is no longer in its file, or when the tests fail with no fault planted.
import {spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import {cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync,
  writeFileSync} from 'node:fs';
import {availableParallelism, tmpdir} from 'node:os';
import {dirname, join, relative, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {moduleGraph} from './module_graph.mjs';

// Each fault: the file (under web/src), the exact text to find (once in the file), what
// replaces it, and what the fault does. `named`: a fault that must fail a test (--named);
// `equivalent`, `unseen`: why no test fails on it.
export const faults = [
  // The faults that must fail a test (--named).
  {file: 'text/title_encodings.js', named: true,
    find: '  for (let at = 0; at < title.length; at += 1) {\n    const byte = title[at];',
    replace: '  for (let at = 0; at < title.length; at += 2) {\n    const byte = title[at];',
    fault: 'the count of bytes above 0x7F steps over every other byte: a title whose one such byte is at an odd ' +
      'place reads as ASCII'},
  {file: 'text/title_encodings.js', named: true,
    find: '(runnerUp === null || reading.bits > readings[runnerUp].bits)',
    replace: '(runnerUp === null && reading.bits > readings[runnerUp].bits)',
    fault: 'the runner-up is chosen with && for ||: the first close reading asks for the bits of none, and judging ' +
      'throws'},
  {file: 'text/title_search.js', named: true,
    find: '(code >= 0x3041 && code <= 0x3096)',
    replace: '(code >= 0x3041 && code <= 0x3095)',
    fault: 'the last hiragana (U+3096 ゖ) is no longer found by its katakana'},
  {file: 'text/title_search.js', named: true,
    find: '(unit >= 0x3130 && unit <= 0x318f)',
    replace: '(unit >= 0x3131 && unit <= 0x318f)',
    fault: 'the first code point of the Hangul compatibility jamo (U+3130) gets a blank kept beside it'},
  {file: 'text/title_search.js', named: true,
    find: 'if (code >= 0xd800 && code <= 0xdfff) {',
    replace: 'if (code >= 0xd800 && code <= 0xdffe) {',
    fault: 'the last surrogate (U+DFFF) is folded through the table of BMP characters',
    equivalent: 'a low surrogate reaches the test only alone (a pair is taken at its high half), and alone it folds ' +
      'to itself either way'},
  {file: 'text/visible_text.js', named: true,
    find: 'low >= 0xdc00 && low <= 0xdfff',
    replace: 'low >= 0xdc00 && low <= 0xdffe',
    fault: 'an emoji whose low surrogate is the last (U+DFFF, as 🏿 U+1F3FF) loses its presentation selector'},
  {file: 'text/songbook_sections.js', named: true,
    find: 'const sections = koreanHeadings.map((heading, at) => section(1 + at, heading));',
    replace: 'const sections = koreanHeadings.map((heading, at) => section(2 + at, heading));',
    fault: 'the Korean sections are numbered from 2: ㅎ ranks with A, and where the engine has no Korean collation ' +
      '(Latin first) A prints before ㅎ'},
  {file: 'text/songbook_sections.js', named: true,
    find: 'const sections = vietnameseHeadings.map((heading, at) => section(1 + at, heading));',
    replace: 'const sections = vietnameseHeadings.map((heading, at) => section(2 + at, heading));',
    fault: 'the Vietnamese sections are numbered from 2',
    equivalent: 'every Vietnamese title goes under a Vietnamese heading or #: all ranks move by one together, and # ' +
      '(0) stays first'},
  {file: 'model/page_model.js', named: true,
    find: '    this.#closeCatalogue();\n    this.#encodingChoices.clear();',
    replace: '    this.#encodingChoices.clear();',
    fault: 'the model no longer drops its catalogue when another opens: the last one\'s memory stays in the module'},

  // The encoding of a letter's titles.
  {file: 'text/title_encodings.js',
    find: 'for (let at = start; at < end; at += 1) or |= bytes[at];',
    replace: 'for (let at = start; at < end; at += 2) or |= bytes[at];',
    fault: 'the scan of a short title for a byte above 0x7F steps over every other byte'},
  {file: 'text/title_encodings.js',
    find: 'for (let word = firstWord; word < lastWord; word += 1) or |= words[word];',
    replace: 'for (let word = firstWord; word < lastWord; word += 2) or |= words[word];',
    fault: 'the scan of a long title, four bytes at a time, steps over every other four'},
  {file: 'text/title_encodings.js',
    find: 'for (let at = start; at < firstWord * 4; at += 1) or |= bytes[at];',
    replace: 'for (let at = start + 1; at < firstWord * 4; at += 1) or |= bytes[at];',
    fault: 'the scan of a long title skips its first byte when the title does not start on four bytes'},
  {file: 'text/title_encodings.js',
    find: 'for (let at = lastWord * 4; at < end; at += 1) or |= bytes[at];',
    replace: 'for (let at = lastWord * 4; at < end - 1; at += 1) or |= bytes[at];',
    fault: 'the scan of a long title skips its last byte when it does not end on four bytes'},
  {file: 'text/title_encodings.js',
    find: 'return (or & 0x80808080) !== 0;',
    replace: 'return (or & 0x80) !== 0;',
    fault: 'the scan of a long title looks at one byte of each four'},
  {file: 'text/title_encodings.js',
    find: '    bytes[at] = 0x0a;',
    replace: '    bytes[at] = 0x20;',
    fault: 'the titles of a sample are joined by a blank, not a line feed: they read as one title'},
  {file: 'text/title_encodings.js',
    find: '      ascii += 1;\n      continue;\n    }\n    (isUtf8Text(title) ? utf8 : other).push(song);\n    size += title.length + 1;\n  }\n  return {utf8, other, ascii};\n}\n\n// Whether any byte',
    replace: '      ascii += 1;\n    }\n    (isUtf8Text(title) ? utf8 : other).push(song);\n    size += title.length + 1;\n  }\n  return {utf8, other, ascii};\n}\n\n// Whether any byte',
    fault: 'the sample takes ASCII titles too, as UTF-8 ones: they fill it and outvote the titles that tell'},
  {file: 'text/title_encodings.js',
    find: '  const bytes = joined(catalogue, songs, other);',
    replace: '  const bytes = joined(catalogue, songs, other.slice(0, 1));',
    fault: 'only the first title that UTF-8 cannot read is judged'},
  {file: 'text/title_encodings.js',
    find: 'if (encoding === null || readings[label].bits > readings[encoding].bits) encoding = label;',
    replace: 'if (encoding === null || readings[label].bits >= readings[encoding].bits) encoding = label;',
    fault: 'of two readings that score the same, the later one in the list wins (EUC-JP before GB18030 no longer)'},
  {file: 'text/title_encodings.js',
    find: 'for (const label of kept) if (encoding === null',
    replace: 'for (const label of legacyLabels) if (encoding === null',
    fault: 'a reading that fell out on a long sample\'s first part competes with its bits there, of fewer bytes: a ' +
      'long letter of hanja in EUC-KR reads as GB18030'},
  {file: 'text/title_encodings.js',
    find: 'if (best.bits - reading.bits < closeBits && (runnerUp',
    replace: 'if (best.bits - reading.bits > closeBits && (runnerUp',
    fault: 'the runner-up is offered when it reads far worse, not when it reads close'},
  {file: 'text/title_encodings.js',
    find: "if (label === encoding || noText.test(reading.text) || reading.text === best.text) continue;",
    replace: "if (label === encoding || reading.text === best.text) continue;",
    fault: 'a close reading that holds U+FFFD or a control is offered as the runner-up'},
  {file: 'text/title_encodings.js',
    find: "if (label === encoding || noText.test(reading.text) || reading.text === best.text) continue;",
    replace: "if (label === encoding || noText.test(reading.text)) continue;",
    fault: 'a close reading that writes the same text as the best (Windows-1258 beside Windows-1252) is offered'},
  {file: 'text/title_encodings.js',
    find: 'const closeBits = 8;',
    replace: 'const closeBits = 64;',
    fault: 'readings far apart count as close: a letter of many titles still offers another reading'},
  {file: 'text/title_encodings.js',
    find: 'kept = legacyLabels.filter((label) => best - partReadings[label].bits < outBits);',
    replace: 'kept = legacyLabels.filter((label) => best - partReadings[label].bits > outBits);',
    fault: 'on a long sample, the readings that fell behind are kept and the best ones dropped'},
  {file: 'text/title_encodings.js',
    find: 'high += byte < 0x20 ? controlLetter[byte] : byte >> 7;',
    replace: 'high += byte < 0x20 ? controlLetter[byte] : byte >> 6;',
    fault: 'bytes above 0x3F count as telling an encoding: every title with a letter tells, ASCII ones too'},
  {file: 'text/title_encodings.js',
    find: 'const switching = valid.filter((song, at) => switchesAlphabetInWord(texts[at]));',
    replace: 'const switching = valid.filter(() => true);',
    fault: 'every UTF-8 title counts as changing alphabet inside a word: UTF-8 letters are read in a legacy ' +
      'encoding wherever one reads them as text'},
  {file: 'text/title_encodings.js',
    find: 'if (judged.scores[judged.encoding] > 0) {',
    replace: 'if (judged.scores[judged.encoding] > 1) {',
    fault: 'UTF-8 titles that change alphabet inside a word, as another encoding\'s bytes read, are never read in ' +
      'that encoding'},
  {file: 'text/title_encodings.js',
    find: "if (other.length <= valid.length) return {encoding: 'utf-8'",
    replace: "if (other.length <= 2 * valid.length) return {encoding: 'utf-8'",
    fault: 'a letter is UTF-8 while a third of its titles that tell are UTF-8'},
  {file: 'text/title_encodings.js',
    find: "if (other.length <= valid.length) return {encoding: 'utf-8'",
    replace: "if (other.length < valid.length) return {encoding: 'utf-8'",
    fault: 'a letter of as many UTF-8 titles as titles in another encoding is read in the other'},
  {file: 'text/title_encodings.js',
    find: 'if (other.length > 0 && valid.length > 0 && 2 * other.length >= valid.length) {',
    replace: 'if (other.length > 0 && valid.length > 0 && 2 * other.length > valid.length) {',
    fault: 'a letter with one title UTF-8 cannot read and two it reads is left to the count: ﾅｸﾌｧ in Shift_JIS ' +
      'reads as UTF-8'},
  {file: 'text/title_encodings.js',
    find: '  if (unreadable.test(text)) return false;\n  const bitsOf',
    replace: '  const bitsOf',
    fault: 'a legacy reading of UTF-8 bytes that holds U+FFFD or a C1 control can read them better than UTF-8',
    unseen: 'each such character costs 30 bits, more than any title\'s: no reading that holds one came out better ' +
      'than UTF-8 in any letter tried'},
  {file: 'text/title_encodings.js',
    find: 'new TextDecoder(label, {ignoreBOM: true})',
    replace: 'new TextDecoder(label, {ignoreBOM: false})',
    fault: 'a title\'s leading byte order mark is dropped'},
  {file: 'text/title_encodings.js',
    find: '  return bitsOf(scoreOf(text, encoding, highBytes, bytes.length)) + restBits >',
    replace: '  return bitsOf(scoreOf(text, encoding, highBytes, bytes.length)) >',
    fault: 'a UTF-8 title in a legacy letter is weighed without what the rest of the letter says',
    unseen: 'no text of the corpus whose bytes in its encoding are valid UTF-8 reads as UTF-8 within 8 bits of its ' +
      'own reading (every text of both corpora looked at): the 8 bits turn none'},
  {file: 'text/title_encodings.js',
    find: 'if (asUtf8 !== null && !switchesAlphabetInWord(asUtf8) && !readsBetterThanUtf8(',
    replace: 'if (asUtf8 !== null && !readsBetterThanUtf8(',
    fault: 'a title of a legacy letter whose bytes happen to be UTF-8 that changes alphabet inside a word is ' +
      'weighed as UTF-8 text',
    unseen: 'no text of the corpus whose bytes in its encoding are valid UTF-8 and change alphabet inside a word reads ' +
      'better as UTF-8 than in its own encoding (every text of both corpora looked at)'},
  {file: 'text/title_encodings.js',
    find: "  {label: 'euc-jp', name: 'EUC-JP'},\n  {label: 'big5', name: 'Big5'},\n  {label: 'gb18030', name: 'GB18030'},",
    replace: "  {label: 'gb18030', name: 'GB18030'},\n  {label: 'big5', name: 'Big5'},\n  {label: 'euc-jp', name: 'EUC-JP'},",
    fault: 'Chinese before Japanese in the order that breaks a tie: kana alone read as GB18030',
    unseen: 'the order decides only an exact tie of two scores; of 5097 corpus letters one ties (雪中紅, a Chinese ' +
      'title in EUC-JP), and a test on it would hold the score tables to that tie, which their next change breaks'},

  // How well a reading reads as Vietnamese.
  {file: 'text/vietnamese_reading.js',
    find: '  if (tones === 1 && !toneInPlace(from + onset, to, toneAt)) return 0;\n',
    replace: '',
    fault: 'a tone anywhere in the rhyme makes a syllable: 3월 in VISCII, "3Ưù", reads as Vietnamese'},
  {file: 'text/vietnamese_reading.js',
    find: '  return toneAt === first + 1;',
    replace: '  return toneAt === first;',
    fault: 'in an open rhyme of three vowels the tone goes on the first: "ngoài" is no syllable'},
  {file: 'text/vietnamese_reading.js',
    find: '  if (!isVowel(word[to - 1])) return toneAt === last;',
    replace: '  if (!isVowel(word[to - 1])) return toneAt === first;',
    fault: 'before a final consonant the tone goes on the first vowel: "toán" is no syllable'},
  {file: 'text/vietnamese_reading.js',
    find: '  if (vowels <= 1 || toneAt === marked) return true;',
    replace: '  if (vowels <= 1) return true;',
    fault: 'a tone on the vowel with a mark of its own is misplaced: "người" is no syllable'},
  {file: 'text/vietnamese_reading.js',
    find: " || (toneAt === last && eitherPlace.has(word[first] * 0x10000 + word[last]));",
    replace: ';',
    fault: 'oa, oe and uy take the tone on their first vowel alone: the new style\'s "hoà", "thuỷ" are no syllables'},

  // How well a reading reads.
  {file: 'text/reading_score.js',
    find: '  range(costs, 0xfffd, 0xfffd, impossible);\n',
    replace: '',
    fault: 'U+FFFD, a byte that does not decode, costs what a rare ideograph does in the East Asian readings'},
  {file: 'text/reading_score.js',
    find: 'cost += quartersOf < most ? quartersOf : most;',
    replace: 'cost += quartersOf;',
    fault: 'a character costs more than an impossible one: scores fall below their bounds'},
  {file: 'text/reading_score.js',
    find: 'const taken = bytes + 1 - highBytes - ascii;',
    replace: 'const taken = bytes - highBytes - ascii;',
    fault: 'the closing line feed is counted as an ASCII byte taken into a wider character'},
  {file: 'text/reading_score.js',
    find: 'const isKana = (code) => (code >= 0x3041 && code <= 0x30fc)',
    replace: 'const isKana = (code) => (code >= 0x3041 && code <= 0x30fb)',
    fault: 'the long vowel mark ー is no kana: what follows it is read as following a sign',
    unseen: 'it moves a reading\'s score by a few bits: no letter of the corpus and no kana title tried alone ' +
      '(ラーメン, ヒーロー, スーパースター) reads otherwise'},
  {file: 'text/title_encodings.js',
    find: '    previous = alphabet;\n',
    replace: '    if (alphabet !== 0) previous = alphabet;\n',
    fault: 'the alphabet carries over a blank: "Ωμέγα Омега" changes alphabet inside a word'},
  {file: 'text/title_encodings.js',
    find: '  if (code < 0x400) return 2;',
    replace: '  if (code <= 0x400) return 2;',
    fault: 'the first Cyrillic letter (U+0400) is taken for Greek'},
  {file: 'text/title_encodings.js',
    find: '  if (code < 0xc0 || code === 0xd7 || code === 0xf7) return 0;',
    replace: '  if (code < 0xc0 || code === 0xf7) return 0;',
    fault: 'the multiplication sign is a Latin letter: "Ω×Ж" changes alphabet inside a word'},
  {file: 'text/title_encodings.js',
    find: '  if (code < 0x2b0) return 1;',
    replace: '  if (code < 0x250) return 1;',
    fault: 'the IPA\'s letters are no Latin ones: Ewe\'s ɛ and ɔ in a Latin word change alphabet'},
  {file: 'text/title_encodings.js',
    find: '    if (code >= 0x2b0 && code < 0x370) continue;',
    replace: '    if (code >= 0x2b0 && code < 0x300) continue;',
    fault: 'a combining mark is a Greek letter: й written as и and a breve changes alphabet'},
  {file: 'text/title_encodings.js',
    find: '  if (code < 0x700 || (code >= 0x750 && code < 0x780)) return 6;',
    replace: '  if (code < 0x700) return 6;',
    fault: 'the Arabic Supplement (U+0750 to U+077F) is Syriac: an Arabic word with its letters changes alphabet'},
  {file: 'text/reading_score.js',
    find: '  if (code === 0x2019) return 0;\n',
    replace: '',
    fault: 'the typographic apostrophe between two letters (l’été) costs as a stray sign'},

  // Search.
  {file: 'text/title_search.js',
    find: '(code >= 0x3041 && code <= 0x3096)',
    replace: '(code >= 0x3042 && code <= 0x3096)',
    fault: 'the first hiragana (U+3041 ぁ) is no longer found by its katakana'},
  {file: 'text/title_search.js',
    find: '(code >= 0x3041 && code <= 0x3096)',
    replace: '(code >= 0x3040 && code <= 0x3097)',
    fault: 'the code points just outside the hiragana letters are made katakana'},
  {file: 'text/title_search.js',
    find: '|| code === 0x309d || code === 0x309e)',
    replace: '|| code === 0x309d)',
    fault: 'the voiced hiragana iteration mark ゞ is not found by the katakana one ヾ',
    equivalent: 'the fold takes ゞ apart (NFD) into ゝ and the voicing mark before this test, so ゞ itself never ' +
      'reaches it'},
  {file: 'text/title_search.js',
    find: 'String.fromCharCode(code + 0x60)',
    replace: 'String.fromCharCode(code + 0x5f)',
    fault: 'hiragana are made the katakana before theirs'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x3130 && unit <= 0x318f)',
    replace: '(unit >= 0x3130 && unit <= 0x318e)',
    fault: 'the last code point of the Hangul compatibility jamo (U+318F) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x3130 && unit <= 0x318f)',
    replace: '(unit >= 0x3130 && unit <= 0x3190)',
    fault: 'the kanbun mark after the Hangul compatibility jamo (U+3190) loses the blank beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x3005 && unit <= 0x3007)',
    replace: '(unit >= 0x3005 && unit <= 0x3006)',
    fault: 'the ideographic zero 〇 gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x30a1 && unit <= 0x30ff)',
    replace: '(unit >= 0x30a2 && unit <= 0x30ff)',
    fault: 'the first katakana (ァ, as ぁ folds) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x30a1 && unit <= 0x30ff)',
    replace: '(unit >= 0x30a1 && unit <= 0x30fe)',
    fault: 'the katakana digraph koto (U+30FF) gets a blank kept beside it',
    equivalent: 'the fold (NFKC) makes ヿ コト, so no key holds U+30FF; ヾ (U+30FE) stays in the range'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x3400 && unit <= 0x9fff)',
    replace: '(unit >= 0x3401 && unit <= 0x9fff)',
    fault: 'the first ideograph of Extension A (U+3400) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x3400 && unit <= 0x9fff)',
    replace: '(unit >= 0x3400 && unit <= 0x9ffe)',
    fault: 'the last unified ideograph (U+9FFF) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0xac00 && unit <= 0xd7a3)',
    replace: '(unit >= 0xac01 && unit <= 0xd7a3)',
    fault: 'the first Hangul syllable 가 gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0xac00 && unit <= 0xd7a3)',
    replace: '(unit >= 0xac00 && unit <= 0xd7a2)',
    fault: 'the last Hangul syllable 힣 gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0xf900 && unit <= 0xfaff)',
    replace: '(unit >= 0xf901 && unit <= 0xfaff)',
    fault: 'the first compatibility ideograph (U+F900) gets a blank kept beside it',
    equivalent: 'the fold (NFKC) makes U+F900 its unified ideograph U+8C48, which is in the range'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x1100 && unit <= 0x11ff)',
    replace: '(unit >= 0x1100 && unit <= 0x11fe)',
    fault: 'the last conjoining Hangul jamo (U+11FF) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: '(unit >= 0x31f0 && unit <= 0x31ff)',
    replace: '(unit >= 0x31f0 && unit <= 0x31fe)',
    fault: 'the last small katakana of the phonetic extensions (ㇿ) gets a blank kept beside it'},
  {file: 'text/title_search.js',
    find: 'if (code >= 0xd800 && code <= 0xdfff) {',
    replace: 'if (code >= 0xd801 && code <= 0xdfff) {',
    fault: 'characters U+10000 to U+103FF (high surrogate D800) are folded as two halves: their marks stay'},
  {file: 'text/title_search.js',
    find: 'const pair = code <= 0xdbff && at + 1 < text.length ?',
    replace: 'const pair = code <= 0xdbff && at + 2 < text.length ?',
    fault: 'a character beyond the BMP at the end of a text is folded as two halves (𝐋𝐎𝐕𝐄 is not love)'},
  {file: 'text/title_search.js',
    find: 'if (!isEastAsian(buffer[size - 1]) && !isEastAsian(unit)) buffer[size++] = 0x20;',
    replace: 'if (!isEastAsian(buffer[size - 1]) || !isEastAsian(unit)) buffer[size++] = 0x20;',
    fault: 'a blank is kept between an East Asian character and a Latin one'},
  {file: 'text/title_search.js',
    find: '      blank = size > 0;',
    replace: '      blank = true;',
    fault: 'a blank at the start of a text is kept'},
  {file: 'text/title_search.js',
    find: "texts.titles[song].includes(wanted) || texts.numbers[song].includes(wanted)",
    replace: "texts.titles[song].includes(wanted) && texts.numbers[song].includes(wanted)",
    fault: 'a query must be in both the title and the number'},
  {file: 'text/title_search.js',
    find: 'numbers: Array.from(numbers, (number) => String(number)),',
    replace: "numbers: Array.from(numbers, (number) => String(number).padStart(6, '0')),",
    fault: 'numbers are searched padded with zeros: "00" finds every number of four digits'},
  {file: 'text/title_search.js',
    find: "['ł', 'l'], ",
    replace: '',
    fault: 'ł is not found by l (Łódź by lodz)'},
  {file: 'text/title_search.js',
    find: "const apostrophe = /^['\\u2018\\u2019\\u02bc\\u0060\\u00b4]$/u;",
    replace: "const apostrophe = /^['\\u2018\\u02bc\\u0060\\u00b4]$/u;",
    fault: 'the typographic apostrophe ’ stands between words'},
  {file: 'text/title_search.js',
    find: 'const punctuation = /^[\\p{P}~]$/u;',
    replace: 'const punctuation = /^[\\p{P}]$/u;',
    fault: 'the wave dash (～, ~) stays in a title\'s key'},
  {file: 'text/title_search.js',
    find: 'const composing = /[\\u3099\\u309a\\u1100-\\u11ff]/;',
    replace: 'const composing = /[\\u3099\\u309a]/;',
    fault: 'Hangul written as conjoining jamo (as macOS file names write it) is not found by its syllables'},
  {file: 'text/title_search.js',
    find: "const plainWords = /^[ 0-9A-Za-z$+<=>^|]*$/;",
    replace: "const plainWords = /^[ 0-9A-Za-z$+<=>^|']*$/;",
    fault: 'an ASCII title\'s apostrophe is kept: "Don\'t" is not found by "dont"'},
  {file: 'text/title_search.js',
    find: "const asciiBetweenWords = /[ !\"#%&'()*,\\-./:;?@[\\\\\\]_`{}~]+/g;",
    replace: "const asciiBetweenWords = /[ !\"#%&'()*,./:;?@[\\\\\\]_`{}~]+/g;",
    fault: 'an ASCII hyphen joins words: "Hi-Fi" is not found by "hi fi"'},
  {file: 'text/title_search.js',
    find: "const betweenWords = (run) => (run === ' ' || !apostrophesOnly.test(run) ? ' ' : '');",
    replace: "const betweenWords = (run) => (!apostrophesOnly.test(run) ? ' ' : '');",
    fault: 'a single blank is tested as a run of signs',
    equivalent: 'a single blank is not a run of apostrophes, so it is a blank either way: the first test only saves ' +
      'time'},
  {file: 'text/title_search.js',
    find: 'larger.set(buffer.subarray(0, size));',
    replace: 'larger.set(buffer.subarray(0, size - 1));',
    fault: 'a key that outgrows its buffer loses a character'},

  // Titles as shown.
  {file: 'text/visible_text.js',
    find: 'low >= 0xdc00 && low <= 0xdfff',
    replace: 'low >= 0xdc01 && low <= 0xdfff',
    fault: 'an emoji whose low surrogate is the first (U+DC00, as 🐀 U+1F400) loses its presentation selector'},
  {file: 'text/visible_text.js',
    find: 'low >= 0xdc00 && low <= 0xdfff',
    replace: 'low >= 0xdbff && low <= 0xdfff',
    fault: 'a lone high surrogate before a selector is taken for the end of a pair',
    equivalent: 'it differs only for a lone high surrogate between an emoji and a selector: titles come from ' +
      'TextDecoder, which leaves none, and a name or a query that holds one shows a broken character there either ' +
      'way'},
  {file: 'text/visible_text.js',
    find: 'text.codePointAt(at >= 2 && low',
    replace: 'text.codePointAt(at >= 3 && low',
    fault: 'an emoji beyond the BMP at the start of a title loses its presentation selector'},
  {file: 'text/visible_text.js',
    find: 'const hidden = /[\\u0000-\\u001f',
    replace: 'const hidden = /[\\u0001-\\u001f',
    fault: 'NUL is not shown'},
  {file: 'text/visible_text.js',
    find: '\\u007f-\\u009f\\p{Cf}',
    replace: '\\u007f-\\u009e\\p{Cf}',
    fault: 'the last C1 control (U+009F) is not shown'},
  {file: 'text/visible_text.js',
    find: '\\u007f-\\u009f\\p{Cf}',
    replace: '\\u0080-\\u009f\\p{Cf}',
    fault: 'DEL is not shown'},
  {file: 'text/visible_text.js',
    find: 'if (code < 0x20) return String.fromCharCode(0x2400 + code);',
    replace: 'if (code < 0x1f) return String.fromCharCode(0x2400 + code);',
    fault: 'the last C0 control (U+001F) is shown as a code point, not its picture ␟'},
  {file: 'text/visible_text.js',
    find: 'if (code < 0x20) return String.fromCharCode(0x2400 + code);',
    replace: 'if (code < 0x20) return String.fromCharCode(0x2401 + code);',
    fault: 'each C0 control is shown as the next one\'s picture'},
  {file: 'text/visible_text.js',
    find: "    if (code === 0x7f) return '\\u2421';\n",
    replace: '',
    fault: 'DEL is shown as its code point, not its picture ␡'},
  {file: 'text/visible_text.js',
    find: 'if (selector !== 0xfe0e && selector !== 0xfe0f) return false;',
    replace: 'if (selector !== 0xfe0f) return false;',
    fault: 'the text presentation selector after an emoji is shown as a code point'},
  {file: 'text/visible_text.js',
    find: 'return text.charCodeAt(at + 1) === 0x20e3;',
    replace: 'return text.charCodeAt(at + 1) !== 0x20e3;',
    fault: 'a digit\'s selector is kept without a keycap, shown with one'},
  {file: 'text/visible_text.js',
    find: '  if (at === 0) return false;\n',
    replace: '',
    fault: 'a selector at the start of a title throws'},

  // The script of a letter's titles.
  {file: 'text/writing_systems.js',
    find: 'const hangul = /(?![\\u115f\\u1160\\u3164\\uffa0])',
    replace: 'const hangul = /(?![\\u115f\\u1160\\uffa0])',
    fault: 'the Hangul filler U+3164, which shows nothing, makes a letter Korean'},
  {file: 'text/writing_systems.js',
    find: 'const vietnamese = /[\\u0110\\u0111\\u01a0',
    replace: 'const vietnamese = /[\\u0110\\u01a0',
    fault: 'đ no longer tells Vietnamese'},
  {file: 'text/writing_systems.js',
    find: '\\u1ea0-\\u1ef9]/u;',
    replace: '\\u1ea1-\\u1ef9]/u;',
    fault: 'the first Vietnamese letter of Latin Extended Additional (Ạ U+1EA0) no longer tells Vietnamese'},
  {file: 'text/writing_systems.js',
    find: '\\u1ea0-\\u1ef9]/u;',
    replace: '\\u1ea0-\\u1ef8]/u;',
    fault: 'the last Vietnamese letter (ỹ U+1EF9) no longer tells Vietnamese'},
  {file: 'text/writing_systems.js',
    find: '\\u1ea0-\\u1ef9]/u;',
    replace: '\\u1e9f-\\u1efa]/u;',
    fault: 'the letters just outside the Vietnamese ones (ẟ U+1E9F, Ỻ U+1EFA) tell Vietnamese'},
  {file: 'text/writing_systems.js',
    find: 'const combiningMark = /[\\u0300-\\u036f]/;',
    replace: 'const combiningMark = /[\\u0301-\\u036f]/;',
    fault: 'a Vietnamese letter whose only combining mark is the grave (ề written ê and U+0300, as Windows-1258 ' +
      'writes it) does not tell Vietnamese'},
  {file: 'text/writing_systems.js',
    find: 'const combiningMark = /[\\u0300-\\u036f]/;',
    replace: 'const combiningMark = /[\\u0300-\\u036e]/;',
    fault: 'the last combining diacritical mark (U+036F) is not looked past',
    equivalent: 'U+036F (combining x) composes with no letter into a Vietnamese one, so composing it never tells ' +
      'Vietnamese'},
  {file: 'text/writing_systems.js',
    find: 'const tells = (some, all) => some > 0 && some * 10 >= all;',
    replace: 'const tells = (some, all) => some > 0 && some * 10 > all;',
    fault: 'exactly a tenth of the titles no longer tells a script'},
  {file: 'text/writing_systems.js',
    find: 'const tells = (some, all) => some > 0 && some * 10 >= all;',
    replace: 'const tells = (some, all) => some * 10 >= all;',
    fault: 'no titles at all tell a script',
    equivalent: 'every call with `all` 0 is one where `some` is 0 and an earlier branch has returned: East Asian ' +
      'titles that do not tell mean more others than letters, which returns null first'},
  {file: 'text/writing_systems.js',
    find: 'if (traditional > 9 * simplified) return',
    replace: 'if (traditional >= 9 * simplified) return',
    fault: 'Han titles with no character of either form are taken for Traditional'},
  {file: 'text/writing_systems.js',
    find: 'if (traditional > 9 * simplified) return',
    replace: 'if (traditional > 2 * simplified) return',
    fault: 'titles with a fair share of Simplified characters are taken for Traditional'},
  {file: 'text/writing_systems.js',
    find: 'if (kinds.hangul > kinds.kana + kinds.han) return',
    replace: 'if (kinds.hangul >= kinds.kana + kinds.han) return',
    fault: 'Hangul in half the Han and Hangul titles, not most, makes the letter Korean'},
  {file: 'text/writing_systems.js',
    find: 'kinds.other > eastAsian + latinLetters) return null;',
    replace: 'kinds.other >= eastAsian + latinLetters) return null;',
    fault: 'titles in another alphabet as many as those in the page\'s scripts leave the letter unnamed'},
  {file: 'text/writing_systems.js',
    find: "      case 'euc-kr': return 'ko';\n",
    replace: '',
    fault: 'hanja read as EUC-KR are taken for Chinese'},
  {file: 'text/writing_systems.js',
    find: "      case 'big5': return 'zh-Hant';",
    replace: "      case 'big5': return 'zh-Hans';",
    fault: 'Big5 is taken for Simplified Chinese'},
  {file: 'text/writing_systems.js',
    find: 'const codePoint = /<U\\+[0-9A-F]{4,6}>/g;',
    replace: 'const codePoint = /<U\\+[0-9A-F]{4,5}>/g;',
    fault: 'a code point of six hex digits shown by visible_text.js is read as text',
    equivalent: 'showControls writes no code point past U+E0FFF (the hidden characters end there): only a title ' +
      'that spells out <U+ and six hex digits itself reads otherwise'},

  // The songbook's sections.
  {file: 'text/songbook_sections.js',
    find: "if (!/\\p{Script=Latin}/u.test(initial)) return -1;",
    replace: '',
    fault: 'a title in another alphabet (Σίγμα) goes under the last Latin heading it sorts after'},
  {file: 'text/songbook_sections.js',
    find: 'const other = section(0, otherHeading);',
    replace: 'const other = section(5000, otherHeading);',
    fault: 'the # section is printed last'},
  {file: 'text/songbook_sections.js',
    find: 'const toneMarks = /[\\u0300\\u0301\\u0303\\u0309\\u0323]/g;',
    replace: 'const toneMarks = /[\\u0300\\u0301\\u0303\\u0309]/g;',
    fault: 'the dot below stays on a Vietnamese initial: Ặ goes under A, not Ă'},
  {file: 'text/songbook_sections.js',
    find: "const start = titleStart(title).normalize('NFC');",
    replace: 'const start = titleStart(title);',
    fault: 'a Vietnamese letter written decomposed (A and a combining breve) goes under A, not Ă'},
  {file: 'text/songbook_sections.js',
    find: 'Math.floor((initial - 0xac00) / 588)',
    replace: 'Math.floor((initial - 0xac00) / 587)',
    fault: 'the initial consonant of a Hangul syllable is counted on 587 syllables an initial'},
  {file: 'text/songbook_sections.js',
    find: 'if (initial >= 0xac00 && initial <= 0xd7a3)',
    replace: 'if (initial >= 0xac00 && initial <= 0xd7a2)',
    fault: 'a title starting with the last syllable 힣 goes under #'},
  {file: 'text/songbook_sections.js',
    find: 'if (initial >= 0x1100 && initial <= 0x1112)',
    replace: 'if (initial >= 0x1100 && initial <= 0x1111)',
    fault: 'a title written as conjoining jamo whose initial is ᄒ (U+1112) goes under #'},
  {file: 'text/songbook_sections.js',
    find: 'if (initial >= 0x1100 && initial <= 0x1112)',
    replace: 'if (initial >= 0x1100 && initial <= 0x1113)',
    fault: 'a title starting with the old initial ᄓ (U+1113) has no section: the songbook cannot be made'},
  {file: 'text/songbook_sections.js',
    find: "const compatibilityHeadings = 'ㄱㄱㄱ",
    replace: "const compatibilityHeadings = 'ㄱㄴㄱ",
    fault: 'the lone jamo ㄲ goes under ㄴ'},
  {file: 'text/songbook_sections.js',
    find: "ㅈㅈㅊㅋㅌㅍㅎ';\nfunction koreanSections",
    replace: "ㅈㅈㅊㅋㅌㅎㅎ';\nfunction koreanSections",
    fault: 'the lone jamo ㅍ goes under ㅎ'},
  {file: 'text/songbook_sections.js',
    find: 'if (code < 0x30a1 || code > 0x30fa) return -1;',
    replace: 'if (code < 0x30a1 || code > 0x30f9) return -1;',
    fault: 'a title starting with the last kana of a row, ヺ (U+30FA), goes under #'},
  {file: 'text/songbook_sections.js',
    find: 'if (code < 0x30a1 || code > 0x30fa) return -1;',
    replace: 'if (code < 0x30a1 || code > 0x30fc) return -1;',
    fault: 'a title starting with the long vowel mark ー goes under a kana row'},
  {file: 'text/songbook_sections.js',
    find: '[0x30f5, 1]',
    replace: '[0x30f6, 1]',
    fault: 'the small kana ヵ goes under あ, not か'},
  {file: 'text/songbook_sections.js',
    find: '[0x30e3, 7]',
    replace: '[0x30e4, 7]',
    fault: 'the small kana ャ goes under ま, not や'},
  {file: 'text/songbook_sections.js',
    find: 'const latin = latinHeadings.map((heading, at) => section(2 + kanaRows.length + at, heading));',
    replace: 'const latin = latinHeadings.map((heading, at) => section(1 + kanaRows.length + at, heading));',
    fault: 'the Japanese A section ranks with 漢字: titles under A and under 漢字 mix'},
  {file: 'text/songbook_sections.js',
    find: 'const latin = latinHeadings.map((heading, at) => section(1000 + at, heading));',
    replace: 'const latin = latinHeadings.map((heading, at) => section(10 + at, heading));',
    fault: 'the Latin sections of a Chinese songbook rank with titles of ten characters and more: A prints between ' +
      '十字 and 十一字'},
  {file: 'text/songbook_sections.js',
    find: "return count(plain.replace(bracketed, ' ')) || count(plain);",
    replace: "return count(plain.replace(bracketed, ' '));",
    fault: 'a title that is nothing but a bracket counts no characters'},
  {file: 'text/songbook_sections.js',
    find: "text += `${tens === 1 && hundreds === 0 ? '' : chineseDigits[tens]}十`;",
    replace: "text += `${tens === 1 ? '' : chineseDigits[tens]}十`;",
    fault: '110 is written 一百十, not 一百一十'},
  {file: 'text/songbook_sections.js',
    find: "else if (hundreds > 0 && ones > 0) text += '零';",
    replace: "else if (hundreds > 0) text += '零';",
    fault: '100 is written 一百零'},
  {file: 'text/songbook_sections.js',
    find: "  if (script?.startsWith('zh')) return 'zh';",
    replace: "  if (script === 'zh') return 'zh';",
    fault: 'Chinese titles without their stroke or pinyin collation are ordered as English'},
  {file: 'text/songbook_sections.js',
    find: "[...songs].sort((a, b) => numbers[a] - numbers[b] || a - b)",
    replace: '[...songs].sort((a, b) => numbers[a] - numbers[b])',
    fault: 'by number, songs of the same number come in the order shown, not the file\'s'},
  {file: 'text/songbook_sections.js',
    find: 'const leadingPunctuation = /^[\\p{P}\\p{White_Space}]+/u;',
    replace: 'const leadingPunctuation = /^[\\p{P}]+/u;',
    fault: 'a title starting with a blank goes under #'},
  {file: 'text/songbook_sections.js',
    find: ".replace(leadingPunctuation, '').slice(0, 4);",
    replace: ".replace(leadingPunctuation, '').slice(0, 1);",
    fault: 'a title starting with a character beyond the BMP (𠮷) goes under #'},

  // Wide characters.
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0x1100 && codePoint <= 0x115f)',
    replace: '(codePoint >= 0x1100 && codePoint <= 0x1160)',
    fault: 'the first Hangul vowel (U+1160), which joins its initial\'s em, counts wide'},
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0x1100 && codePoint <= 0x115f)',
    replace: '(codePoint >= 0x1100 && codePoint <= 0x115e)',
    fault: 'the Hangul initial filler (U+115F), the last initial, counts narrow'},
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0x2e80 && codePoint <= 0xa4cf)',
    replace: '(codePoint >= 0x2e81 && codePoint <= 0xa4cf)',
    fault: 'the first CJK radical (U+2E80) counts narrow'},
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0xac00 && codePoint <= 0xd7a3)',
    replace: '(codePoint >= 0xac00 && codePoint <= 0xd7a2)',
    fault: 'the last Hangul syllable 힣 counts narrow'},
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0xff00 && codePoint <= 0xff60)',
    replace: '(codePoint >= 0xff00 && codePoint <= 0xff61)',
    fault: 'the first half-width form (｡ U+FF61) counts wide'},
  {file: 'text/wide_characters.js',
    find: '(codePoint >= 0xffe0 && codePoint <= 0xffe6)',
    replace: '(codePoint >= 0xffe0 && codePoint <= 0xffe5)',
    fault: 'the last full-width sign (￦ U+FFE6) counts narrow'},
  {file: 'text/wide_characters.js',
    find: 'codePoint >= 0x20000;',
    replace: 'codePoint > 0x20000;',
    fault: 'the first ideograph of Extension B (U+20000) counts narrow'},

  // The table's order.
  {file: 'text/table_sort.js',
    find: "  if (direction === 'none') return null;\n",
    replace: '',
    fault: 'file order is given as a sorted list, not as none',
    equivalent: 'sorted with no sort the list is the file order itself, which the songs shown and the saves take ' +
      'alike'},
  {file: 'text/table_sort.js',
    find: 'order.sort((a, b) => sign * compare(a, b) || a - b);',
    replace: 'order.sort((a, b) => sign * compare(a, b) || b - a);',
    fault: 'songs that compare equal come in reverse file order'},
  {file: 'text/table_sort.js',
    find: 'new Intl.Collator(undefined, {numeric: true})',
    replace: 'new Intl.Collator(undefined, {numeric: false})',
    fault: 'titles sort digit by digit: "Track 10" before "Track 9"'},
  {file: 'text/table_sort.js',
    find: "const sign = direction === 'descending' ? -1 : 1;",
    replace: "const sign = direction === 'ascending' ? -1 : 1;",
    fault: 'ascending and descending are swapped'},

  // Chinese forms.
  {file: 'text/chinese_forms.js',
    find: 'for (const character of inBothForms) forms[character.charCodeAt(0)] = 0;',
    replace: '',
    fault: 'characters that both forms write (后, 台, 干) count for one form'},

  // The songs shown.
  {file: 'model/shown_songs.js',
    find: 'const narrower = this.matches !== null && this.matchedWhole && key.includes(this.matchedKey);',
    replace: 'const narrower = this.matchedWhole && key.includes(this.matchedKey);',
    fault: 'a first query after a sort is looked for in file order'},
  {file: 'model/shown_songs.js',
    find: 'const narrower = this.matches !== null && this.matchedWhole && key.includes(this.matchedKey);',
    replace: 'const narrower = this.matches !== null && this.matchedWhole && this.matchedKey.includes(key);',
    fault: 'a shorter query is looked for among the longer one\'s matches'},
  {file: 'model/shown_songs.js',
    find: '    this.sorted = songOrder(this.songs, key, direction);\n    this.matches = null;',
    replace: '    this.sorted = songOrder(this.songs, key, direction);',
    fault: 'a new sort keeps the matches in the old order'},
  {file: 'model/shown_songs.js',
    find: '    this.searchable = 0;\n    this.joined = {titles: [], numbers: []};',
    replace: '    this.joined = {titles: [], numbers: []};',
    fault: 'a new listing counts as searchable as far as the last one was: its first songs are never searched'},
  {file: 'model/shown_songs.js',
    find: '    const narrower = this.matches !== null && this.matchedWhole && key.includes',
    replace: '    const narrower = this.matches !== null && key.includes',
    fault: 'a query that narrows one found among the songs searchable then misses the songs made searchable since'},
  {file: 'model/shown_songs.js',
    find: "return this.sort.direction !== 'none';",
    replace: "return this.sort.direction === 'none';",
    fault: 'a sort does not have every title decoded, and every listing in file order does'},

  // The page's model.
  {file: 'model/page_model.js',
    find: '    this.#closeCatalogue();\n    this.#encodingChoices.clear();',
    replace: '    this.#closeCatalogue();',
    fault: 'the encodings chosen for the last file\'s letters hold for the next'},
  {file: 'model/page_model.js',
    find: '    if (read !== this.#lastRead) return;\n',
    replace: '',
    fault: 'a read that another overtook is shown when it ends'},
  {file: 'model/page_model.js',
    find: 'if (read === this.#lastRead) this.#fail(',
    replace: 'this.#fail(',
    fault: 'the failure of a read that another overtook is shown'},
  {file: 'model/page_model.js',
    find: 'counts[letters.indexOf(letter)] > 0 || most === 0)',
    replace: 'counts[letters.indexOf(letter)] > 0)',
    fault: 'in a file with no songs, the letter picked moves to the first letter'},
  {file: 'model/page_model.js',
    find: 'return letters[counts.indexOf(most)];',
    replace: 'return letters[counts.lastIndexOf(most)];',
    fault: 'of letters with as many songs, the last in table order is listed'},
  {file: 'model/page_model.js',
    find: 'return encoding === runnerUp ? best : null;',
    replace: 'return encoding === runnerUp ? best : runnerUp;',
    fault: 'an encoding chosen by hand that neither close reading is still offers the runner-up'},
  {file: 'model/page_model.js',
    find: 'this.fallback = this.#letterPicked && this.letter !== letter ?',
    replace: 'this.fallback = this.letter !== letter ?',
    fault: 'before a letter is picked, the page says the letter shown stands in for another'},
  {file: 'model/page_model.js',
    find: '    this.fallback = null;\n    if (letter === this.letter) {',
    replace: '    if (letter === this.letter) {',
    fault: 'a letter picked still says it stands in for another'},
  {file: 'model/page_model.js',
    find: "      if (saidFallback) this.#onChange('listing');\n      return;\n",
    replace: "      if (saidFallback) this.#onChange('listing');\n",
    fault: 'picking the letter shown lists it again'},
  {file: 'model/page_model.js',
    find: 'this.scripts[this.letters.indexOf(this.letter)] &&= undefined;',
    replace: '',
    fault: 'a letter read in another encoding keeps the script its old reading had'},
  {file: 'model/page_model.js',
    find: "choice === 'auto' || letter === this.letter",
    replace: "choice === 'auto'",
    fault: 'with an encoding chosen by hand, the letter shown is not judged: the other reading cannot be offered'},
  {file: 'model/page_model.js',
    find: '    if (this.counts === null) {\n      this.#dropListing();',
    replace: '    if (this.counts === false) {\n      this.#dropListing();',
    fault: 'a file the tool does not know shows a listing'},
  {file: 'model/page_model.js',
    find: 'Math.min(count, firstTitles);',
    replace: 'Math.min(count, firstTitles - 1);',
    fault: 'one title fewer than the rows on screen is decoded before the first paint'},
  {file: 'model/page_model.js',
    find: 'if (!titles || titles.decoded === count) return;',
    replace: 'if (!titles) return;',
    fault: 'a listing decoded whole still runs a step to decode the rest, each time something needs every title',
    equivalent: 'the step decodes no title (it runs from the count to the count): only its time, which the ' +
      'benchmarks show'},
  {file: 'model/page_model.js',
    find: "this.#measure('decode the rest', () => titles.decodeRange(titles.decoded, count));",
    replace: "this.#measure('decode the rest', () => titles.decodeRange(0, count));",
    fault: 'the rest of the titles is decoded again from the first, each time something needs them all',
    equivalent: 'a title decoded again is not kept (titles already there stay), and those read otherwise are kept ' +
      'by song: only the time, which the benchmarks show'},
  {file: 'model/page_model.js',
    find: '    this.counts = null;\n    this.#dropListing();\n    this.#changed(\'catalogue\');',
    replace: '    this.#dropListing();\n    this.#changed(\'catalogue\');',
    fault: 'a file that cannot be read keeps the last file\'s counts'},
  {file: 'model/page_model.js',
    find: '  #fail(named, why) {\n    this.#closeCatalogue();',
    replace: '  #fail(named, why) {',
    fault: 'a file that cannot be read leaves the last one open in the module, and listed'},
  {file: 'model/page_model.js',
    find: '    this.catalogue = null;\n    this.scripts = null;',
    replace: '    this.catalogue = null;',
    fault: 'a file that cannot be read keeps the last file\'s scripts'},
  {file: 'model/page_model.js',
    find: '    this.scripts = null;\n    this.fallback = null;\n  }',
    replace: '    this.scripts = null;\n  }',
    fault: 'a file that cannot be read keeps saying that a letter stands in for another'},
  {file: 'model/page_model.js',
    find: 'this.scripts[at] = songsScript(bytes, songs, this.chosenEncoding(letter, songs).encoding);',
    replace: 'this.scripts[at] = songsScript(bytes, songs, this.listing.encoding);',
    fault: 'the script of a letter not shown is found in the shown letter\'s encoding, not its own'},
  {file: 'model/page_model.js',
    find: 'if (this.catalogue !== catalogue || this.#lastRead !== read) {',
    replace: 'if (this.catalogue !== catalogue) {',
    fault: 'the scripts of the file shown are still looked for while another file is read'},
  {file: 'model/page_model.js',
    find: "return name.replace(/\\.[^.]*$/, '') || name;",
    replace: "return name.replace(/\\.[^.]*$/, '');",
    fault: 'a file named only by its extension (.hidden) saves as -E'},
  {file: 'model/page_model.js',
    find: "    if (this.#findListingScript()) this.#onChange('scripts');\n",
    replace: '',
    fault: 'a songbook made before the letter\'s script is found has the headings of no script'},

  // The status.
  {file: 'model/catalogue_status.js',
    find: 'failed: result.status !== 0,',
    replace: 'failed: result.status > 1,',
    fault: 'a run that ended with status 1 (damaged, unknown) is not a failure'},
  {file: 'model/catalogue_status.js',
    find: "utf8.decode(bytes).replace(/\\n$/, '');",
    replace: 'utf8.decode(bytes).slice(0, -1);',
    fault: 'the tool\'s lines lose their last character when they do not end with a line break',
    equivalent: 'every line the tool writes ends with a line break (src/messages.cpp), so its head and tail end ' +
      'with one or are empty'},

  // The CSV file.
  {file: 'files/csv_file.js',
    find: String.raw`\\ufeff"]*[=+\\-@]|[\\t\\r])'`,
    replace: String.raw`\\ufeff"]*[=+\\-]|[\\t\\r])'`,
    fault: 'a title starting with @ runs as a formula'},
  {file: 'files/csv_file.js',
    find: String.raw`|[\\t\\r])'`,
    replace: String.raw`)'`,
    fault: 'a title starting with a tab or a carriage return is not guarded'},
  {file: 'files/csv_file.js',
    find: String.raw`\\u2060\\ufeff"]*`,
    replace: String.raw`\\u2060"]*`,
    fault: 'a byte order mark before a formula keeps it from the guard'},
  {file: 'files/csv_file.js',
    find: String.raw`\\p{White_Space}\\u180e`,
    replace: String.raw`\\p{White_Space}`,
    fault: 'the Mongolian vowel separator (U+180E, a blank before Unicode 6.3) before a formula keeps it from the ' +
      'guard'},
  {file: 'files/csv_file.js',
    find: String.raw`\\u200b-\\u200d`,
    replace: String.raw`\\u200b-\\u200c`,
    fault: 'the zero-width joiner (U+200D, the end of the zero widths) before a formula keeps it from the guard'},
  {file: 'files/csv_file.js',
    find: String.raw`\\u200b-\\u200d`,
    replace: String.raw`\\u200c-\\u200d`,
    fault: 'the zero-width space (U+200B, the start of the zero widths) before a formula keeps it from the guard'},
  {file: 'files/csv_file.js',
    find: String.raw`\\u200d\\u2060\\ufeff`,
    replace: String.raw`\\u200d\\ufeff`,
    fault: 'the word joiner (U+2060) before a formula keeps it from the guard'},
  {file: 'files/csv_file.js',
    find: 'return /[",\\r\\n]/.test(guarded)',
    replace: 'return /[",\\n]/.test(guarded)',
    fault: 'a field with a carriage return is not quoted'},
  {file: 'files/csv_file.js',
    find: "guarded.replaceAll('\"', '\"\"')",
    replace: "guarded.replace('\"', '\"\"')",
    fault: 'only the first quote of a field is doubled'},
  {file: 'files/csv_file.js',
    find: "return rows.join('\\r\\n') + '\\r\\n';",
    replace: "return rows.join('\\r\\n');",
    fault: 'the last row ends without CRLF'},
  {file: 'files/csv_file.js',
    find: 'header.map(csvField).join(\',\')',
    replace: 'header.join(\',\')',
    fault: 'the header row is neither guarded nor quoted',
    equivalent: 'no language\'s header word holds a quote, a comma or a line break, or starts with a sign'},
];

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repository = resolve(web, '..');
const shownFile = (file) => `web/src/${file}`;

// How many times `find` stands in `text`.
function occurrences(text, find) {
  let count = 0;
  for (let at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + 1)) count += 1;
  return count;
}

// The node tests (web/test/*.test.mjs that drive no browser), each with every module it reaches.
function nodeTests(folder) {
  const modules = new Map(moduleGraph(folder).map(({path, local}) => [path, local]));
  const reached = (start) => {
    const seen = new Set();
    const walk = (path) => {
      if (seen.has(path)) return;
      seen.add(path);
      for (const imported of modules.get(path) ?? []) walk(imported);
    };
    walk(start);
    return seen;
  };
  const browsers = join(folder, 'support', 'browsers.mjs');
  return [...modules.keys()].filter((path) => /\.test\.mjs$/.test(path) && dirname(path) === join(folder, 'test'))
    .map((path) => ({path, reaches: reached(path)})).filter(({reaches}) => !reaches.has(browsers));
}

// The tests of `tests` (nodeTests) that reach web/src/`file`, as paths under web/.
const testsOf = (tests, folder, file) =>
  tests.filter(({reaches}) => reaches.has(join(folder, 'src', file))).map(({path}) => relative(folder, path)).sort();

// A hash of every file under web/src, to tell that the work tree was not written.
function sourceHash() {
  const hash = createHash('sha256');
  const walk = (folder) => {
    for (const name of readdirSync(folder).sort()) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) walk(path);
      else hash.update(`${relative(web, path)}\0`).update(readFileSync(path)).update('\0');
    }
  };
  walk(join(web, 'src'));
  return hash.digest('hex');
}

const running = new Set(); // the test runs started, by their process
let scratch = null;

function cleanUp() {
  for (const child of running) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // Ended already.
    }
  }
  running.clear();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
  scratch = null;
}

// A copy of web/ (its packages and the builds linked, not copied) in which faults are planted.
function makeCopy(at) {
  const copy = join(at, 'web');
  mkdirSync(copy, {recursive: true});
  for (const name of readdirSync(web)) {
    if (name === 'node_modules') symlinkSync(join(web, name), join(copy, name));
    else cpSync(join(web, name), join(copy, name), {recursive: true});
  }
  for (const build of ['build', 'build-web']) {
    if (existsSync(join(repository, build))) symlinkSync(join(repository, build), join(at, build));
  }
  return copy;
}

// Runs `tests` (paths under web/) in the copy `copy`, in a process group of its own; resolves
// with whether they passed, the names of the tests that failed, and how long it took.
function runTests(copy, tests, timeout) {
  return new Promise((resolveRun) => {
    const started = performance.now();
    // A run of its own, even when this tool runs under node --test.
    const env = {...process.env};
    delete env.NODE_TEST_CONTEXT;
    const child = spawn(process.execPath, ['--test', '--test-reporter=tap', ...tests],
      {cwd: copy, detached: true, stdio: ['ignore', 'pipe', 'pipe'], env});
    running.add(child);
    let output = '';
    child.stdout.on('data', (data) => { output += data; });
    child.stderr.on('data', (data) => { output += data; });
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        // Ended already.
      }
    }, timeout);
    child.on('close', (status) => {
      clearTimeout(timer);
      running.delete(child);
      const failed = [...output.matchAll(/^\s*not ok \d+ - (.*)$/gm)].map((match) => match[1])
        .filter((name) => !/\.test\.mjs$/.test(name));
      const seconds = (performance.now() - started) / 1000;
      resolveRun({passed: status === 0 && !timedOut, timedOut, failed, output, seconds});
    });
  });
}

function parseArguments(argv) {
  const options = {named: false, file: null, jobs: Math.max(1, Math.min(12, Math.floor(availableParallelism() / 2))),
    list: false, verbose: false};
  for (let at = 0; at < argv.length; at += 1) {
    const argument = argv[at];
    if (argument === '--named') options.named = true;
    else if (argument === '--list') options.list = true;
    else if (argument === '--verbose') options.verbose = true;
    else if (argument === '--file') options.file = argv[++at];
    else if (argument === '--jobs') options.jobs = Math.max(1, Number(argv[++at]) || 1);
    else throw new Error(`unknown argument ${argument} (see the head of web/tools/plant_faults.mjs)`);
  }
  return options;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const chosen = faults.filter((fault) => (!options.named || fault.named) &&
    (!options.file || fault.file.includes(options.file)));
  if (options.list) {
    for (const [at, fault] of faults.entries()) {
      if (!chosen.includes(fault)) continue;
      const mark = ['named', 'equivalent', 'unseen'].filter((key) => fault[key]).map((key) => ` [${key}]`).join('');
      console.log(`${at + 1}. ${shownFile(fault.file)}${mark}: ${fault.fault}`);
    }
    return 0;
  }
  const started = performance.now();
  const before = sourceHash();
  const tests = nodeTests(web);
  const originals = new Map();
  let status = 0;

  // Faults whose text is not (or not once) in their file: the file changed under them.
  const stale = [];
  const runnable = [];
  for (const fault of chosen) {
    if (!originals.has(fault.file)) originals.set(fault.file, readFileSync(join(web, 'src', fault.file), 'utf8'));
    const found = occurrences(originals.get(fault.file), fault.find);
    if (found !== 1) stale.push({fault, found});
    else runnable.push({fault, tests: testsOf(tests, web, fault.file)});
  }
  for (const {fault, found} of stale) {
    console.log(`STALE ${shownFile(fault.file)}: its text is there ${found} times, not once: ${fault.fault}`);
    status = 1;
  }

  scratch = mkdtempSync(join(tmpdir(), 'plant-faults-'));
  const jobs = Math.min(options.jobs, Math.max(1, runnable.length));
  const copies = Array.from({length: jobs}, (_, job) => makeCopy(join(scratch, `job-${job}`)));

  // The tests must pass with no fault planted, each set once; how long each took sets its time limit.
  const sets = [...new Set(runnable.map(({tests: set}) => set.join(' ')))].filter((set) => set !== '');
  const limits = new Map();
  let next = 0;
  await Promise.all(copies.map(async (copy) => {
    while (next < sets.length) {
      const set = sets[next++];
      const run = await runTests(copy, set.split(' '), 10 * 60 * 1000);
      if (!run.passed) throw new Error(`the tests fail with no fault planted: ${set}\n${run.output}`);
      limits.set(set, Math.max(30_000, 5 * 1000 * run.seconds));
    }
  }));

  // Each fault in a copy of its own, its file given back after it.
  const results = new Array(runnable.length);
  next = 0;
  await Promise.all(copies.map(async (copy) => {
    while (next < runnable.length) {
      const at = next++;
      const {fault, tests: set} = runnable[at];
      const path = join(copy, 'src', fault.file);
      const original = originals.get(fault.file);
      if (set.length === 0) {
        results[at] = {fault, tests: set, run: {passed: true, failed: [], seconds: 0}};
        continue;
      }
      try {
        writeFileSync(path, original.replace(fault.find, () => fault.replace));
        results[at] = {fault, tests: set, run: await runTests(copy, set, limits.get(set.join(' ')))};
      } finally {
        writeFileSync(path, original);
      }
      if (readFileSync(path, 'utf8') !== original) throw new Error(`${path} was not given back`);
    }
  }));

  const survived = [];
  const markedKilled = [];
  for (const [at, {fault, tests: set, run}] of results.entries()) {
    const marked = fault.equivalent ? 'equivalent' : fault.unseen ? 'unseen' : null;
    const mark = run.passed ? (marked ?? 'SURVIVED') : run.timedOut ? 'killed (timed out)' : 'killed';
    const number = faults.indexOf(fault) + 1;
    const named = fault.named ? ' [named]' : '';
    console.log(`${String(number).padStart(3)}. ${mark}: ${shownFile(fault.file)}${named}: ${fault.fault}`);
    if (set.length === 0) console.log('       no node test reaches this file');
    if (marked) console.log(`       ${marked}: ${fault[marked]}`);
    if (!run.passed && (options.verbose || marked)) {
      console.log(`       failed: ${run.failed.slice(0, 3).join('; ') || '(see the output)'}`);
    }
    if (run.passed && !marked) survived.push(fault);
    if (!run.passed && marked) markedKilled.push(fault);
    if (at === results.length - 1) console.log('');
  }
  const equivalents = results.filter(({fault}) => fault.equivalent).length;
  const unseen = results.filter(({fault}) => fault.unseen).length;
  const killed = results.length - equivalents - unseen - survived.length;
  console.log(`${results.length} faults planted (${equivalents} listed as equivalent, ${unseen} as unseen), ` +
    `${stale.length} stale: ${survived.length} survived, ${killed} killed` +
    (markedKilled.length > 0 ? `; ${markedKilled.length} marked equivalent or unseen failed a test: look at why` : ''));
  if (survived.length > 0) status = 1;

  cleanUp();
  if (sourceHash() !== before) {
    console.log('web/src changed while the faults ran: look at `git status`');
    status = 1;
  }
  console.log(`in ${((performance.now() - started) / 1000).toFixed(1)} s with ${jobs} jobs`);
  return status;
}

for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    cleanUp();
    process.exit(130);
  });
}
process.on('exit', cleanUp);

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().then((status) => {
    process.exitCode = status;
  }, (error) => {
    cleanUp();
    console.error(error);
    process.exitCode = 2;
  });
}
