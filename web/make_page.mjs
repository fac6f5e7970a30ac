// Makes songlist.html, one self-contained file: the page's markup with its style and its
// script inline (the core compiled to WebAssembly, emscripten's single-file output, then the
// page's modules bundled from `--entry`), and a Content-Security-Policy that allows exactly
// those two inline blocks and what the module needs.
//
//   node make_page.mjs --module songlist_module.js --entry src/main.js --out songlist.html page.html page.css
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {bundleModules} from './bundle.mjs';
import {dataSources} from './data_sources.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) throw new Error(`make_page.mjs needs ${name}`);
  return args.splice(at, 2)[1];
};
const modulePath = option('--module');
const entry = option('--entry');
const outPath = option('--out');
const template = readFileSync(args.find((path) => path.endsWith('.html')), 'utf8');
const style = readFileSync(args.find((path) => path.endsWith('.css')), 'utf8');

let bundled;
try {
  bundled = await bundleModules(entry, {minify: true});
} catch (error) {
  console.error(`make_page.mjs: ${error.message}`);
  process.exit(1);
}
// The licence of each package bundled into the page, whole, as a comment before its modules.
const notices = [...bundled.packages].map(([name, folder]) => {
  const licence = readdirSync(folder).find((file) => /^(licen[cs]e|copying)(\.\w+)?$/i.test(file));
  if (!licence) throw new Error(`the bundled package ${name} has no licence file`);
  return `${name}, bundled into this page:\n${readFileSync(join(folder, licence), 'utf8').trim()}`;
});
// The notices of the data the page's own tables are made from (data_sources.mjs), each once.
const web = dirname(fileURLToPath(import.meta.url));
const dataNotices = new Set();
for (const input of bundled.inputs.filter((path) => path.startsWith('src/data/'))) {
  const source = dataSources.find(({module}) => module === input);
  if (!source) throw new Error(`the bundled table ${input} is not in data_sources.mjs`);
  for (const notice of source.notices) dataNotices.add(notice);
}
for (const notice of dataNotices) notices.push(readFileSync(join(web, notice), 'utf8').trim());
const noticeComment = notices.length > 0 ? `/*\n${notices.join('\n\n').replaceAll('*/', '* /')}\n*/\n` : '';
// The core's script defines createSonglistModule, which the page's modules start with.
const script = `// songlist_module.js: the core, compiled to WebAssembly by emscripten\n${readFileSync(modulePath, 'utf8')}\n${noticeComment}${bundled.script}`;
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
