// detectEncoding and decodeTitles: each letter's titles read in the encoding they were written
// in, judged on what the decoded text reads as.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {decodeTitles, detectEncoding, encodings, judgeEncoding, tellingBytes} from '../src/text/title_encodings.js';
import {readingScore, scoreBounds} from '../src/text/reading_score.js';
import {decoderFor} from '../src/text/vietnamese_encodings.js';
import {encode, languages, lay, makeLetter, randomFrom} from '../support/title_corpus.mjs';
import {accuracyRows, accuracyShortfalls, accuracyTable, measureAccuracy, pageLabels, writableTitles}
  from '../support/accuracy.mjs';
import {realTitles} from '../support/real_titles.mjs';
import {vietnameseTitles} from '../support/vietnamese_corpus.mjs';

// A letter's titles read as the page reads them with 'auto': in the encoding detected.
function readAuto(catalogue, songs) {
  const encoding = detectEncoding(catalogue, songs);
  return {encoding, titles: decodeTitles(catalogue, songs, encoding)};
}

const labels = encodings.map(({label}) => label);
// The page's own decoders: TextDecoder's, and its own for the Vietnamese encodings it has no
// decoder of.
const ownLabels = ['tcvn', 'viscii', 'vni'];

test('the encodings offered are those a decoder knows, by the names it gives them', () => {
  for (const {label, name} of encodings) {
    assert.equal(decoderFor(label).encoding, label);
    if (!ownLabels.includes(label)) assert.equal(new TextDecoder(label).encoding, label);
    assert.ok(name.length > 0);
  }
  assert.equal(new Set(labels).size, labels.length);
});

// Whether `encoding` reads every title of `letter` as it was written (an encoding that reads
// the same text, as any does for ASCII, is as right as the one that wrote it).
const readsRight = (letter, encoding) =>
  letter.bytes.every((bytes, song) => decoderFor(encoding).decode(bytes) === letter.titles[song].normalize('NFC'));

// The accuracy table: per language and encoding, letters of 10 titles and of 1500 titles; a
// cell is '·' when the encoding cannot write the language's titles. Every cell of an encoding
// the language is written in (the language's `encodings`, and UTF-8 for all) must be 100%.
test('auto reads every language in every encoding it is written in', () => {
  const sizes = [{titles: 10, letters: 100}, {titles: 1500, letters: 4}];
  const table = [`| language | titles | ${encodings.map(({name}) => name).join(' | ')} |`,
    `|---|---|${encodings.map(() => '---').join('|')}|`];
  const wrong = [];
  for (const [row, language] of languages.entries()) {
    for (const size of sizes) {
      const cells = [];
      for (const [column, encoding] of labels.entries()) {
        const random = randomFrom(1 + row * 1009 + column * 131 + size.titles);
        let right = 0;
        let made = 0;
        for (; made < size.letters; made += 1) {
          const letter = makeLetter(language, encoding, size.titles, random);
          if (!letter) break;
          const {catalogue, songs} = lay(letter.bytes);
          const detected = detectEncoding(catalogue, songs);
          if (readsRight(letter, detected)) right += 1;
          else if (encoding === 'utf-8' || language.encodings.includes(encoding)) {
            wrong.push(`${language.name} in ${encoding}, ${size.titles} titles: read as ${detected}`);
          }
        }
        const mark = language.encodings.includes(encoding) ? '**' : '';
        cells.push(made === 0 ? '·' : `${mark}${Math.round((100 * right) / made)}${mark}`);
      }
      table.push(`| ${language.name} | ${size.titles} | ${cells.join(' | ')} |`);
    }
  }
  console.log(`Titles read right by auto, % of letters:\n${table.join('\n')}`);
  assert.deepEqual(wrong, []);
});

// A catalogue whose letters are each in their own encoding: the listing of each letter is
// decoded on its own.
test('each letter is read in its own encoding', () => {
  const letters = [['月亮代表我的心', '甜蜜蜜', '小城故事', '愛拼才會贏'], ['夜空ノムコウ', 'さくら', '君と夏祭り'],
    ['사랑해', '밤편지', '벚꽃 엔딩'], ['Canción del mariachi', 'Bésame mucho'], ['Moon River']];
  const written = ['big5', 'shift_jis', 'euc-kr', 'windows-1252', 'euc-jp'];
  const bytes = letters.flatMap((titles, letter) => titles.map((title) => encode(title, written[letter])));
  const {catalogue, songs} = lay(bytes);
  let first = 0;
  for (const [letter, titles] of letters.entries()) {
    const end = first + titles.length;
    const letterSongs = {numbers: songs.numbers.subarray(first, end),
      titleOffsets: songs.titleOffsets.subarray(first, end), titleSizes: songs.titleSizes.subarray(first, end)};
    const decoded = readAuto(catalogue, letterSongs);
    assert.deepEqual(decoded.titles, titles, written[letter]);
    assert.equal(decoded.encoding, letter === 4 ? 'utf-8' : written[letter]); // ASCII reads as UTF-8
    first = end;
  }
});

test('a chosen encoding is used as it is, for every title', () => {
  const {catalogue, songs} = lay([encode('さくら', 'shift_jis'), encode('Bésame', 'windows-1252')]);
  assert.deepEqual(decodeTitles(catalogue, songs, 'utf-8'), ['\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd', 'B\ufffdsame']);
  assert.deepEqual(decodeTitles(catalogue, songs, 'shift_jis'), ['さくら', 'B駸ame']);
  assert.deepEqual(decodeTitles(catalogue, songs, 'windows-1252')[1], 'Bésame');
});

test('decoded titles keep every byte and show what would hide', () => {
  const title = (...parts) => Uint8Array.from(parts.flatMap((part) =>
    typeof part === 'string' ? [...new TextEncoder().encode(part)] : [part]));
  const {catalogue, songs} = lay([title(0xef, 0xbb, 0xbf, 'byte order mark'), title('tab\there', 0xc2, 0x85, 0),
    title('a', 0xe2, 0x80, 0xae, 'b'), title()]);
  assert.deepEqual(readAuto(catalogue, songs),
    {encoding: 'utf-8', titles: ['<U+FEFF>byte order mark', 'tab␉here<U+0085>␀', 'a<U+202E>b', '']});
  const none = {numbers: new Uint32Array(0), titleOffsets: new Uint32Array(0), titleSizes: new Uint32Array(0)};
  assert.deepEqual(readAuto(catalogue, none), {encoding: 'utf-8', titles: []});
});

test('a letter read by its titles past the bounded sample keeps its undecodable bytes visible when read as chosen', () => {
  // Thousands of Shift_JIS titles; one EUC-KR title among them does not change the reading.
  const bytes = Array.from({length: 3000}, (_, song) => encode(['夜空ノムコウ', 'さくら', '千本桜'][song % 3], 'shift_jis'));
  bytes[1500] = encode('사랑해', 'euc-kr');
  const {catalogue, songs} = lay(bytes);
  const {encoding, titles} = readAuto(catalogue, songs);
  assert.equal(encoding, 'shift_jis');
  assert.equal(titles[0], '夜空ノムコウ');
  assert.match(titles[1500], /\ufffd|[\uff61-\uff9f]/);
});

test('a few titles that tell the encoding, among many ASCII ones past the sample, are read right', () => {
  const bytes = Array.from({length: 30000}, (_, song) => encode(`Song ${song}`, 'utf-8'));
  for (const [song, title] of [[7, '夜空ノムコウ'], [20001, 'さくら']]) bytes[song] = encode(title, 'shift_jis');
  const {catalogue, songs} = lay(bytes);
  // The page detects and decodes in two steps: detection alone reads them right, wherever the
  // catalogue's bytes lie in their buffer.
  assert.equal(detectEncoding(catalogue, songs), 'shift_jis');
  for (const shift of [1, 2, 3]) {
    const buffer = new Uint8Array(catalogue.length + shift);
    buffer.set(catalogue, shift);
    assert.equal(detectEncoding(buffer.subarray(shift), songs), 'shift_jis', `shifted by ${shift}`);
  }
  const {encoding, titles} = readAuto(catalogue, songs);
  assert.equal(encoding, 'shift_jis');
  assert.deepEqual([titles[7], titles[20001], titles[8]], ['夜空ノムコウ', 'さくら', 'Song 8']);
  // A few titles that UTF-8 cannot read among many it reads (not ASCII) leave the reading UTF-8.
  const korean = Array.from({length: 3000}, (_, song) => encode(['사랑해', '밤편지', '벚꽃 엔딩'][song % 3], 'utf-8'));
  korean[2500] = encode('사랑해', 'euc-kr');
  const utf8Letter = lay(korean);
  assert.equal(detectEncoding(utf8Letter.catalogue, utf8Letter.songs), 'utf-8');
});

test('a title past the sample is seen wherever its one byte above 0x7F stands, and wherever it lies in the buffer', () => {
  // Windows-1252 titles with é first, second, last or in the middle, short and long, twice among
  // thousands of ASCII titles and not where the sample looks.
  const ascii = Array.from({length: 30000}, (_, song) => encode(`Song ${song}`, 'utf-8'));
  const missed = [];
  for (const length of [1, 2, 3, 5, 6, 9, 13]) {
    for (const at of new Set([0, 1, length >> 1, length - 1].filter((place) => place < length))) {
      const title = `${'x'.repeat(at)}é${'y'.repeat(length - at - 1)}`;
      const bytes = [...ascii];
      bytes[7] = encode(title, 'windows-1252');
      bytes[20001] = bytes[7];
      const {catalogue, songs} = lay(bytes);
      for (const shift of [0, 1, 2, 3]) {
        const buffer = new Uint8Array(catalogue.length + shift);
        buffer.set(catalogue, shift);
        const encoding = detectEncoding(buffer.subarray(shift), songs);
        if (encoding !== 'windows-1252') missed.push(`${title} shifted by ${shift}: ${encoding}`);
      }
    }
  }
  assert.deepEqual(missed, []);
});

test('the titles past the sample that UTF-8 cannot read are judged together', () => {
  // 桜坂 alone reads as well as Chinese; with 神田川 and 天城越え it is Japanese.
  const bytes = Array.from({length: 30000}, (_, song) => encode(`Song ${song}`, 'utf-8'));
  for (const [song, title] of [[7, '桜坂'], [20001, '神田川'], [25003, '天城越え']]) bytes[song] = encode(title, 'euc-jp');
  const {catalogue, songs} = lay(bytes);
  assert.equal(detectEncoding(catalogue, songs), 'euc-jp');
});

test('a letter of a few titles is read title by title, each on a line of its own', () => {
  const cases = [[['浮誇', '甜蜜蜜'], 'big5'], [['甜蜜蜜', '山丘 / 童年'], 'gb18030']];
  for (const [titles, encoding] of cases) {
    const {catalogue, songs} = lay(titles.map((title) => encode(title, encoding)));
    assert.deepEqual(readAuto(catalogue, songs), {encoding, titles}, titles.join(' '));
  }
});

test('GB18030 titles whose bytes happen to be valid UTF-8 are read as GB18030, alone or after many ASCII titles', () => {
  // 圣约瑟 in GB18030 reads "ʥԼɪ" as UTF-8: letters of three alphabets in one title.
  const alone = lay([encode('圣约瑟', 'gb18030')]);
  assert.equal(detectEncoding(alone.catalogue, alone.songs), 'gb18030');
  const bytes = [...Array.from({length: 2000}, (_, song) => encode(`Song ${song} (Live)`, 'utf-8')),
    ...Array.from({length: 60}, (_, song) => encode(`圣约瑟 ${song}`, 'gb18030'))];
  const after = lay(bytes);
  assert.equal(detectEncoding(after.catalogue, after.songs), 'gb18030');
});

test('a long letter of Chinese titles written in EUC-KR, as a Korean catalogue holds them, reads as EUC-KR', () => {
  const chinese = languages.find(({name}) => name === 'Chinese (simplified)');
  for (const seed of [1, 2]) {
    const letter = makeLetter(chinese, 'euc-kr', 1500, randomFrom(seed));
    const {catalogue, songs} = lay(letter.bytes);
    assert.equal(detectEncoding(catalogue, songs), 'euc-kr', `seed ${seed}`);
  }
});

// Titles that an earlier scoring read wrong, each alone or among many ASCII titles, with what
// had gone wrong: a rare ideograph scored below a neutral sign, typographic punctuation
// counted as neutral, an ASCII trail byte counted as one above 0x7F, half-width kana weighed
// a tenth.
test('single real titles are read in the encoding they were written in', () => {
  const cases = [['羅馬尼亞', 'big5'], ['亀田', 'shift_jis'], ['Par défaut', 'windows-1252'], ['헝가리', 'euc-kr'],
    ['ｾｲﾅﾝ', 'shift_jis'], ['ｶﾗｵｹ ﾏﾂﾘ', 'shift_jis'], ['さよならの向う側', 'euc-jp'], ['ドライフラワー', 'euc-jp'],
    ['Ça va, São Tomé', 'windows-1252'], ['大阪府', 'shift_jis'], ['보고 싶다', 'euc-kr'], ['月亮代表我的心', 'big5'],
    ['我只在乎你', 'gb18030'], ['黑龙江省', 'gb18030']];
  for (const [title, encoding] of cases) {
    for (const ascii of [0, 1500]) {
      const bytes = Array.from({length: ascii}, (_, song) => encode(`Song ${song} (Live)`, 'utf-8'));
      bytes.splice(ascii >> 1, 0, encode(title, encoding));
      const {catalogue, songs} = lay(bytes);
      assert.equal(detectEncoding(catalogue, songs), encoding, `${title} among ${ascii} ASCII titles`);
    }
  }
});

test('a reading that might be another names the runner-up, and a long letter none', () => {
  // 晴天 is as plausible in GB18030 as its bytes are in EUC-JP; a letter of many such titles
  // is not.
  const one = lay([encode('晴天', 'gb18030')]);
  const judged = judgeEncoding(one.catalogue, one.songs);
  assert.equal(judged.encoding, 'gb18030');
  assert.ok(judged.runnerUp && judged.runnerUp !== 'gb18030');
  assert.notEqual(new TextDecoder(judged.runnerUp).decode(encode('晴天', 'gb18030')), '晴天');
  assert.deepEqual(Object.keys(judged.scores).sort(), labels.slice(1).sort());
  assert.deepEqual(judged.scripts, ['chinese']);
  for (const [label, score] of Object.entries(judged.scores)) {
    assert.ok(label === 'gb18030' || score <= judged.scores.gb18030, label);
  }
  const many = lay(makeLetter(languages[0], 'gb18030', 30, randomFrom(7)).bytes);
  assert.deepEqual({...judgeEncoding(many.catalogue, many.songs), scores: null},
    {encoding: 'gb18030', runnerUp: null, scores: null, scripts: ['chinese']});
  // Titles that UTF-8 reads, and ASCII ones, leave nothing to weigh; they tell what a title
  // that UTF-8 cannot read is likely written in.
  const utf8 = lay([encode('晴天', 'utf-8'), encode('Moon River', 'utf-8')]);
  assert.deepEqual(judgeEncoding(utf8.catalogue, utf8.songs),
    {encoding: 'utf-8', runnerUp: null, scores: {}, scripts: ['chinese', 'japanese']});
  // The issue's own example, one Big5 title among 1500 ASCII ones: short enough that the right
  // reading is at least the close runner-up, one click away in the page.
  const bytes = Array.from({length: 1500}, (_, song) => encode(`Track ${song}`, 'utf-8'));
  bytes[700] = encode('模擬觸控螢幕 (TV Size)', 'big5');
  const among = lay(bytes);
  const amongJudged = judgeEncoding(among.catalogue, among.songs);
  assert.ok([amongJudged.encoding, amongJudged.runnerUp].includes('big5'), JSON.stringify(amongJudged));
});

test('the runner-up is the second best reading, wherever it stands in the list; a few titles that tell offer none', () => {
  // 北酒場 in EUC-JP and 稻香 in GB18030, short, read close in an encoding after theirs in the list.
  const close = [['北酒場', 'euc-jp', 'gb18030'], ['稻香', 'gb18030', 'euc-kr']];
  for (const [title, encoding, runnerUp] of close) {
    const {catalogue, songs} = lay([encode(title, encoding)]);
    const judged = judgeEncoding(catalogue, songs);
    assert.deepEqual([judged.encoding, judged.runnerUp], [encoding, runnerUp], title);
    const [, second] = Object.keys(judged.scores).sort((a, b) => judged.scores[b] - judged.scores[a]);
    assert.equal(second, runnerUp, title);
  }
  const clear = [[['내 사랑 내 곁에', '꽃길', '사랑해'], 'euc-kr'], [['Volver, volver', 'Limón y sal', 'Tiburón'], 'windows-1252'],
    [['紅豆', '浮誇', '青花瓷'], 'big5']];
  for (const [titles, encoding] of clear) {
    const {catalogue, songs} = lay(titles.map((title) => encode(title, encoding)));
    assert.deepEqual({...judgeEncoding(catalogue, songs), scores: null, scripts: null},
      {encoding, runnerUp: null, scores: null, scripts: null}, titles.join(' '));
  }
});

test('every reading scores within the bounds, whatever the bytes', () => {
  const [lowest, highest] = scoreBounds;
  const random = randomFrom(22);
  const samples = [encode('Par défaut', 'windows-1252'), Uint8Array.from([0x81, 0x30, 0x81, 0x30, 0x0a]),
    new Uint8Array(40).fill(0xff), Uint8Array.from([0x88, 0x62, 0x88, 0x64]), encode('亀田', 'shift_jis')];
  for (let made = 0; made < 400; made += 1) {
    const length = 1 + Math.floor(random() * 48);
    const bytes = Uint8Array.from({length}, () => (random() < 0.6 ? 0x80 + Math.floor(random() * 0x80) : Math.floor(random() * 0x80)));
    if (bytes.some((byte) => byte >= 0x80)) samples.push(bytes);
  }
  for (const bytes of samples) {
    // Bytes above 0x7F, and the controls that TCVN3 and VISCII read as letters, as the page
    // counts them.
    const high = tellingBytes(bytes);
    for (const label of labels.slice(1, 7)) {
      const score = readingScore(new TextDecoder(label).decode(bytes), label, high, bytes.length);
      assert.ok(score >= lowest && score <= highest, `${label} ${score} for ${[...bytes].map((byte) => byte.toString(16))}`);
    }
  }
  // Readings of nothing but U+FFFD reach the bottom; the ASCII trail of "Par défaut" read as
  // GB18030 no longer lifts that reading above Windows-1252's.
  const bottom = new Uint8Array(10).fill(0xff);
  assert.ok(readingScore(new TextDecoder('euc-kr').decode(bottom), 'euc-kr', 10, 10) < lowest + 0.2);
  const pardon = encode('Par défaut', 'windows-1252');
  assert.ok(readingScore(new TextDecoder('gb18030').decode(pardon), 'gb18030', 1, pardon.length) <
    readingScore(new TextDecoder('windows-1252').decode(pardon), 'windows-1252', 1, pardon.length));
});

// Node decodes Windows-1252's 0x92 as a C1 control; a browser reads it ’, as the title was written.
test('a typographic apostrophe between letters, as a browser reads Windows-1252, outscores a kanji that takes a letter', () => {
  for (const title of ['L’amour', 'Don’t Stop', 'C’est la vie', 'Rock ’n’ Roll']) {
    const bytes = encode(title, 'windows-1252');
    const high = bytes.filter((byte) => byte >= 0x80).length;
    const latin = readingScore(title, 'windows-1252', high, bytes.length);
    for (const label of ['shift_jis', 'big5', 'gb18030']) {
      const other = new TextDecoder(label).decode(bytes);
      assert.ok(latin > readingScore(other, label, high, bytes.length), `${title} against ${other} in ${label}`);
    }
  }
});

// Real text (real_titles.json and vietnamese_titles.json) in each encoding it is written in,
// under node's decoders: the browsers' run is encoding_accuracy.test.mjs. Windows-1252 is left
// to the browsers, since node decodes its bytes 0x80 to 0x9F as C1 controls.
test('real text is read right under node', () => {
  const rows = accuracyRows.filter((row) => row.encoding !== 'windows-1252');
  const cells = measureAccuracy(writableTitles({names: realTitles(), messages: vietnameseTitles()}), pageLabels, {rows});
  console.log(accuracyTable(cells));
  assert.deepEqual(accuracyShortfalls(cells), []);
});
