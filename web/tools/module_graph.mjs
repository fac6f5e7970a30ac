// The page's modules as a graph: every module under a folder, its lines, and the modules it
// imports. The layer test holds web/src to its layers with it; run alone, it prints the
// structure (files and lines per folder, then who imports whom):
//
//   node web/tools/module_graph.mjs [folder]     (web/src when none is given)
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {dirname, join, relative, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// Every `import ... from '...'`, `export ... from '...'` and bare `import '...'` of a module's
// text, in order; comments and strings elsewhere are not imports.
const importPattern = /^\s*(?:import|export)\s(?:[^'"`;]*?\sfrom\s)?\s*['"]([^'"]+)['"]/gm;
export const importsOf = (text) => [...text.matchAll(importPattern)].map((match) => match[1]);

function modulesUnder(folder) {
  const found = [];
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (name === 'node_modules') continue;
    if (statSync(path).isDirectory()) found.push(...modulesUnder(path));
    else if (/\.m?js$/.test(name)) found.push(path);
  }
  return found;
}

// The modules under `folder` (absolute paths), each with its lines and its imports: `local`,
// the modules of the tree it imports (absolute paths), and `packages`, the others by name.
export function moduleGraph(folder) {
  return modulesUnder(folder).map((path) => {
    const text = readFileSync(path, 'utf8');
    const specifiers = importsOf(text);
    return {
      path,
      lines: text.split('\n').length - (text.endsWith('\n') ? 1 : 0),
      local: specifiers.filter((specifier) => specifier.startsWith('.')).map((specifier) => resolve(dirname(path), specifier)),
      packages: specifiers.filter((specifier) => !specifier.startsWith('.')),
    };
  });
}

// The cycles of imports among `modules` (moduleGraph's), each as the paths that go round.
export function importCycles(modules) {
  const imports = new Map(modules.map(({path, local}) => [path, local]));
  const cycles = [];
  const state = new Map(); // 1 while on the walk's path, 2 once every import below is done
  const path = [];
  const visit = (module) => {
    state.set(module, 1);
    path.push(module);
    for (const imported of imports.get(module) ?? []) {
      if (state.get(imported) === 1) cycles.push(path.slice(path.indexOf(imported)));
      else if (!state.has(imported)) visit(imported);
    }
    path.pop();
    state.set(module, 2);
  };
  for (const {path: module} of modules) if (!state.has(module)) visit(module);
  return cycles;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = resolve(process.argv[2] ?? join(web, 'src'));
  const modules = moduleGraph(folder);
  const name = (path) => relative(folder, path);
  const byFolder = new Map();
  for (const {path, lines} of modules) {
    const at = dirname(name(path));
    const [files, sum] = byFolder.get(at) ?? [0, 0];
    byFolder.set(at, [files + 1, sum + lines]);
  }
  console.log('folder: files, lines');
  for (const [at, [files, lines]] of byFolder) console.log(`  ${at}: ${files}, ${lines}`);
  console.log('imports:');
  for (const {path, local, packages} of modules) {
    const imported = [...local.map(name), ...packages];
    if (imported.length > 0) console.log(`  ${name(path)} <- ${imported.join(' ')}`);
  }
}
