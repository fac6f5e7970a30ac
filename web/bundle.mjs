// The page's modules as one script, bundled by esbuild (pinned in package-lock.json): each
// import resolved to the module it names, from src/ or from node_modules. Any warning fails
// the bundle as an error does: an import that no export answers (esbuild calls that a
// warning when the module exports nothing at all) would give its importer undefined.
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import * as esbuild from 'esbuild';

// Paths in the script (a comment before each module) are written from web/, wherever it is
// built from.
const web = dirname(fileURLToPath(import.meta.url));

// `entry`: the path of the module to start from, or {contents, resolveDir} for a module given
// as its text. The script is a module's body (no import or export left), or with `globalName`
// a classic script that puts the entry's exports there; with `minify`, as small as esbuild
// makes it. `packages`: the npm packages bundled into it, by name, each with its folder;
// `inputs`: every module bundled, by its path from web/.
export async function bundleModules(entry, {globalName, minify = false} = {}) {
  const result = await esbuild.build({
    ...(typeof entry === 'string' ? {entryPoints: [entry]} : {stdin: {...entry, sourcefile: 'entry.js'}}),
    bundle: true,
    write: false,
    metafile: true,
    absWorkingDir: web,
    platform: 'browser',
    format: globalName ? 'iife' : 'esm',
    globalName,
    minify,
    // The page carries the bundled packages' licences whole (make_page.mjs), not their comments.
    legalComments: 'none',
    // The code as written: the page's titles and character lists stay UTF-8, not \u escapes.
    charset: 'utf8',
    logLevel: 'silent',
  }).catch((failure) => {
    throw new Error(describe(failure.errors ?? [], failure.message));
  });
  if (result.warnings.length > 0) throw new Error(describe(result.warnings));
  const packages = new Map();
  for (const input of Object.keys(result.metafile.inputs)) {
    const found = /(?:^|\/)node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input);
    if (found) packages.set(found[1], join(web, input.slice(0, found.index + found[0].length)));
  }
  return {script: result.outputFiles[0].text, packages, inputs: Object.keys(result.metafile.inputs)};
}

function describe(messages, fallback = 'esbuild failed') {
  if (messages.length === 0) return fallback;
  return messages.map(({text, location}) => (location ? `${location.file}:${location.line}: ${text}` : text)).join('\n');
}
