// Unicode's own data files, as Debian's unicode-data package installs them: read by
// make_han_forms.mjs, and by the tests that check the page's character tables against them
// (which skip, saying why, when the files are missing).
import {spawnSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {join} from 'node:path';

export const unicodeDataFolder = process.env.UNICODE_DATA || '/usr/share/unicode';
export const missingUnicodeData = (file) =>
  `${join(unicodeDataFolder, file)} is missing (apt-get install unicode-data)`;

// The text of `file` in the folder, plain or compressed with bzip2 (as Debian installs the
// Unihan files); null when it is not there.
export function unicodeDataFile(file) {
  const path = join(unicodeDataFolder, file);
  if (existsSync(path)) return readFileSync(path, 'utf8');
  if (!existsSync(`${path}.bz2`)) return null;
  const unpacked = spawnSync('bzcat', [`${path}.bz2`], {encoding: 'utf8', maxBuffer: 1 << 28});
  if (unpacked.status !== 0) throw new Error(`bzcat ${path}.bz2: ${unpacked.stderr || unpacked.error}`);
  return unpacked.stdout;
}

// For a test: the text of each of Unicode's `files`, or null when one is missing, and then the
// test `t` is skipped, saying which.
export function unicodeFilesOrSkip(t, ...files) {
  const texts = files.map(unicodeDataFile);
  const missing = files.find((_, at) => !texts[at]);
  if (missing) t.skip(missingUnicodeData(missing));
  return missing ? null : texts;
}

// The code points that lines such as `E0100..E01EF ; Default_Ignorable_Code_Point # ...` give
// `property`, in a file of Unicode's property format.
export function codePointsWith(text, property) {
  const points = new Set();
  for (const line of text.split('\n')) {
    const [range, value] = line.replace(/#.*/, '').split(';').map((field) => field?.trim());
    if (value !== property) continue;
    const [from, to = from] = range.split('..').map((hex) => parseInt(hex, 16));
    for (let point = from; point <= to; point += 1) points.add(point);
  }
  return points;
}

// The characters of UnicodeData.txt by code point: {name, category, decomposition} (the
// decomposition as code points, without its <tag>; empty when there is none). The ranges given
// by their first and last lines (CJK ideographs, Hangul syllables) are left out.
export function unicodeCharacters(text) {
  const characters = new Map();
  for (const line of text.split('\n')) {
    const [code, name, category, , , decomposition] = line.split(';');
    if (!name || name.startsWith('<')) continue;
    characters.set(parseInt(code, 16), {name, category,
      decomposition: decomposition.replace(/<[^>]*>/, '').trim().split(/\s+/).filter(Boolean).map((hex) => parseInt(hex, 16))});
  }
  return characters;
}

// The first and last code points of the block named `block` in Blocks.txt.
export function blockRange(text, block) {
  for (const line of text.split('\n')) {
    const [range, name] = line.replace(/#.*/, '').split(';').map((field) => field?.trim());
    if (name === block) return range.split('..').map((hex) => parseInt(hex, 16));
  }
  throw new Error(`Blocks.txt names no block ${block}`);
}

// The code point of each name in `characters` (unicodeCharacters').
export const codePointsByName = (characters) => new Map([...characters].map(([code, {name}]) => [name, code]));
