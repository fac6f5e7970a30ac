// The page's modules keep to their layers: a folder of web/src is a layer, and a module imports
// only from its own folder or from a layer below; no two modules import each other, however far
// round; and the benchmarks and the generators use nothing of the tests.
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import {dirname, join, relative, sep} from 'node:path';
import {test} from 'node:test';

import {repository} from '../support/builds.mjs';
import {importCycles, importsOf, moduleGraph} from '../tools/module_graph.mjs';

const source = join(repository, 'web', 'src');
// The layers, lowest first: the generated tables, the rules of text, what stands on them alone
// (the files the page writes, its words, the module's face), the page's model, its view; the
// entry point on top.
const layers = [['data'], ['text'], ['files', 'words', 'core'], ['model'], ['view'], ['.']];
const layerOf = (path) => {
  const folder = dirname(relative(source, path)).split(sep)[0];
  return layers.findIndex((names) => names.includes(folder));
};
const shown = (path) => relative(source, path);

test('every module of web/src is in a layer\'s folder, and imports only from its own folder or below', () => {
  const modules = moduleGraph(source);
  assert.ok(modules.length > 30);
  for (const {path, local} of modules) {
    const layer = layerOf(path);
    assert.notEqual(layer, -1, `${shown(path)} is in no layer's folder`);
    for (const imported of local) {
      assert.ok(existsSync(imported), `${shown(path)} imports ${shown(imported)}, which does not exist`);
      const sameFolder = dirname(imported) === dirname(path);
      assert.ok(sameFolder || layerOf(imported) < layer, `${shown(path)} imports ${shown(imported)}, from a layer above or beside it`);
    }
  }
});

test('no modules import each other, however far round', () => {
  assert.deepEqual(importCycles(moduleGraph(source)).map((cycle) => cycle.map(shown)), []);
});

test('the benchmarks and the generators import nothing of the tests', () => {
  const tests = join(repository, 'web', 'test');
  for (const folder of [join(repository, 'bench'), join(repository, 'web', 'tools'), join(repository, 'web', 'support')]) {
    for (const {path, local} of moduleGraph(folder)) {
      for (const imported of local) {
        assert.ok(!imported.startsWith(tests + sep), `${relative(repository, path)} imports ${relative(repository, imported)}`);
      }
    }
  }
});

test('the import reader sees every form of import, and nothing in comments or strings', () => {
  const text = [
    "import {a} from './a.js';",
    "import * as b from '../b.js';",
    "import c, {d} from './c.js';",
    "import './side_effect.js';",
    "export {e} from './e.js';",
    "export * from './f.js';",
    'import {',
    '  g,',
    "} from './g.js';",
    "// import {h} from './h.js';",
    "const text = 'import {i} from \"./i.js\"';",
  ].join('\n');
  assert.deepEqual(importsOf(text), ['./a.js', '../b.js', './c.js', './side_effect.js', './e.js', './f.js', './g.js']);
});
