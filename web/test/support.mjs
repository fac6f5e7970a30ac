// What the module test, the page test and the page benchmark share: where the builds are, the
// native tool run on bytes, and catalogues made in memory.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const fromRepository = (variable, path) => resolve(process.env[variable] || join(repository, path));
// The native build (the Quick start's `build`) and the web build (`cmake --preset web`).
export const nativeBinary = fromRepository('SONGLIST_BINARY', 'build/songlist');
export const nativeDemo = fromRepository('SONGLIST_DEMO', 'build/demo-catalogue.bin');
export const webBuild = fromRepository('SONGLIST_WEB_BUILD', 'build-web');
export const pagePath = join(webBuild, 'songlist.html');
export const modulePath = join(webBuild, 'songlist_module.js');

// A scratch folder, removed at exit.
export function scratchFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'songlist-web-'));
  process.on('exit', () => rmSync(folder, {recursive: true, force: true}));
  return folder;
}

// Runs `songlist <name> <letter>` on a file named `name` holding `bytes`, from its folder, so
// that messages name it as the page does: the chosen file's name.
export function runNative(bytes, name, letter, folder) {
  writeFileSync(join(folder, name), bytes);
  const run = spawnSync(nativeBinary, [name, letter], {cwd: folder, maxBuffer: 1 << 26});
  if (run.error) throw run.error;
  return {status: run.status, output: new Uint8Array(run.stdout)};
}

export const editions = [{count: 30534, offset: 0x25e0}, {count: 30926, offset: 0x2640}];
export const codes = {C: 0x03, E: 0x12, F: 0x14, J: 0x04, K: 0x00, S: 0x16, V: 0x13, 5: 0x05};

// Catalogue bytes: `count` big-endian, zeros up to `offset`, then the records, each
// {code, index, title: bytes or string (UTF-8)} and optionally `length` to damage it.
export function makeCatalogue({count, offset}, records) {
  const parts = [];
  const header = new Uint8Array(offset);
  new DataView(header.buffer).setUint32(0, count);
  parts.push(header);
  for (const record of records) {
    const title = typeof record.title === 'string' ? new TextEncoder().encode(record.title) : record.title;
    parts.push(Uint8Array.of(record.length ?? title.length + 4, record.code, record.index >> 8,
      record.index & 0xff), title);
  }
  const bytes = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// The offset of the record `step` records after `offset` in `bytes`.
export function recordOffset(bytes, offset, step) {
  let at = offset;
  for (let record = 0; record < step; record += 1) at += bytes[at];
  return at;
}

// The largest catalogue: the second edition, 30926 records of 255 bytes, all E (as bench/).
export function largestCatalogue() {
  const records = [];
  for (let index = 0; index < editions[1].count; index += 1) {
    records.push({code: codes.E, index, title: String.fromCharCode(97 + (index % 26)).repeat(251)});
  }
  return makeCatalogue(editions[1], records);
}

// The lines of a native listing whose titles hold no line break: [number, title] for each song.
export function listingSongs(output) {
  const lines = new TextDecoder().decode(output).split('\n');
  return lines.slice(1, -1).filter((line) => /^[ \d]{6} /.test(line))
    .map((line) => [line.slice(0, 6).trim(), line.slice(7)]);
}
