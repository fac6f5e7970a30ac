// What the page's tests share besides web/support/: a scratch folder, and the native tool run
// on bytes, to compare with.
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

// Runs `songlist <name> <letter>` on a file named `name` holding `bytes` (null: the file there
// is), from its folder, so that messages name it as the page does: the chosen file's name.
export function runNative(bytes, name, letter, folder) {
  if (bytes !== null) writeFileSync(join(folder, name), bytes);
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
