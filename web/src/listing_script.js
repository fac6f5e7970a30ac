// The script a letter's titles are written in, as the songbook orders and heads them: told by
// the encoding they are read in, or for titles read as UTF-8 (or Windows-1252, which writes
// several languages of Latin letters) by the characters that the letter's titles hold.

// Each legacy encoding of East Asia writes one script's titles.
const scriptOfEncoding = {'shift_jis': 'ja', 'euc-jp': 'ja', 'big5': 'zh-Hant', 'gb18030': 'zh-Hans', 'euc-kr': 'ko'};
// What a title shows, by the strongest sign it holds: kana make it Japanese whatever Han it
// holds (ＬＯＶＥマシーン, 君の名は).
const titleKinds = [
  ['kana', /[\p{Script=Hiragana}\p{Script=Katakana}]/u],
  ['hangul', /\p{Script=Hangul}/u],
  ['han', /\p{Script=Han}/u],
  // Letters that Vietnamese writes and other languages of Latin letters do not.
  ['vi', /[ĂăĐđƠơƯư\u1ea0-\u1ef9]/u],
  ['latin', /\p{Script=Latin}/u],
];
// The titles looked at, at most, spread over the letter.
const sampleTitles = 2048;

// One of 'ja', 'zh' (Chinese in a form that the encoding does not tell), 'zh-Hant', 'zh-Hans',
// 'ko', 'vi', 'latin', or null when no title tells (no songs, or digits and signs only). A
// letter's titles in its own script stand beside others (English titles in a Japanese letter),
// so a script counts once a tenth of the titles of its kind show it: kana among the Han and
// kana titles, Vietnamese letters among the Latin ones.
export function titleScript(encoding, titles) {
  if (encoding in scriptOfEncoding) return scriptOfEncoding[encoding];
  const counts = {kana: 0, hangul: 0, han: 0, vi: 0, latin: 0};
  const step = Math.max(1, Math.floor(titles.length / sampleTitles));
  for (let at = 0; at < titles.length; at += step) {
    const title = titles[at].normalize('NFC');
    const kind = titleKinds.find(([, characters]) => characters.test(title));
    if (kind) counts[kind[0]] += 1;
  }
  const tells = (some, all) => some > 0 && some * 10 >= all;
  const eastAsian = counts.kana + counts.hangul + counts.han;
  if (eastAsian > 0 && eastAsian * 10 >= counts.vi + counts.latin) {
    if (tells(counts.kana, counts.kana + counts.han)) return 'ja';
    return counts.hangul > counts.han ? 'ko' : 'zh';
  }
  if (tells(counts.vi, counts.vi + counts.latin)) return 'vi';
  return counts.latin > 0 ? 'latin' : null;
}
