// Writes src/data/vietnamese_tables.js, the page's tables of the legacy Vietnamese encodings
// that no browser decodes:
//
//   node tools/make_vietnamese_tables.mjs > src/data/vietnamese_tables.js
//
// - TCVN 5712 (TCVN3, "ABC") and VISCII as glibc's iconv decodes them (TCVN5712-1, VISCII):
//   each byte alone, one iconv run a byte, so that no byte is read together with another.
// - VNI (VNI Windows, the encoding of the VNI fonts, where a letter with marks is a base
//   letter followed by a mark byte) as GNU recode writes it (its VNI charset, Debian's recode
//   package): every Vietnamese letter, one a line, to VNI. Its capitals are the Latin-1
//   capitals of its small letters' bytes (á is aù, Á is AÙ), as VNI's published table and
//   its fonts lay them out; recode 3.6 writes two otherwise (Ắ as AÈ and Ằ as AÉ, swapping
//   its own ắ aé and ằ aè), and those two follow the rule here, as the header says.
// - Windows-1252's bytes 0x80 to 0x9F as the Encoding Standard reads them (glibc's CP1252,
//   its five undefined bytes as C1 controls): VNI fonts are Windows fonts, and a byte that
//   VNI gives no Vietnamese meaning (a dash, a quote) shows as Windows-1252 writes it.
//
// glibc is Debian's libc-bin (iconv is part of it), and recode its own package: both are run,
// not read. The table's test makes it again and compares, so that it cannot drift from them
// or be edited by hand.
import {execFileSync, spawnSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';

// The Vietnamese letters that carry marks: each vowel with and without each tone, and đ.
const vowels = 'aăâeêioôơuưy';
const tones = ['', '\u0300', '\u0301', '\u0309', '\u0303', '\u0323'];
export const vietnameseLetters = [...vowels, ...vowels.toUpperCase()].flatMap((vowel) =>
  tones.map((tone) => (vowel + tone).normalize('NFC'))).filter((letter) => letter > '\x7f').concat(['đ', 'Đ']);

// What `command` prints when run on `input` (bytes), or null when it fails.
function run(command, args, input) {
  const result = spawnSync(command, args, {input});
  if (result.error) throw new Error(`${command} could not be run (${result.error.code}): install it`);
  return result.status === 0 ? result.stdout : null;
}

const debianVersion = (name) => execFileSync('dpkg-query', ['-W', '-f', '${Version}', name]).toString();

// Each byte as `encoding` decodes it alone with iconv, a string of 256 characters; a byte
// that it cannot decode as U+FFFD (none, for these two encodings).
function iconvBytes(encoding) {
  let text = '';
  for (let byte = 0; byte < 256; byte += 1) {
    const out = run('iconv', ['-f', encoding, '-t', 'UTF-16LE'], Uint8Array.of(byte));
    const decoded = out === null ? '\ufffd' : Buffer.from(out).toString('utf16le');
    if (decoded.length !== 1) throw new Error(`${encoding} decodes byte ${byte} as ${decoded.length} characters`);
    text += decoded;
  }
  return text;
}

// The bytes of each Vietnamese letter in VNI, as recode writes them, Latin-1 strings; and
// the capitals whose bytes the rule above sets otherwise than recode.
function vniLetters() {
  const out = run('recode', ['-f', 'utf-8..VNI'], Buffer.from(`${vietnameseLetters.join('\n')}\n`));
  const written = Buffer.from(out).toString('latin1').split('\n');
  const letters = new Map(vietnameseLetters.map((letter, at) => [letter, written[at]]));
  const corrected = [];
  for (const letter of vietnameseLetters) {
    const small = letter.toLowerCase();
    if (small === letter) continue;
    const capital = letters.get(small).toUpperCase();
    if (letters.get(letter) !== capital) {
      corrected.push(`${letter} ${escaped(letters.get(letter))} -> ${escaped(capital)}`);
      letters.set(letter, capital);
    }
  }
  for (const [letter, bytes] of letters) {
    if (!/^[\x00-\xff]{1,2}$/.test(bytes)) throw new Error(`recode writes ${letter} as ${escaped(bytes)} in VNI`);
  }
  return {letters, corrected};
}

// Windows-1252's bytes 0x80 to 0x9F, as the Encoding Standard reads them.
function windows1252Punctuation() {
  let text = '';
  for (let byte = 0x80; byte < 0xa0; byte += 1) {
    const out = run('iconv', ['-f', 'CP1252', '-t', 'UTF-16LE'], Uint8Array.of(byte));
    text += out === null ? String.fromCharCode(byte) : Buffer.from(out).toString('utf16le');
  }
  return text;
}

// A string as a JavaScript literal's content: printable characters as they are, the others
// (controls, combining marks, blanks other than the space) as escapes.
function escaped(text) {
  return [...text].map((character) => {
    const code = character.codePointAt(0);
    if (character === '\'' || character === '\\') return `\\${character}`;
    if (code >= 0x20 && code < 0x7f) return character;
    if (code <= 0xa0 || (code >= 0x300 && code < 0x370) || code === 0xad) {
      return `\\u${code.toString(16).padStart(4, '0')}`;
    }
    return character;
  }).join('');
}

// A 256-character table as lines of 32 characters, each line's first byte in a comment.
function tableLiteral(text) {
  const lines = [];
  for (let at = 0; at < 256; at += 32) {
    lines.push(`  '${escaped(text.slice(at, at + 32))}' + // 0x${at.toString(16).padStart(2, '0')}`);
  }
  return `\n${lines.join('\n').replace(/ \+ (\/\/ 0xe0)$/, '; $1')}`;
}

// What the converters give, and their versions: the module is made from this alone.
export function converterOutput() {
  const glibc = /\)\s*(\S+)/.exec(execFileSync('iconv', ['--version']).toString())[1];
  const recode = /recode (\S+)/.exec(execFileSync('recode', ['--version']).toString())[1];
  return {
    glibc: `glibc ${glibc} (Debian libc-bin ${debianVersion('libc-bin')})`,
    recode: `GNU recode ${recode} (Debian recode ${debianVersion('recode')})`,
    tcvn: iconvBytes('TCVN5712-1'),
    viscii: iconvBytes('VISCII'),
    vni: vniLetters(),
    windows1252: windows1252Punctuation(),
  };
}

// The module's text.
export function vietnameseTablesModule({glibc, recode, tcvn, viscii, vni, windows1252}) {
  const pairs = [...vni.letters].map(([letter, bytes]) => `${letter}${bytes}`);
  const lines = [];
  for (let at = 0; at < pairs.length; at += 12) {
    const last = at + 12 >= pairs.length;
    lines.push(`  '${escaped(pairs.slice(at, at + 12).join(' '))}${last ? '' : ' '}'`);
  }
  return `// Generated by tools/make_vietnamese_tables.mjs: do not edit. From the iconv of
// ${glibc} (TCVN5712-1, VISCII, CP1252)
// and from ${recode} (VNI).

// What each byte decodes to in TCVN 5712 (TCVN5712-1), byte 0 first. 0xB0 to 0xB4 are the
// five tone marks, written after the letter they go on.
export const tcvnBytes =${tableLiteral(tcvn)}

// What each byte decodes to in VISCII, byte 0 first.
export const visciiBytes =${tableLiteral(viscii)}

// Each Vietnamese letter with marks, followed by its bytes in VNI (one or two, as Latin-1
// characters), separated by spaces. ${vni.corrected.length === 0 ? 'Every one is as recode writes it.' :
  `As recode writes them, but for ${vni.corrected.join(', ')}\n// (as Latin-1 capitals of the small letter's bytes).`}
export const vniLetters =
${lines.join(' +\n')};

// Windows-1252's bytes 0x80 to 0x9F, as the Encoding Standard reads them (its five undefined
// bytes as C1 controls).
export const windows1252Punctuation = '${escaped(windows1252)}';
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  process.stdout.write(vietnameseTablesModule(converterOutput()));
}
