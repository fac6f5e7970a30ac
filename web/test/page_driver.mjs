// How the browser tests drive the page. Each engine is launched once for a file's tests, every
// test gets a fresh page on its first screen (in a browser context of its own, so that nothing
// one test stored or left on screen reaches the next), and each helper does what a person does
// (chooses a file or the demo, picks a letter, types a search) and waits until the page shows
// the outcome. In a describe's body:
//
//   const browser = useBrowser(engine);
//   test('...', async () => {
//     const page = await browser.open();
//     await chooseFile(page, bytes, 'songs.bin', {letter: 'E'});
//     assert.equal(await statusText(page), '...');
//   });
//
// Every page is closed after its test, and the test fails if that page threw, logged an error or
// a warning, or asked for anything but itself (takeProblems and takeRequests are for a test that
// provokes some). What a page saves is kept in the page instead of downloaded (see saved). The
// helpers take the puppeteer page, whose own methods do everything else; they read the page in
// one page.evaluate each, since Firefox's driver takes many times as long for an element's
// handle ($eval).
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, afterEach, before} from 'node:test';

import {engines, launchBrowser} from '../support/browsers.mjs';
import {pagePath} from '../support/builds.mjs';
import {scratchFolder} from './support.mjs';

// ENGINES=firefox (or chromium) runs one engine's tests only.
export const testedEngines = process.env.ENGINES ? process.env.ENGINES.split(',') : engines;

export const pageUrl = pathToFileURL(pagePath).href;
const folder = scratchFolder();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// What each page opened here has shown of itself going wrong: {problems, requests}.
const watched = new WeakMap();

// A request the page makes of itself: its own file, and what it makes in memory.
const ownRequest = (url) => url === pageUrl || /^(data|blob):/.test(url);

// Run in the page before its own scripts, at every load. What the page saves is kept in
// `window.saves` ({blob, name}) instead of downloaded, unless `window.reallyDownload` is set;
// `window.statusDraws` counts the times the status is drawn, so that a wait sees it drawn anew
// even in the same words.
function watchPage() {
  window.saves = [];
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.saves.push({blob});
    return createObjectURL.call(URL, blob);
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download || window.reallyDownload) return click.call(this);
    window.saves.at(-1).name = this.download;
  };
  window.statusDraws = 0;
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => { window.statusDraws += 1; })
      .observe(document.querySelector('[role="status"]'), {childList: true, characterData: true, subtree: true});
  });
}

// One launch of an engine, and the pages opened in it. A browser that serves several tests opens
// each page in a browser context of its own; one launched for a test alone opens them in its own
// window's, as a person has it (Chromium tells a page in another context only the first of the
// languages its user prefers).
class BrowserSession {
  #launched = null;
  #opened = [];
  #isolated;

  constructor(engine, {isolated}) {
    this.engine = engine;
    this.#isolated = isolated;
  }

  async launch(options) {
    this.#launched = await launchBrowser(this.engine, options);
  }

  // puppeteer's Browser, for what the driver does not do.
  get browser() {
    return this.#launched.browser;
  }

  // A fresh page on its first screen, ready, in a window `viewport` (puppeteer's) in size;
  // `beforeLoad`: a function run in the page before its own scripts, at every load.
  async open({viewport = {width: 1100, height: 900}, beforeLoad} = {}) {
    const context = this.#isolated ? await this.browser.createBrowserContext() : null;
    const page = await (context ?? this.browser).newPage();
    const seen = {problems: [], requests: []};
    watched.set(page, seen);
    this.#opened.push({context, page});
    page.on('pageerror', (error) => seen.problems.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') seen.problems.push(message.text());
    });
    page.on('request', (request) => {
      if (!ownRequest(request.url())) seen.requests.push(request.url());
    });
    await page.setViewport(viewport);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    return page;
  }

  // Closes the pages opened since the last call; fails if one of them went wrong.
  async closePages() {
    const opened = this.#opened.splice(0);
    await Promise.all(opened.map(({context, page}) => (context ?? page).close()));
    const seen = opened.map(({page}) => watched.get(page));
    assert.deepEqual(seen.flatMap(({problems}) => problems), [], 'errors or warnings in the page');
    assert.deepEqual(seen.flatMap(({requests}) => requests), [], 'requests beyond the page');
  }

  async close() {
    await this.#launched?.close();
  }
}

// In a describe's body: `engine` launched (with support/browsers.mjs's `options`) before its
// tests and closed after them; the pages of each test closed and checked after it. Returns the
// session: `await session.open(options)` gives a test a fresh page.
export function useBrowser(engine, options = {}) {
  const session = new BrowserSession(engine, {isolated: true});
  before(() => session.launch(options));
  afterEach(() => session.closePages());
  after(() => session.close());
  return session;
}

// In a test that needs a browser of its own (the languages its user prefers, a colour scheme):
// runs `body(session)` with `engine` launched with `options`, then checks and closes its pages.
export async function withBrowser(engine, options, body) {
  const session = new BrowserSession(engine, {isolated: false});
  try {
    await session.launch(options);
    await body(session);
    await session.closePages();
  } finally {
    await session.close();
  }
}

// What the page shows.

// The text of the element `selector`; fails when there is none.
export const text = (page, selector) => page.evaluate((wanted) => {
  const element = document.querySelector(wanted);
  if (!element) throw new Error(`no element ${wanted}`);
  return element.textContent;
}, selector);

// The status in sentences, and the tool's own lines beside it.
export const statusText = (page) => text(page, '[role="status"]');
export const toolText = (page) => text(page, '#tool-output');

// The rows drawn: [number, title] each.
export const shownRows = (page) => page.evaluate(() => [...document.querySelectorAll('#songs tbody tr.song')]
  .map((row) => [row.cells[0].textContent, row.cells[1].textContent]));

// Waits until a row drawn shows `row` ([number, title]) as a person sees it (after a scroll, the
// table draws the rows in view in the next frame), and returns the rows drawn.
export async function rowDrawn(page, [number, title]) {
  await page.waitForFunction((wanted) => [...document.querySelectorAll('#songs tbody tr.song')]
    .some((row) => row.cells[0].textContent === wanted[0] && row.cells[1].textContent === wanted[1]),
  {}, [number, title])
    .catch(async (error) => {
      const drawn = JSON.stringify(await shownRows(page));
      throw new Error(`no row shows ${number} "${title}"; drawn: ${drawn} (${error.message})`);
    });
  return shownRows(page);
}

// Whether the page is on its first screen: no catalogue chosen yet.
export const onFirstScreen = (page) => page.evaluate(() => document.body.classList.contains('first-screen'));

// The script each letter names beside its count, once every letter's is found (they are found
// after the first paint, a letter at a time): for a catalogue with songs in every letter.
export async function lettersScripts(page) {
  await page.waitForFunction(() => [...document.querySelectorAll('#languages .script')]
    .every((script) => script.textContent));
  return page.evaluate(() => [...document.querySelectorAll('#languages .script')].map((script) => script.textContent));
}

// What a person does.

// Does `act()` and waits until the page draws its status anew, in the words `expected` when
// they are given (a string, or a RegExp they match), and the rows of its listing if it shows
// one. Returns the status.
export async function statusAfter(page, act, expected) {
  const drawn = await page.evaluate(() => window.statusDraws);
  await act();
  const wanted = expected instanceof RegExp ? {source: expected.source, flags: expected.flags}
    : expected === undefined ? null : {text: expected};
  try {
    await page.waitForFunction((before, want) => {
      if (window.statusDraws <= before) return false;
      const status = document.querySelector('[role="status"]').textContent;
      const reads = !want || ('text' in want ? status === want.text : new RegExp(want.source, want.flags).test(status));
      if (!reads) return false;
      const listed = !document.getElementById('listing').hidden && !document.getElementById('scroller').hidden;
      return !listed || document.querySelector('#songs tbody tr.song') !== null;
    }, {}, drawn, wanted);
  } catch (error) {
    const now = await statusText(page).catch(() => '(no page)');
    const as = wanted ? ` as ${expected}` : '';
    throw new Error(`the status was not drawn anew${as}: it reads "${now}" (${error.message})`);
  }
  return statusText(page);
}

// Opens a catalogue holding `bytes` by the file input, from a file named `name`; with `letter`,
// picked first (see pickLetter); `expected`, the status it waits for (see statusAfter).
export async function chooseFile(page, bytes, name, {letter, expected} = {}) {
  if (letter) await pickLetter(page, letter);
  const path = join(folder, name);
  writeFileSync(path, bytes);
  const input = await page.$('input[type="file"]');
  return statusAfter(page, () => input.uploadFile(path), expected);
}

// Drops a file holding `bytes`, named `name`, on the page (a drop event made in the page).
export function dropFile(page, bytes, name) {
  return statusAfter(page, () => page.evaluate((content, fileName) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([Uint8Array.from(content)], fileName));
    dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, cancelable: true}));
  }, [...bytes], name));
}

// Opens the demo catalogue by its button.
export const openDemo = (page) => statusAfter(page, () => page.click('#demo'));

// Clicks the radio of `letter`, and waits for its listing when that is another letter's than the
// one listed. The letters can be picked once a catalogue is open: on the first screen, the demo
// catalogue is opened first.
export async function pickLetter(page, letter) {
  if (await onFirstScreen(page)) await openDemo(page);
  const radio = `input[name="language"][value="${letter}"]`;
  const relists = await page.evaluate((selector) => !document.querySelector(selector).checked &&
    !document.getElementById('listing').hidden, radio);
  // Clicked where it is when the click comes: the letters' scripts, found after the paint, may
  // move the radios between a look at where one is and a mouse's click there.
  const click = () => page.$eval(radio, (input) => input.click());
  if (relists) await statusAfter(page, click);
  else await click();
}

// Types `query` in the search box, emptied first ('' empties it), and waits until the search
// has looked at every song.
export async function search(page, query) {
  await page.click('#search', {clickCount: 3});
  await page.keyboard.press('Backspace');
  await page.evaluate(() => {
    const box = document.getElementById('search');
    box.value = '';
    box.dispatchEvent(new Event('input'));
  });
  if (query) await page.type('#search', query);
  // Keys typed reach the page one after another: a frame after the last, the page has seen it
  // (before, it may still show what the keys before found: the empty state after "zz" of
  // "zzz"). A search typed as the rows first show looks among the songs made searchable so far,
  // and its rows are busy until it has looked at every song; the more it finds show a frame on.
  await nextFrame(page);
  await page.waitForFunction(() => !document.getElementById('scroller').hasAttribute('aria-busy'));
  await nextFrame(page);
}

// Waits for the page's next frame, in which the rows asked for before it are drawn.
export const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// Clicks the save button `selector` and returns what the page saved: {name, bytes}.
export async function saved(page, selector) {
  await page.evaluate(() => { window.saves = []; });
  await page.click(selector);
  await page.waitForFunction(() => window.saves.length > 0 && window.saves[0].name);
  const file = await page.evaluate(async () => {
    const {blob, name} = window.saves[0];
    return {name, bytes: [...new Uint8Array(await blob.arrayBuffer())]};
  });
  return {name: file.name, bytes: Buffer.from(file.bytes)};
}

// What went wrong.

// The page's errors, and its console's errors and warnings, so far.
export const problems = (page) => [...watched.get(page).problems];
// The same, forgotten: for a test that provokes some, to check them itself.
export const takeProblems = (page) => watched.get(page).problems.splice(0);

// The requests the page made beyond its own file and what it makes in memory, so far.
export const outsideRequests = (page) => [...watched.get(page).requests];
// The same, forgotten: for a test that provokes some.
export const takeRequests = (page) => watched.get(page).requests.splice(0);

// What axe-core finds wrong with the page as it is now: "rule: where" each.
export async function axeViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run());
  return results.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}
