// detectEncoding and decodeTitles: each letter's titles read in the encoding they were written
// in, judged on what the decoded text reads as.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {decodeTitles, detectEncoding, encodings} from '../src/encoding.js';
import {encode, languages, lay, makeLetter, randomFrom} from '../support/title_corpus.mjs';

const labels = encodings.map(({label}) => label);

test('the encodings offered are those the decoder knows, by the names it gives them', () => {
  for (const {label, name} of encodings) {
    assert.equal(new TextDecoder(label).encoding, label);
    assert.ok(name.length > 0);
  }
  assert.equal(new Set(labels).size, labels.length);
});

// Whether `encoding` reads every title of `letter` as it was written (an encoding that reads
// the same text, as any does for ASCII, is as right as the one that wrote it).
const readsRight = (letter, encoding) =>
  letter.bytes.every((bytes, song) => new TextDecoder(encoding).decode(bytes) === letter.titles[song]);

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
    const decoded = decodeTitles(catalogue, letterSongs, 'auto');
    assert.deepEqual(decoded.titles, titles, written[letter]);
    assert.equal(decoded.encoding, letter === 4 ? 'utf-8' : written[letter]); // ASCII reads as UTF-8
    first = end;
  }
});

test('a chosen encoding is used as it is, for every title', () => {
  const {catalogue, songs} = lay([encode('さくら', 'shift_jis'), encode('Bésame', 'windows-1252')]);
  assert.deepEqual(decodeTitles(catalogue, songs, 'utf-8'), {encoding: 'utf-8', titles: ['\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd', 'B\ufffdsame']});
  assert.deepEqual(decodeTitles(catalogue, songs, 'shift_jis'), {encoding: 'shift_jis', titles: ['さくら', 'B駸ame']});
  assert.deepEqual(decodeTitles(catalogue, songs, 'windows-1252').titles[1], 'Bésame');
});

test('decoded titles keep every byte and show what would hide', () => {
  const title = (...parts) => Uint8Array.from(parts.flatMap((part) =>
    typeof part === 'string' ? [...new TextEncoder().encode(part)] : [part]));
  const {catalogue, songs} = lay([title(0xef, 0xbb, 0xbf, 'byte order mark'), title('tab\there', 0xc2, 0x85, 0),
    title('a', 0xe2, 0x80, 0xae, 'b'), title()]);
  assert.deepEqual(decodeTitles(catalogue, songs, 'auto'),
    {encoding: 'utf-8', titles: ['<U+FEFF>byte order mark', 'tab␉here<U+0085>␀', 'a<U+202E>b', '']});
  const none = {numbers: new Uint32Array(0), titleOffsets: new Uint32Array(0), titleSizes: new Uint32Array(0)};
  assert.deepEqual(decodeTitles(catalogue, none, 'auto'), {encoding: 'utf-8', titles: []});
});

test('a letter read by its titles past the bounded sample keeps its undecodable bytes visible', () => {
  // Thousands of Shift_JIS titles; one EUC-KR title among them does not change the reading.
  const bytes = Array.from({length: 3000}, (_, song) => encode(['夜空ノムコウ', 'さくら', '千本桜'][song % 3], 'shift_jis'));
  bytes[1500] = encode('사랑해', 'euc-kr');
  const {catalogue, songs} = lay(bytes);
  const {encoding, titles} = decodeTitles(catalogue, songs, 'auto');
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
  const {encoding, titles} = decodeTitles(catalogue, songs, 'auto');
  assert.equal(encoding, 'shift_jis');
  assert.deepEqual([titles[7], titles[20001], titles[8]], ['夜空ノムコウ', 'さくら', 'Song 8']);
  // A few titles that UTF-8 cannot read among many it reads (not ASCII) leave the reading UTF-8.
  const korean = Array.from({length: 3000}, (_, song) => encode(['사랑해', '밤편지', '벚꽃 엔딩'][song % 3], 'utf-8'));
  korean[2500] = encode('사랑해', 'euc-kr');
  const utf8Letter = lay(korean);
  assert.equal(detectEncoding(utf8Letter.catalogue, utf8Letter.songs), 'utf-8');
});
