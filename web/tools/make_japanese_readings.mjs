// Writes src/data/japanese_readings.js, the table that reads a Japanese title's start for the
// songbook, from the IPA dictionary's word list as Debian's mecab-ipadic package installs it
// (/usr/share/mecab/dic/ipadic/*.csv, EUC-JP) and the Japanese readings and kanji lists of
// Unicode's Unihan database (Debian's unicode-data):
//
//   node tools/make_japanese_readings.mjs > src/data/japanese_readings.js
//
// (IPADIC names another folder than /usr/share/mecab/dic/ipadic, UNICODE_DATA another than
// /usr/share/unicode.)
//
// The table holds only what reading a title's start needs: each kanji's reading where it
// stands (at the head of a compound, before okurigana, after another kanji, alone), learnt
// from how the dictionary's words read, and the words whose reading those characters do not
// already give, the most common first, each cut to the kana that order a songbook. Its test
// makes it again from the same files and compares, so that it cannot drift from the data or be
// edited by hand.
import {spawnSync} from 'node:child_process';
import {existsSync, readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {deflateSync} from 'fflate';
import {afterKanji, alone, beforeOkurigana, headOfCompound, kanaRow, readingLength, titleReader}
  from '../src/text/kana_reading.js';
import {missingUnicodeData, unicodeDataFile} from '../support/unicode_data.mjs';

export const ipadicFolder = process.env.IPADIC || '/usr/share/mecab/dic/ipadic';
export const missingIpadic = () => `${ipadicFolder} is missing (apt-get install mecab-ipadic)`;

// How many words of each kind the table keeps: those whose row the characters' readings get
// wrong, those whose first three kana, those whose later kana; of the words that are not names
// and of the names. And how many of the dictionary's words a kanji outside Japan's lists must
// write to have readings of its own. How much a word's starting many lemmas weighs against its
// rarity when the most used are chosen.
export const tableBudget = {common: [7000, 2000, 0], proper: [1000, 300, 0], characterWords: 3, useWeight: 1000};
// How much costlier than another word a name is taken to be.
const nameCost = 1500;

const isKanji = (code) => (code >= 0x3400 && code <= 0x4dbf) || (code >= 0x4e00 && code <= 0x9fff) ||
  (code >= 0xf900 && code <= 0xfaff) || code === 0x3005 || (code >= 0x20000 && code <= 0x3ffff);
const isKana = (code) => (code >= 0x3041 && code <= 0x3096) || (code >= 0x30a1 && code <= 0x30fa) || code === 0x30fc;
const hiragana = (text) => text.replace(/[\u30a1-\u30f6]/g, (kana) => String.fromCharCode(kana.charCodeAt(0) - 0x60));

// The dictionary's files as [name, text], in name order.
export function ipadicFiles(folder = ipadicFolder) {
  if (!existsSync(folder)) return null;
  const decoder = new TextDecoder('euc-jp');
  return readdirSync(folder).filter((name) => name.endsWith('.csv')).sort()
    .map((name) => [name, decoder.decode(readFileSync(join(folder, name)))]);
}

// The words that start with a kanji and are written in kanji and kana only, each {surface,
// cost, proper, suffix, lemma, reading} with the reading in hiragana. A line of the
// dictionary: surface, left and right context ids, cost, four parts of speech, conjugation
// type and form, lemma, reading, pronunciation.
function dictionaryWords(files) {
  const words = [];
  for (const [, text] of files) {
    for (const line of text.split('\n')) {
      const fields = line.split(',');
      if (fields.length < 13) continue;
      const [surface, , , cost, partOfSpeech, detail] = fields;
      const reading = fields[11];
      const codes = Array.from(surface, (character) => character.codePointAt(0));
      if (codes.length === 0 || !isKanji(codes[0]) || !codes.every((code) => isKanji(code) || isKana(code))) continue;
      if (!/^[\u30a1-\u30fa\u30fc]+$/u.test(reading)) continue;
      words.push({surface, cost: Number(cost), context: fields[1], partOfSpeech, proper: detail === '固有名詞',
        suffix: detail === '接尾', lemma: fields[10], reading: hiragana(reading)});
    }
  }
  // A word's cost against the cost most words of its context class have, which is what the
  // dictionary gives a word its corpus never met: the further below, the more often it was met.
  const costs = new Map();
  for (const {context, cost} of words) {
    if (!costs.has(context)) costs.set(context, new Map());
    costs.get(context).set(cost, (costs.get(context).get(cost) ?? 0) + 1);
  }
  const usual = new Map([...costs].map(([context, counts]) => [context, mostVoted(counts)]));
  for (const word of words) word.rarity = word.cost - usual.get(word.context);
  return words;
}

// Unihan's romanized readings (kJapaneseOn SEN, kJapaneseKun KUNI) in hiragana.
const syllables = new Map();
{
  const vowels = ['a', 'i', 'u', 'e', 'o'];
  const rows = [['', 'あいうえお'], ['k', 'かきくけこ'], ['s', 'さしすせそ'], ['t', 'たちつてと'], ['n', 'なにぬねの'],
    ['h', 'はひふへほ'], ['m', 'まみむめも'], ['y', 'や ゆ よ'], ['r', 'らりるれろ'], ['w', 'わゐ ゑを'], ['g', 'がぎぐげご'],
    ['z', 'ざじずぜぞ'], ['d', 'だぢづでど'], ['b', 'ばびぶべぼ'], ['p', 'ぱぴぷぺぽ']];
  for (const [consonant, kana] of rows) {
    vowels.forEach((vowel, at) => kana[at] !== ' ' && syllables.set(consonant + vowel, kana[at]));
  }
  const irregular = [['shi', 'し'], ['chi', 'ち'], ['tsu', 'つ'], ['fu', 'ふ'], ['ji', 'じ']];
  for (const [romanized, kana] of irregular) syllables.set(romanized, kana);
  const palatal = [['ky', 'き'], ['gy', 'ぎ'], ['sh', 'し'], ['sy', 'し'], ['j', 'じ'], ['jy', 'じ'], ['zy', 'じ'], ['ch', 'ち'],
    ['chy', 'ち'], ['ty', 'ち'], ['dy', 'ぢ'], ['ny', 'に'], ['hy', 'ひ'], ['by', 'び'], ['py', 'ぴ'], ['my', 'み'], ['ry', 'り']];
  for (const [consonant, kana] of palatal) {
    for (const [vowel, small] of [['a', 'ゃ'], ['u', 'ゅ'], ['o', 'ょ']]) syllables.set(consonant + vowel, kana + small);
  }
}
export function romanizedKana(romanized) {
  const text = romanized.toLowerCase();
  let kana = '';
  for (let at = 0; at < text.length;) {
    let size = 4;
    for (; size >= 1; size -= 1) if (syllables.has(text.slice(at, at + size))) break;
    if (size >= 1) {
      kana += syllables.get(text.slice(at, at + size));
      at += size;
    } else if (text[at] === 'n' && (at + 1 === text.length || !'aiueoy'.includes(text[at + 1]))) {
      kana += 'ん';
      at += 1;
    } else if (/[bcdfghjkmprstwz]/.test(text[at]) && (text[at + 1] === text[at] || text.startsWith('tch', at))) {
      kana += 'っ';
      at += 1;
    } else return null;
  }
  return kana;
}

// Unihan's Japanese readings, {on, kun} (each a Map of a character to its readings), and the
// kanji that Japan lists for daily use and for names (kJoyoKanji, kJinmeiyoKanji).
function unihanJapanese(readingsText, mappingsText) {
  const on = new Map();
  const kun = new Map();
  for (const line of readingsText.split('\n')) {
    const [point, field, value] = line.split('\t');
    if (!point.startsWith('U+') || (field !== 'kJapaneseOn' && field !== 'kJapaneseKun')) continue;
    const readings = value.split(' ').map(romanizedKana).filter((reading) => reading);
    (field === 'kJapaneseOn' ? on : kun).set(String.fromCodePoint(parseInt(point.slice(2), 16)), readings);
  }
  // A kanji listed for names in its old form gives the form of today (國 2010:U+56FD).
  const listed = new Set();
  const oldForms = new Map();
  for (const line of mappingsText.split('\n')) {
    const [point, field, value] = line.split('\t');
    if (!point.startsWith('U+') || (field !== 'kJoyoKanji' && field !== 'kJinmeiyoKanji')) continue;
    const character = String.fromCodePoint(parseInt(point.slice(2), 16));
    const today = /:U\+([0-9A-F]+)$/.exec(value);
    if (today) oldForms.set(character, String.fromCodePoint(parseInt(today[1], 16)));
    else listed.add(character);
  }
  return {on, kun, listed, oldForms};
}

// A reading as it may sound after another part of a word: voiced (川 as がわ in 神田川, 本 as
// ぼん or ぽん) and, before another kanji, its last kana doubled (学 as がっ in 学校).
const voicings = new Map();
{
  const pairs = 'かがきぎくぐけげこごさざしじすずせぜそぞただちぢつづてでとどはばひびふぶへべほぼ';
  for (let at = 0; at < pairs.length; at += 2) voicings.set(pairs[at], [pairs[at + 1]]);
  for (const [plain, half] of ['はぱ', 'ひぴ', 'ふぷ', 'へぺ', 'ほぽ']) voicings.get(plain).push(half);
}
function soundings(reading, first) {
  const forms = [reading];
  if (!first) for (const voiced of voicings.get(reading[0]) ?? []) forms.push(voiced + reading.slice(1));
  if (reading.length > 1 && 'つちくき'.includes(reading.at(-1))) {
    for (const form of [...forms]) forms.push(`${form.slice(0, -1)}っ`);
  }
  return forms;
}

// Each character's reading in `word`, from the readings a character may have (`known`), or
// null. One kanji may take a reading `known` lacks, when the others account for the rest.
function alignedReadings(characters, reading, known) {
  const parts = new Array(characters.length);
  let unknownAt = -1;
  const fit = (index, at) => {
    if (index === characters.length) return at === reading.length;
    const character = characters[index];
    if (!isKanji(character.codePointAt(0))) {
      if (reading[at] !== hiragana(character)) return false;
      parts[index] = reading[at];
      return fit(index + 1, at + 1);
    }
    // Each reading the kanji may have, as it sounds here; kept as its plain form, which reads
    // it wherever no word does (川 as かわ, 学 as がく).
    const options = [];
    for (const base of known.get(character) ?? []) {
      for (const form of soundings(base, index === 0)) if (reading.startsWith(form, at)) options.push([form, base]);
    }
    options.sort(([a, plainA], [b, plainB]) => b.length - a.length || (a < b ? -1 : a > b ? 1 : plainA < plainB ? -1 : 1));
    for (const [form, base] of options) {
      parts[index] = base;
      if (fit(index + 1, at + form.length)) return true;
    }
    if (unknownAt >= 0) return false;
    unknownAt = index;
    for (let size = 1; size <= Math.min(4, reading.length - at); size += 1) {
      parts[index] = reading.slice(at, at + size);
      if (fit(index + 1, at + size)) return true;
    }
    unknownAt = -1;
    return false;
  };
  return fit(0, 0) ? parts : null;
}

// The reading of `votes` (a Map of reading to count) that most words give; the first in code
// order among equals, so that the same files give the same table.
function mostVoted(votes) {
  let best = null;
  for (const [reading, count] of votes) {
    if (best === null || count > votes.get(best) || (count === votes.get(best) && reading < best)) best = reading;
  }
  return best;
}

// The table from the dictionary's files and Unihan's: {words: Map of a key of two or more
// characters to its reading, stops: Set of keys whose reading is cut, characters: Map of a
// kanji to its four readings by place}.
export function japaneseReadingTable(files, unihanReadings, unihanMappings, budget = tableBudget) {
  const unihan = unihanJapanese(unihanReadings, unihanMappings);
  const entries = dictionaryWords(files);

  // Each written form's reading: that of its commonest entry, suffixes aside.
  const weighed = (entry) => entry.cost + (entry.proper ? nameCost : 0);
  const cheapest = new Map();
  const known = new Map();
  const learn = (character, reading) => {
    if (!known.has(character)) known.set(character, new Set());
    known.get(character).add(reading);
  };
  for (const entry of entries) {
    if ([...entry.surface].length === 1) learn(entry.surface, entry.reading);
    if (entry.suffix) continue;
    // A word read as a name only when the name is far commoner: 一人 is ひとり, though a given
    // name カズト is the cheaper entry, but 神田 is かんだ.
    const held = cheapest.get(entry.surface);
    if (held === undefined || weighed(entry) < weighed(held)) cheapest.set(entry.surface, entry);
  }
  for (const [character, readings] of unihan.on) for (const reading of readings) learn(character, reading);
  // A kun reading in Unihan runs on into its okurigana (AKIRAKA): any start of it may be the
  // part the kanji writes.
  for (const [character, readings] of unihan.kun) {
    for (const reading of readings) {
      for (let size = 1; size <= reading.length; size += 1) learn(character, reading.slice(0, size));
    }
  }

  // How each kanji reads in each place, counted once a lemma: 会 before okurigana reads あ in
  // 会う, 会わせる and the rest of their forms.
  const votes = new Map();
  const counted = new Set();
  for (const [surface, entry] of cheapest) {
    const characters = [...surface];
    if (characters.length < 2 || entry.proper) continue;
    const parts = alignedReadings(characters, entry.reading, known);
    if (parts === null) continue;
    characters.forEach((character, index) => {
      if (!isKanji(character.codePointAt(0)) || character === '々') return;
      const before = index > 0 && isKanji(characters[index - 1].codePointAt(0));
      const next = characters[index + 1];
      let place = alone;
      if (before) place = afterKanji;
      else if (next !== undefined && isKanji(next.codePointAt(0))) place = headOfCompound;
      else if (next !== undefined) place = beforeOkurigana;
      if (place === alone) return;
      const vote = `${character}\t${place}\t${parts[index]}\t${entry.lemma}`;
      if (counted.has(vote)) return;
      counted.add(vote);
      if (!votes.has(character)) votes.set(character, [new Map(), new Map(), new Map()]);
      const byReading = votes.get(character)[place];
      byReading.set(parts[index], (byReading.get(parts[index]) ?? 0) + 1);
    });
  }

  const single = (character) => {
    const entry = cheapest.get(character);
    return entry && /^(名詞|副詞|連体詞|接頭詞|感動詞|接続詞)$/.test(entry.partOfSpeech) ? entry.reading : null;
  };
  const readingsOf = (character) => {
    const byPlace = votes.get(character)?.map(mostVoted) ?? [null, null, null];
    const own = single(character) ?? byPlace[headOfCompound] ?? byPlace[beforeOkurigana] ?? byPlace[afterKanji] ??
      unihan.on.get(character)?.[0] ?? unihan.kun.get(character)?.[0] ?? cheapest.get(character)?.reading;
    if (!own) return null;
    const readings = [own, own, own, own];
    for (const place of [headOfCompound, beforeOkurigana, afterKanji]) if (byPlace[place]) readings[place] = byPlace[place];
    return readings.map((reading) => reading.slice(0, readingLength));
  };
  // How many of the dictionary's lemmas start with each word, read as it reads: a word that
  // starts many (一人 in 一人旅, 一人前, 一人暮らし) starts many titles too. A name counts the
  // names too (津軽 in 津軽海峡, 津軽半島), another word only the words that are not names.
  const surfaces = [...cheapest.keys()].sort();
  const words = [];
  for (let at = 0; at < surfaces.length; at += 1) {
    const word = surfaces[at];
    const entry = cheapest.get(word);
    if ([...word].length < 2) continue;
    const lemmas = new Set();
    for (let next = at; next < surfaces.length && surfaces[next].startsWith(word); next += 1) {
      const longer = cheapest.get(surfaces[next]);
      if (longer.reading.startsWith(entry.reading) && (entry.proper || !longer.proper)) lemmas.add(longer.lemma);
    }
    words.push({...entry, uses: lemmas.size});
  }

  // The kanji of the table: those Japan lists for daily use and for names, and any other that
  // writes enough of the dictionary's words (嘘, 噂, 呟).
  const wordsWritten = new Map();
  for (const {surface, proper, lemma} of words) {
    if (proper) continue;
    for (const character of new Set(surface)) {
      if (!isKanji(character.codePointAt(0))) continue;
      if (!wordsWritten.has(character)) wordsWritten.set(character, new Set());
      wordsWritten.get(character).add(lemma);
    }
  }
  const wanted = new Set(unihan.listed);
  for (const [character, lemmas] of wordsWritten) if (lemmas.size >= budget.characterWords) wanted.add(character);
  for (const old of unihan.oldForms.keys()) wanted.delete(old);
  const characters = new Map();
  for (const character of [...wanted].sort()) {
    const readings = readingsOf(character);
    if (readings) characters.set(character, readings);
  }

  // The words, shortest first: each one that the table so far reads otherwise, judged against
  // the shorter words, which are all a word's reading can be made of. First every such word,
  // by how far off it is read (its row, its first three kana, the rest); then only the most
  // used of each, and again, as a word left out may leave a longer one read otherwise.
  const pruned = (candidates) => {
    const table = {words: new Map(), stops: new Set(), longest: new Map(), characters, oldForms: unihan.oldForms};
    const bySize = new Map();
    for (const entry of candidates) {
      const size = entry.surface.length;
      if (!bySize.has(size)) bySize.set(size, []);
      bySize.get(size).push(entry);
    }
    const kinds = [[], [], []];
    for (const size of [...bySize.keys()].sort((a, b) => a - b)) {
      const read = titleReader(table, readingLength);
      const kept = [];
      for (const entry of bySize.get(size)) {
        const wantedReading = entry.reading.slice(0, readingLength);
        const given = read(entry.surface);
        if (given === wantedReading) continue;
        const kind = kanaRow(given) !== kanaRow(wantedReading) ? 0 : given.slice(0, 3) !== wantedReading.slice(0, 3) ? 1 : 2;
        kinds[kind].push(entry);
        kept.push(entry);
      }
      for (const entry of kept) {
        table.words.set(entry.surface, entry.reading.slice(0, readingLength));
        if (entry.reading.length > readingLength) table.stops.add(entry.surface);
        const first = entry.surface.codePointAt(0);
        if ((table.longest.get(first) ?? 0) < entry.surface.length) table.longest.set(first, entry.surface.length);
      }
    }
    return {table, kinds};
  };
  // Most used first: the least rare, and the one that starts the most lemmas.
  const score = (entry) => entry.rarity - budget.useWeight * Math.log2(entry.uses);
  const byUse = (a, b) => score(a) - score(b) || b.uses - a.uses || (a.surface < b.surface ? -1 : 1);
  const chosen = pruned(words).kinds.flatMap((entries, kind) => [false, true].flatMap((proper) =>
    entries.filter((entry) => entry.proper === proper).sort(byUse).slice(0, budget[proper ? 'proper' : 'common'][kind])));
  return pruned(chosen).table;
}


// A reading in the table's kana, one ASCII character a kana (see kana_reading.js).
const kanaCodes = new Map();
for (let code = 0x23, kana = 0x3041; code <= 0x7a; code += 1) {
  if (code !== 0x27 && code !== 0x5c) kanaCodes.set(String.fromCharCode(kana++), String.fromCharCode(code));
}
kanaCodes.set('ー', '~');
const encodedKana = (reading) => Array.from(reading, (kana) => kanaCodes.get(kana)).join('');
// A place's mark before the reading that differs there from the kanji's own.
const placeMarks = ['{', '|', '}'];

// The table's text: four lines, each kanji with its own reading then a mark and a reading for
// each place that reads it otherwise (安 as 安 あん, やす before okurigana); the old forms of
// kanji, each followed by the form of today; the words in code order, each as the number of
// characters it shares with the one before (at most 9) and the rest; their readings in the same
// order, each ended by a blank, or by '!' when the reading is cut.
export function japaneseReadingsText(table) {
  const characterText = [...table.characters].map(([character, readings]) => {
    let text = character + encodedKana(readings[alone]);
    for (const place of [headOfCompound, beforeOkurigana, afterKanji]) {
      if (readings[place] !== readings[alone]) text += placeMarks[place] + encodedKana(readings[place]);
    }
    return text;
  }).join('');
  const keys = [...table.words.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  let previous = '';
  let keyText = '';
  let readingText = '';
  for (const key of keys) {
    let shared = 0;
    while (shared < 9 && shared < key.length - 1 && key[shared] === previous[shared]) shared += 1;
    keyText += shared + key.slice(shared);
    readingText += encodedKana(table.words.get(key)) + (table.stops.has(key) ? '!' : ' ');
    previous = key;
  }
  const oldFormText = [...table.oldForms].sort(([a], [b]) => (a < b ? -1 : 1)).map(([old, today]) => old + today).join('');
  return [characterText, oldFormText, keyText, readingText].join('\n');
}

// The module's text from the table, the package's version and the Unicode version: the table's
// text (japaneseReadingsText) compressed with deflate at its best, in base64, in lines of at
// most `width` characters. The page inflates it when a songbook is first made.
export function japaneseReadingsModule(table, {ipadicVersion, unicodeVersion}) {
  const width = 100;
  const text = japaneseReadingsText(table);
  const bytes = new TextEncoder().encode(text);
  const packed = Buffer.from(deflateSync(bytes, {level: 9, mem: 12})).toString('base64');
  const lines = packed.match(new RegExp(`.{1,${width}}`, 'g')).map((part) => `  '${part}'`).join(' +\n');
  return `// Generated by web/tools/make_japanese_readings.mjs from Debian's mecab-ipadic ${ipadicVersion}
// (the IPA dictionary's word lists) and Unicode ${unicodeVersion}'s Unihan database
// (kJapaneseOn, kJapaneseKun, kJoyoKanji, kJinmeiyoKanji): do not edit. Their notices are in
// web/notices/ (ipadic.txt, unicode.txt), which make_page.mjs writes into the page.
//
// ${table.characters.size} kanji and their readings by place, ${table.oldForms.size} old forms of kanji and ${table.words.size} words and
// their readings: ${bytes.length} bytes of text (make_japanese_readings.mjs's japaneseReadingsText),
// deflated to ${Math.ceil(packed.length * 3 / 4)} and written in base64.
export const packedReadings =
${lines};
`;
}
// The version of the Debian package that installed `name`, or 'unknown'.
function packageVersion(name) {
  const found = spawnSync('dpkg-query', ['--showformat=${Version}', '--show', name], {encoding: 'utf8'});
  return found.status === 0 && found.stdout ? found.stdout : 'unknown';
}

// {text, table}: the module's text and its table from the files installed, or {missing} with
// the reason when one is missing.
export function installedJapaneseReadingsModule() {
  const files = ipadicFiles();
  if (files === null) return {missing: missingIpadic()};
  const texts = [];
  for (const file of ['Unihan_Readings.txt', 'Unihan_OtherMappings.txt']) {
    const text = unicodeDataFile(file);
    if (text === null) return {missing: missingUnicodeData(file)};
    texts.push(text);
  }
  const unicodeVersion = /^# Unicode version: (.*)$/m.exec(texts[0])?.[1] ?? 'unknown';
  const table = japaneseReadingTable(files, ...texts);
  return {text: japaneseReadingsModule(table, {ipadicVersion: packageVersion('mecab-ipadic'), unicodeVersion}), table};
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const {text, missing} = installedJapaneseReadingsModule();
  if (missing) throw new Error(missing);
  process.stdout.write(text);
}
