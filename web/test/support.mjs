// What the page's tests share besides web/support/: a scratch folder, and the native tool run
// on bytes, to compare with, and its output cut as the core cuts it.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {nativeBinary} from '../support/builds.mjs';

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

// The lines of a native listing whose titles hold no line break: [number, title] for each song.
export function listingSongs(output) {
  const lines = new TextDecoder().decode(output).split('\n');
  return lines.slice(1, -1).filter((line) => /^[ \d]{6} /.test(line))
    .map((line) => [line.slice(0, 6).trim(), line.slice(7)]);
}

const letters = ['C', 'E', 'F', 'J', 'K', 'S', 'V', '5'];
const encoder = new TextEncoder();

// The tool's output for `bytes` cut as the core gives it: the head (its first line), the
// listing lines and the tail (a last line that is not a listing line), with the exit status;
// the songs of every letter, in table order; the songs of `letter`.
export function toolResult(bytes, name, letter, folder) {
  const {status, output} = runNative(bytes, name, letter, folder);
  const lines = new TextDecoder().decode(output).split(/(?<=\n)/);
  const last = lines.length > 1 && !/^[ \d]{6} /.test(lines.at(-1)) ? lines.at(-1) : '';
  const counts = letters.map((each) => listingSongs(runNative(bytes, name, each, folder).output).length);
  return {result: {status, head: encoder.encode(lines[0]), tail: encoder.encode(last)}, counts,
    letterCount: listingSongs(output).length};
}

// The script each letter names beside its count, once every letter's is found (they are found
// after the first paint, a letter at a time): for a catalogue with songs in every letter.
export async function lettersScripts(page) {
  await page.waitForFunction(() => [...document.querySelectorAll('#languages .script')].every((script) => script.textContent));
  return page.$$eval('#languages .script', (all) => all.map((script) => script.textContent));
}
