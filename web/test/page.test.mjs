// The page in a real browser: Debian's Chromium, driven by puppeteer-core, loading
// songlist.html from disk. Everything the page shows or saves is checked against the native
// tool run on the same bytes.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync, readdirSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {launchChromium} from './browser.mjs';
import {codes, editions, largestCatalogue, listingSongs, makeCatalogue, nativeDemo, pagePath, recordOffset,
  runNative, scratchFolder, webBuild} from './support.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const folder = scratchFolder();
const downloads = join(folder, 'downloads');
const demo = readFileSync(nativeDemo);
const pageUrl = pathToFileURL(pagePath).href;
const letters = ['C', 'E', 'F', 'J', 'K', 'S', 'V', '5'];

let chromium;
let page;
const requests = [];
const problems = [];

before(async () => {
  chromium = await launchChromium();
  page = await chromium.browser.newPage();
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text());
  });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.setViewport({width: 1100, height: 900});
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready]');
});

after(async () => {
  await chromium?.close();
});

const text = (selector) => page.$eval(selector, (element) => element.textContent);
const statusText = () => text('[role="status"]');

// The rows on screen: [number, title] for each.
const shownRows = () => page.$$eval('#songs tbody tr.song', (rows) =>
  rows.map((row) => [row.cells[0].textContent, row.cells[1].textContent]));

// The language labels, each its letter and its count, in table order.
const languageLabels = () => page.$$eval('input[name="language"]', (radios) =>
  radios.map((radio) => radio.labels[0].textContent));

async function chooseLetter(letter) {
  await page.click(`input[name="language"][value="${letter}"]`);
}

// Opens a catalogue made in the test through the file input, as a person would choose it.
async function chooseFile(bytes, name) {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  const input = await page.$('input[type="file"]');
  const before = await statusText();
  await input.uploadFile(path);
  await page.waitForFunction((old) => document.querySelector('[role="status"]').textContent !== old,
    {}, before).catch(() => {});
}

// Clicks a download button and returns the bytes of the file saved.
async function download(selector, fileName) {
  const path = join(downloads, fileName);
  await page.click(selector);
  for (let wait = 0; wait < 100; wait += 1) {
    if (existsSync(path) && !readdirSync(downloads).some((name) => name.endsWith('.crdownload'))) {
      const size = statSync(path).size;
      await new Promise((resolve) => setTimeout(resolve, 50));
      if (statSync(path).size === size) {
        const bytes = readFileSync(path);
        execFileSync('rm', ['-f', path]);
        return bytes;
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${fileName} was not saved`);
}

async function axeViolations() {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run());
  return results.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

async function setSearch(query) {
  await page.click('#search', {clickCount: 3});
  await page.keyboard.press('Backspace');
  if (query) await page.type('#search', query);
}

// The lines the tool writes besides the listing, for a catalogue whose titles hold no line break.
function messageLines(output) {
  return new TextDecoder().decode(output).split('\n').slice(0, -1)
    .filter((line) => !/^[ \d]{6} /.test(line)).join('\n');
}

describe('the page', () => {
  test('the empty page is accessible', async () => {
    assert.deepEqual(await axeViolations(), []);
    assert.equal(await statusText(), '');
    assert.deepEqual(await page.$$eval('input[name="language"]', (radios) => radios.map((radio) => radio.value)), letters);
  });

  test('the demo catalogue: status, counts and rows for several letters', async () => {
    await chooseLetter('C');
    await page.click('::-p-text(Try the demo catalogue)');
    await page.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
    const counts = {};
    for (const letter of letters) {
      counts[letter] = listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output).length;
    }
    const labels = await languageLabels();
    assert.deepEqual(labels, letters.map((letter) => `${letter} (${counts[letter]})`));
    for (const letter of ['C', 'J', 'K', '5', 'E']) {
      await chooseLetter(letter);
      const native = runNative(demo, 'demo-catalogue.bin', letter, folder);
      assert.equal(await statusText(), messageLines(native.output));
      const songs = listingSongs(native.output);
      assert.equal(await text('#matches'), `${songs.length} of ${songs.length} songs match`);
      const rows = await shownRows();
      assert.ok(rows.length >= 20 && rows.length < 100, `${rows.length} rows on screen`);
      assert.deepEqual(rows, songs.slice(0, rows.length));
      assert.equal(await page.$eval('#songs', (table) => table.getAttribute('aria-rowcount')), String(songs.length + 1));
    }
    // Scrolled to the end, the last songs are on screen.
    await page.$eval('#scroller', (scroller) => { scroller.scrollTop = scroller.scrollHeight; });
    await page.waitForFunction(() => document.querySelector('#songs tbody tr.song:last-of-type')?.getAttribute('aria-rowindex') !== null);
    await new Promise((resolve) => setTimeout(resolve, 100));
    const songs = listingSongs(runNative(demo, 'demo-catalogue.bin', 'E', folder).output);
    const rows = await shownRows();
    assert.deepEqual(rows.at(-1), songs.at(-1));
    assert.deepEqual(await axeViolations(), []);
  });

  test('search filters by number or title, ignoring case', async () => {
    await chooseLetter('E');
    const songs = listingSongs(runNative(demo, 'demo-catalogue.bin', 'E', folder).output);
    for (const query of ['MOON river', 'Heart', '70012', '7000', 'zzz', ' ']) {
      await setSearch(query);
      const wanted = songs.filter(([number, title]) => number.includes(query.toLowerCase()) ||
        title.toLowerCase().includes(query.toLowerCase()));
      assert.equal(await text('#matches'), `${wanted.length} of ${songs.length} songs match`, query);
      const rows = await shownRows();
      assert.deepEqual(rows, wanted.slice(0, rows.length), query);
      assert.equal(rows.length > 0, wanted.length > 0);
    }
    await setSearch('');
    assert.equal(await text('#matches'), `${songs.length} of ${songs.length} songs match`);
  });

  test('both downloads, byte for byte', async () => {
    await chooseLetter('J');
    await setSearch('さくら'); // the downloads hold every song whatever Search holds
    const native = runNative(demo, 'demo-catalogue.bin', 'J', folder);
    assert.ok((await download('#download-listing', 'demo-catalogue-J.txt')).equals(Buffer.from(native.output)));
    const csv = ['number,title', ...listingSongs(native.output).map(([number, title]) => `${number},${title}`)];
    assert.equal((await download('#download-csv', 'demo-catalogue-J.csv')).toString('utf8'), `${csv.join('\r\n')}\r\n`);
    await setSearch('');
  });

  test('printing gives the songbook: every song of the letter, or those Search matches', async () => {
    await chooseLetter('K');
    const native = runNative(demo, 'demo-catalogue.bin', 'K', folder);
    const songs = listingSongs(native.output);
    const printed = async () => {
      const pdf = join(folder, 'songbook.pdf');
      writeFileSync(pdf, await page.pdf({format: 'A4'}));
      return execFileSync('pdftotext', ['-layout', pdf, '-'], {maxBuffer: 1 << 26}).toString('utf8')
        .split('\n').map((line) => line.trim().replace(/\s+/g, ' ')).filter((line) => line !== '');
    };
    // pdftotext may drop the blank between CJK words: rows are compared without blanks.
    const squeeze = (line) => line.replace(/\s+/g, '');
    let lines = await printed();
    assert.equal(lines[0], new TextDecoder().decode(native.output).split('\n')[0]);
    assert.ok(!lines.some((line) => /Search|Download|Catalogue|Language/.test(line)), 'no controls are printed');
    assert.equal(lines[1], 'Number Title');
    const rows = (from) => from.slice(1).filter((line) => line !== 'Number Title').map(squeeze);
    assert.deepEqual(rows(lines), songs.map(([number, title]) => squeeze(number + title)));
    await setSearch('바다');
    lines = await printed();
    const wanted = songs.filter(([, title]) => title.includes('바다'));
    assert.ok(wanted.length > 100 && wanted.length < songs.length);
    assert.deepEqual(rows(lines), wanted.map(([number, title]) => squeeze(number + title)));
    await setSearch('');
  });

  test('a damaged catalogue: its message, and the rows before the damage', async () => {
    const damaged = new Uint8Array(demo);
    const at = recordOffset(demo, editions[0].offset, 12345);
    damaged[at] = 2;
    await chooseLetter('S');
    await chooseFile(damaged, 'damaged.bin');
    const native = runNative(damaged, 'damaged.bin', 'S', folder);
    assert.equal(native.status, 1);
    const expected = `30534 songs (S), read from 0x0025e0\ndamaged.bin damaged at 0x${at.toString(16).padStart(6, '0')}`;
    assert.equal(await statusText(), expected);
    assert.equal(messageLines(native.output), expected);
    const songs = listingSongs(native.output);
    assert.ok(songs.length > 1000 && songs.length < 2000);
    assert.equal(await text('#matches'), `${songs.length} of ${songs.length} songs match`);
    assert.deepEqual(await shownRows(), songs.slice(0, (await shownRows()).length));
    // The counts are those of the records before the damage.
    const counts = Object.fromEntries(letters.map((letter) => [letter,
      listingSongs(runNative(damaged, 'damaged.bin', letter, folder).output).length]));
    const labels = await languageLabels();
    assert.deepEqual(labels, letters.map((letter) => `${letter} (${counts[letter]})`));
    assert.ok((await download('#download-listing', 'damaged-S.txt')).equals(Buffer.from(native.output)));
    // Cut before its records: the summary line, the message, and no song of any letter.
    await chooseFile(demo.subarray(0, 100), 'cut.bin');
    assert.equal(await statusText(), messageLines(runNative(demo.subarray(0, 100), 'cut.bin', 'S', folder).output));
    assert.equal(await statusText(), '30534 songs (S), read from 0x0025e0\ncut.bin damaged at 0x0025e0');
    assert.deepEqual(await languageLabels(), letters.map((letter) => `${letter} (0)`));
  });

  test('a file that cannot be read, chosen before the last listing made its search texts', async () => {
    // The demo is listed; before the page's next task, a file whose read fails is dropped.
    const shown = await page.evaluate(() => new Promise((resolve) => {
      const status = document.querySelector('[role="status"]');
      const arrayBuffer = Blob.prototype.arrayBuffer;
      const observer = new MutationObserver(() => {
        observer.disconnect();
        Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('The file is gone.', 'NotReadableError'));
        const dropped = new DataTransfer();
        dropped.items.add(new File(['x'], 'gone.bin'));
        dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
        setTimeout(() => {
          Blob.prototype.arrayBuffer = arrayBuffer;
          resolve(status.textContent);
        }, 50);
      });
      status.textContent = '';
      observer.observe(status, {childList: true, characterData: true, subtree: true});
      document.getElementById('demo').click();
    }));
    assert.equal(shown, 'gone.bin cannot be read (The file is gone.)');
    assert.equal(await page.$eval('#listing', (section) => section.hidden), true);
    assert.deepEqual(problems, []);
    // Choosing a letter lists nothing: no catalogue is shown.
    await chooseLetter('J');
    assert.equal(await statusText(), 'gone.bin cannot be read (The file is gone.)');
  });

  test('titles keep every byte, and controls show without breaking a row', async () => {
    const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) =>
      typeof part === 'string' ? [...new TextEncoder().encode(part)] : [part]));
    const records = [];
    for (let index = 0; index < editions[0].count; index += 1) {
      if (index === 0) records.push({code: codes.E, index, title: bytes(0xef, 0xbb, 0xbf, 'byte order mark')});
      else if (index === 1) records.push({code: codes.E, index, title: bytes('next', 0xc2, 0x85, 'line', 0xc2, 0x9f, 0)});
      else if (index === 2) records.push({code: codes.F, index, title: bytes('x', 0x81, 'y', 0x9d, 'z', 0x80)});
      else records.push({code: codes.K, index, title: 'x'});
    }
    const catalogue = makeCatalogue(editions[0], records);
    await chooseLetter('E');
    await chooseFile(catalogue, 'controls.bin');
    const shown = [['700001', '\ufeffbyte order mark'], ['700002', 'next<U+0085>line<U+009F>␀']];
    assert.match(await text('#encoding-used'), /utf-8/);
    assert.deepEqual(await shownRows(), shown);
    const heights = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().height));
    assert.ok(heights.every((height) => height < 40), String(heights));
    assert.equal((await download('#download-csv', 'controls-E.csv')).toString('utf8'),
      `number,title\r\n${shown.map((row) => row.join(',')).join('\r\n')}\r\n`);
    assert.ok((await download('#download-listing', 'controls-E.txt')).equals(Buffer.from(runNative(catalogue, 'controls.bin', 'E', folder).output)));
    // Bytes that Windows-1252 leaves undefined decode to C1 controls.
    await chooseLetter('F');
    await page.select('#encoding', 'windows-1252');
    assert.deepEqual(await shownRows(), [['200003', 'x<U+0081>y<U+009D>z€']]);
    await page.select('#encoding', 'auto');
  });

  test('an unknown file', async () => {
    await chooseFile(Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt');
    assert.equal(await statusText(), 'notes.txt unknow file');
    assert.equal(await page.$$eval('#songs tbody tr.song', (rows) => rows.length), 0);
  });

  test('auto picks the encoding that decodes every title of the letter', async () => {
    const hex = (digits) => Uint8Array.from(digits.match(/../g), (pair) => parseInt(pair, 16));
    const japanese = [['82b382ad82e7', 'さくら'], ['96e98bf3836d838083528345', '夜空ノムコウ'],
      ['8c4e82c689c48dd582e8', '君と夏祭り']];
    const chinese = [['a4ebab47a54eaaeda7daaabaa4df', '月亮代表我的心'], ['b2a2bb65bb65', '甜蜜蜜'],
      ['a470abb0ac47a8c6', '小城故事']];
    const records = [];
    for (let index = 0; index < editions[0].count; index += 1) {
      if (index < 3) records.push({code: codes.J, index, title: hex(japanese[index][0])});
      else if (index < 6) records.push({code: codes.C, index: index - 3, title: hex(chinese[index - 3][0])});
      else if (index === 6) records.push({code: codes.E, index: 0, title: 'tab\there\0nul\r\nend\x7f'});
      else records.push({code: codes.F, index, title: 'x'});
    }
    const bytes = makeCatalogue(editions[0], records);
    await chooseLetter('J');
    await chooseFile(bytes, 'encodings.bin');
    assert.equal(await statusText(), '30534 songs (J), read from 0x0025e0');
    assert.match(await text('#encoding-used'), /shift_jis/);
    assert.deepEqual(await shownRows(), japanese.map(([, title], index) => [String(400001 + index), title]));
    await chooseLetter('C');
    assert.match(await text('#encoding-used'), /big5/);
    assert.deepEqual(await shownRows(), chinese.map(([, title], index) => [String(600001 + index), title]));
    // Control bytes show as control pictures and keep to their row.
    await chooseLetter('E');
    assert.deepEqual(await shownRows(), [['700001', 'tab␉here␀nul␍␊end␡']]);
    const rowHeights = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().height));
    assert.ok(rowHeights[0] < 40);
    // The CSV holds the title as shown; the listing the raw bytes.
    assert.equal((await download('#download-csv', 'encodings-E.csv')).toString('utf8'), 'number,title\r\n700001,tab␉here␀nul␍␊end␡\r\n');
    assert.ok((await download('#download-listing', 'encodings-E.txt')).equals(Buffer.from(runNative(bytes, 'encodings.bin', 'E', folder).output)));
    // A chosen encoding is used as it is.
    await chooseLetter('J');
    await page.select('#encoding', 'windows-1252');
    assert.equal((await shownRows())[0][1], '‚³‚­‚ç');
    await page.select('#encoding', 'auto');
  });

  test('a file too large for the module\'s memory is reported, and the last listing not kept', async () => {
    // A page whose module memory cannot grow from its first 16 MiB.
    const small = await chromium.browser.newPage();
    try {
      await small.evaluateOnNewDocument(() => {
        WebAssembly.Memory.prototype.grow = () => { throw new RangeError('no more memory'); };
      });
      await small.goto(pageUrl);
      await small.waitForSelector('html[data-ready]');
      await small.click('input[name="language"][value="E"]');
      await small.click('::-p-text(Try the demo catalogue)');
      await small.waitForFunction(() => document.querySelector('[role="status"]').textContent !== '');
      // The largest catalogue, with more bytes after it than the memory holds.
      const largest = largestCatalogue();
      const large = new Uint8Array(20 << 20);
      large.set(largest);
      const path = join(folder, 'large.bin');
      writeFileSync(path, large);
      await (await small.$('input[type="file"]')).uploadFile(path);
      await small.waitForFunction(() => /^(large|30926)\.bin/.test(document.querySelector('[role="status"]').textContent));
      const status = () => small.$eval('[role="status"]', (element) => element.textContent);
      assert.equal(await status(), 'large.bin cannot be read (Cannot allocate memory)');
      assert.equal(await small.$eval('#listing', (section) => section.hidden), true);
      // Neither the demo's listing nor the large file is kept to be listed for another letter.
      await small.click('input[name="language"][value="J"]');
      assert.equal(await status(), 'large.bin cannot be read (Cannot allocate memory)');
      // The module lists again.
      await small.click('::-p-text(Try the demo catalogue)');
      await small.waitForFunction(() => /^30534/.test(document.querySelector('[role="status"]').textContent));
    } finally {
      await small.close();
    }
  });

  test('the page makes no network request, and its policy forbids them', async () => {
    const outside = () => requests.filter((url) => url !== pageUrl && !/^(data|blob):/.test(url));
    assert.deepEqual(outside(), []);
    // What the policy does with a script, an image and a fetch that are not the page's own.
    const violations = await page.evaluate(() => new Promise((resolve) => {
      const seen = [];
      document.addEventListener('securitypolicyviolation', (event) => seen.push(event.effectiveDirective));
      const script = document.createElement('script');
      script.textContent = 'window.injected = true';
      document.body.append(script);
      new Image().src = 'http://127.0.0.1:9/probe.png';
      fetch('http://127.0.0.1:9/probe').catch(() => {});
      setTimeout(() => resolve(seen), 500);
    }));
    assert.deepEqual(violations.sort(), ['connect-src', 'img-src', 'script-src-elem']);
    assert.equal(await page.evaluate(() => window.injected), undefined);
  });

  test('the page shown with a listing is accessible, and nothing went wrong in it', async () => {
    await page.click('::-p-text(Try the demo catalogue)');
    await chooseLetter('J');
    assert.deepEqual(await axeViolations(), []);
    await page.screenshot({path: join(webBuild, 'page.png')});
    assert.deepEqual(problems.filter((problem) => !/probe|injected|Content Security Policy/.test(problem)), []);
  });
});
