// The page's build (make_page.mjs, which bundles with esbuild) on modules written here: an
// import that no export answers fails the build, naming it, where a rewrite of export lines
// would have given the importer undefined; what modules do export reaches their importers.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {runInNewContext} from 'node:vm';

import {scratchFolder} from './support.mjs';

const makePage = fileURLToPath(new URL('../make_page.mjs', import.meta.url));
const folder = scratchFolder();
const template = join(folder, 'page.html');
const style = join(folder, 'page.css');
const core = join(folder, 'core.js');
writeFileSync(template, '<meta http-equiv="Content-Security-Policy" content="@CSP@"><style>@STYLE@</style><script type="module">@SCRIPT@</script>');
writeFileSync(style, 'body {}');
// Stands for emscripten's output: the factory the page's modules start with.
writeFileSync(core, 'var createSonglistModule = () => 42;');

// Builds a page whose modules are `files` ({name: text}), from main.js.
function build(what, files) {
  const source = join(folder, what.replace(/\W+/g, '-'));
  mkdirSync(source, {recursive: true});
  for (const [name, text] of Object.entries(files)) writeFileSync(join(source, name), text);
  const out = join(source, 'page.html');
  const run = spawnSync(process.execPath, [makePage, '--module', core, '--entry', join(source, 'main.js'), '--out', out,
    template, style], {encoding: 'utf8'});
  return {status: run.status, stderr: run.stderr, page: run.status === 0 ? readFileSync(out, 'utf8') : null};
}

test('an import that no export answers fails the build, and says which', () => {
  const cases = [
    ['an export of a name the module never declares', {'main.js': "import {helper} from './helper.js';\nhelper();\n",
      'helper.js': 'export {helper};\n'}, /"helper" is not declared/],
    ['a name the module does not export', {'main.js': "import {size} from './sizes.js';\nconsole.log(size);\n",
      'sizes.js': 'export const sizes = [1];\n'}, /No matching export in "[^"]*sizes\.js" for import "size"/],
    ['a module that exports nothing', {'main.js': "import {words} from './words.js';\nconsole.log(words);\n",
      'words.js': "const words = ['a'];\n"}, /Import "words" will always be undefined/],
    ['a name read from a module\'s namespace that it does not export', {'main.js':
      "import * as sizes from './sizes.js';\nconsole.log(sizes.size);\n", 'sizes.js': 'export const sizes = [1];\n'},
    /Import "size" will always be undefined/],
  ];
  for (const [what, files, message] of cases) {
    const {status, stderr, page} = build(what, files);
    assert.equal(status, 1, what);
    assert.match(stderr, message, what);
    assert.equal(page, null, what);
  }
});

test('what modules export reaches their importers, in one script the policy allows by its hash', () => {
  const {status, stderr, page} = build('exports', {
    'main.js': "import {x, y} from './parts.js';\nimport {start} from './start.js';\nglobalThis.seen = [x, y, start(createSonglistModule)];\n",
    'parts.js': 'export const {x, y} = {x: 1, y: 2};\n',
    'start.js': 'export function start(create) {\n  return create();\n}\n',
  });
  assert.equal(status, 0, stderr);
  const script = page.match(/<script type="module">([\s\S]*)<\/script>/)[1];
  assert.doesNotMatch(script, /^\s*(import|export)\b/m);
  const context = {};
  runInNewContext(script, context);
  assert.deepEqual([...context.seen], [1, 2, 42]); // an array of the other context, copied
  const hash = createHash('sha256').update(script, 'utf8').digest('base64');
  assert.match(page, new RegExp(`script-src 'sha256-${hash.replace(/[+/]/g, '\\$&')}'`));
  assert.match(page, /<style>body \{\}<\/style>/);
});

test('the page is minified, and carries the licence of every package bundled into it, whole', () => {
  const withPackage = (licence) => {
    const files = {'main.js': "import {zip} from 'tiny-zip';\nglobalThis.zipped = zip('some words');\n"};
    const what = `package ${licence ? 'with' : 'without'} a licence`;
    const packageFolder = join(folder, what.replace(/\W+/g, '-'), 'node_modules', 'tiny-zip');
    mkdirSync(packageFolder, {recursive: true});
    writeFileSync(join(packageFolder, 'package.json'), '{"name": "tiny-zip", "main": "index.js"}');
    writeFileSync(join(packageFolder, 'index.js'), '// Zips the text.\nexport function zip(text) {\n  return `[${text}]`;\n}\n');
    if (licence) writeFileSync(join(packageFolder, 'LICENSE'), licence);
    return build(what, files);
  };
  const licence = 'MIT License\n\nCopyright (c) 2027 The tiny-zip authors */ closed early?\n';
  const {status, stderr, page} = withPackage(licence);
  assert.equal(status, 0, stderr);
  const script = page.match(/<script type="module">([\s\S]*)<\/script>/)[1];
  assert.ok(script.includes('tiny-zip, bundled into this page:\nMIT License\n\nCopyright (c) 2027 The tiny-zip authors * / closed early?'));
  assert.doesNotMatch(script, /Zips the text/, 'comments of the code are not kept');
  const context = {};
  runInNewContext(script, context);
  assert.equal(context.zipped, '[some words]');
  const unlicensed = withPackage(null);
  assert.equal(unlicensed.status, 1);
  assert.match(unlicensed.stderr, /tiny-zip has no licence file/);
});
