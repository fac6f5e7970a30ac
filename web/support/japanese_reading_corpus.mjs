// Japanese names and words with their readings, which nobody here wrote and which the reading
// table is not made from: for measuring how often the songbook files a kanji-led title under
// the row of its reading. Read offline from Debian's packages:
//   skkdic        SKK's dictionaries of an input method: SKK-JISYO.L holds no names; from
//   skkdic-extra  SKK-JISYO.jinmei (people's names), .geo (places), .station (railway
//                 stations), .propernoun (works, companies, institutions, events)
//   edict         EDRDG's Japanese-English dictionary, its words marked common (P) and all
// SKK writes an entry as `reading /word/word;note/`, EDICT as `word;word [reading;reading] /...`,
// both in EUC-JP.
import {existsSync, readFileSync} from 'node:fs';

const skkFolder = '/usr/share/skk';
const edictPath = '/usr/share/edict/edict';

const isKanji = (code) => (code >= 0x3400 && code <= 0x9fff) || (code >= 0xf900 && code <= 0xfaff) ||
  (code >= 0x20000 && code <= 0x3ffff);
const plainReading = /^[\u3041-\u3096\u30fc]+$/u;
const eucJp = (path) => new TextDecoder('euc-jp').decode(readFileSync(path));

// [word, reading] of each kanji-led word of an SKK dictionary; entries whose reading ends with
// okurigana's letter (おくr /送/), and words that are Lisp, are left out.
function skkPairs(path) {
  const pairs = [];
  for (const line of eucJp(path).split('\n')) {
    if (line.startsWith(';')) continue;
    const at = line.indexOf(' /');
    const reading = line.slice(0, at);
    if (at < 0 || !plainReading.test(reading)) continue;
    for (const candidate of line.slice(at + 2).split('/')) {
      const word = candidate.split(';')[0];
      if (word && !word.includes('(') && isKanji(word.codePointAt(0))) pairs.push([word, reading]);
    }
  }
  return pairs;
}

// [word, reading] of each kanji-led spelling of an EDICT entry, with its first reading.
function edictPairs(commonOnly) {
  const pairs = [];
  for (const line of eucJp(edictPath).split('\n')) {
    const entry = /^(\S+) \[([^\]]+)\] \/(.*)$/u.exec(line);
    if (!entry || (commonOnly && !entry[3].includes('(P)'))) continue;
    const reading = entry[2].split(';').map((part) => part.replace(/\(.*\)/u, '')).find((part) => plainReading.test(part));
    if (!reading) continue;
    for (const spelling of entry[1].split(';')) {
      const word = spelling.replace(/\(.*\)/u, '');
      if (word && isKanji(word.codePointAt(0))) pairs.push([word, reading]);
    }
  }
  return pairs;
}

// The corpora installed, each {name, source, pairs}; the missing ones in `missing`.
export function japaneseReadingCorpora() {
  const corpora = [];
  const missing = [];
  const skk = [['people', 'jinmei', 'skkdic-extra'], ['places', 'geo', 'skkdic-extra'], ['stations', 'station', 'skkdic-extra'],
    ['proper nouns', 'propernoun', 'skkdic-extra']];
  for (const [name, file, source] of skk) {
    const path = `${skkFolder}/SKK-JISYO.${file}`;
    if (existsSync(path)) corpora.push({name, source: `${source} SKK-JISYO.${file}`, pairs: skkPairs(path)});
    else missing.push(`${path} (apt-get install ${source})`);
  }
  if (existsSync(edictPath)) {
    corpora.push({name: 'common words', source: 'edict, marked (P)', pairs: edictPairs(true)});
    corpora.push({name: 'all words', source: 'edict', pairs: edictPairs(false)});
  } else missing.push(`${edictPath} (apt-get install edict)`);
  return {corpora, missing};
}
