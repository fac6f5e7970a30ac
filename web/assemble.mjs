// Makes songlist.html, one self-contained file: the page's markup with its style, its script
// modules and the WebAssembly module (emscripten's single-file output) inline, and a
// Content-Security-Policy that allows exactly those two inline blocks and what the module needs.
//
//   node assemble.mjs --module songlist_module.js --out songlist.html page.html page.css a.js...
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {basename} from 'node:path';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) throw new Error(`assemble.mjs needs ${name}`);
  return args.splice(at, 2)[1];
};
const modulePath = option('--module');
const outPath = option('--out');
const template = readFileSync(args.find((path) => path.endsWith('.html')), 'utf8');
const style = readFileSync(args.find((path) => path.endsWith('.css')), 'utf8');
const scripts = args.filter((path) => path.endsWith('.js'));

// The page's modules become one module script, each in a scope of its own as a module has: an
// import of another page module reads that module's exports, and each module comes after those
// it imports. Only that plain form of import and export is allowed, so nothing else can slip
// through unchanged.
const importLine = /^import \{([\w\s,]+)\} from '\.\/([\w-]+)\.js';$/;
const exportLine = /^export ((?:async )?function\*? |const |let |class )(\w+)/;
const moduleName = (file) => `module_${file.replace(/\W/g, '_')}`;

function inlineModule(path) {
  const imports = [];
  const exports = [];
  const lines = readFileSync(path, 'utf8').split('\n').map((line) => {
    const imported = importLine.exec(line);
    if (imported) {
      imports.push(imported[2]);
      return `const {${imported[1]}} = ${moduleName(imported[2])};`;
    }
    const exported = exportLine.exec(line);
    if (exported) exports.push(exported[2]);
    return line.replace(/^export /, '');
  });
  const left = lines.find((line) => /^\s*(import|export)\b/.test(line));
  if (left !== undefined) throw new Error(`${basename(path)}: cannot inline "${left}"`);
  const name = basename(path, '.js');
  const text = `// ${basename(path)}\nconst ${moduleName(name)} = (() => {\n${lines.join('\n')}\nreturn {${exports.join(', ')}};\n})();`;
  return {name, imports, text};
}

// The modules, each after those it imports.
const modules = new Map(scripts.map(inlineModule).map((module) => [module.name, module]));
const ordered = [];
const placing = new Set();
function place(module) {
  if (ordered.includes(module)) return;
  if (placing.has(module.name)) throw new Error(`${module.name}.js imports itself through others`);
  placing.add(module.name);
  for (const imported of module.imports) {
    if (!modules.has(imported)) throw new Error(`${module.name}.js imports ${imported}.js, which is not given`);
    place(modules.get(imported));
  }
  ordered.push(module);
}
for (const module of modules.values()) place(module);

const script = [
  `// songlist_module.js: the core, compiled to WebAssembly by emscripten\n${readFileSync(modulePath, 'utf8')}`,
  ...ordered.map((module) => module.text),
  `${moduleName('page')}.startPage(createSonglistModule);\n`,
].join('\n');
for (const [what, text] of [['script', script], ['style', style]]) {
  if (/<\/(script|style)/i.test(text)) throw new Error(`the ${what} holds a closing tag`);
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  // The inline module script, and compiling the WebAssembly module it holds.
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  // The module loads its own bytes from the data: URL it carries.
  'connect-src data:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

let page = template;
for (const [mark, text] of [['@CSP@', policy], ['@STYLE@', style], ['@SCRIPT@', script]]) {
  if (page.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
  page = page.replace(mark, () => text);
}
writeFileSync(outPath, page);
