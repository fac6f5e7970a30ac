// The page's speed on the largest catalogue (30926 records of 255 bytes, all E), in headless
// Chromium: from choosing the file to the first rows on screen, and from a keystroke in Search
// to the rows updated on screen; from a click on another letter of a large catalogue of every
// letter to its rows on screen; then where the time of the first goes: the page's own
// measures of each step, and detection, decoding and folding timed apart in node (the same
// engine, V8). Then the page on a phone at 1x, 4x and 6x CPU (Chromium's throttling), a table
// for each rate: the first rows, the longest task after them, a keystroke right after them and
// once the page is idle, a letter switch, a page-language switch and a songbook of 20,000
// titles. Needs the web build and `npm ci` in web/ (see the README, "In the browser").
//
//   node bench/page.mjs            RUNS=31 node bench/page.mjs for more runs
//   RATES=6 node bench/page.mjs    the phone at 6x only; RATES= for none
//   SONGLIST_WEB_BUILD=<folder> node bench/page.mjs    another build of the page
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {loadCore} from '../web/src/core/wasm_core.js';
import {decodeTitles, detectEncoding} from '../web/src/text/title_encodings.js';
import {matchingSongs, searchTexts} from '../web/src/text/title_search.js';
import {launchBrowser} from '../web/support/browsers.mjs';
import {modulePath, pagePath} from '../web/support/builds.mjs';
import {codes, editions, largestCatalogue, makeCatalogue} from '../web/support/catalogues.mjs';

const runs = Number(process.env.RUNS || 15);
const folder = mkdtempSync(join(tmpdir(), 'songlist-bench-'));
const file = join(folder, 'largest.cat');
const catalogue = largestCatalogue();
writeFileSync(file, catalogue);
// A catalogue as large, of every letter in turn: about 3900 songs a letter.
const mixedFile = join(folder, 'mixed.cat');
const letterCodes = Object.values(codes);
const mixedCatalogue = makeCatalogue(editions[1], Array.from({length: editions[1].count}, (_, index) =>
  ({code: letterCodes[index % letterCodes.length], index, title: String.fromCharCode(97 + (index % 26)).repeat(251)})));
writeFileSync(mixedFile, mixedCatalogue);

const {browser, close} = await launchBrowser('chromium');
const page = await browser.newPage();
await page.setViewport({width: 1100, height: 900});
// The page's measuring hook (its model's `measure`): each step it names, as a performance measure.
await page.evaluateOnNewDocument(() => {
  window.songlistMeasure = (name, step) => {
    const start = performance.now();
    const measured = () => performance.measure(name, {start});
    let result;
    try {
      result = step();
    } catch (error) {
      measured();
      throw error;
    }
    if (typeof result?.then === 'function') return result.finally(measured);
    measured();
    return result;
  };
});
// And the probe that tells when the frame showing each outcome is painted.
await page.evaluateOnNewDocument(installPageProbe);
const pageUrl = pathToFileURL(pagePath).href;

// Arms the page's probe (installPageProbe): `window.benchResult` resolves with the milliseconds
// from the event `start` (its timeStamp) to the end of the first frame painted once `done` (a
// function, or its source) holds: the rows, or the tool's lines that name the listing.
// `window.benchBegan` is when the page saw that event, for the page's own measures after it.
function armTimer(start, done) {
  return page.evaluate((eventName, doneSource) => {
    addEventListener(eventName, () => { window.benchBegan = performance.now(); }, {capture: true, once: true});
    pageProbe.armWhen(eventName, doneSource);
    window.benchResult = pageProbe.awaited().then(({took}) => took);
  }, start, typeof done === 'string' ? done : done.toString());
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (what, values) => `| ${what} | ${median(values).toFixed(1)} | ${Math.max(...values).toFixed(1)} |`;
// The tool's own lines (under the status in sentences) name the catalogue listed.
const listed = () => document.querySelector('#tool-output').textContent.startsWith('30926') &&
  document.querySelectorAll('#songs tbody tr.song').length > 0;

// Chooses the largest catalogue; returns the time to its rows on screen and the page's measures.
async function chooseLargest() {
  await page.click('#demo'); // another catalogue in between, so that each choice lists anew
  await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30534'));
  await armTimer('change', listed);
  await (await page.$('input[type="file"]')).uploadFile(file);
  const took = await page.evaluate(() => window.benchResult);
  return {took, steps: await pageSteps()};
}

// The page's measures of the steps since the timer's event: those of the catalogue chosen, once
// the steps left for after the first paint have run too.
const pageSteps = async () => {
  await new Promise((resolve) => setTimeout(resolve, 300));
  // A step the page does a slice at a time (decoding the rest, the search texts) is measured
  // once a slice: its time is the sum.
  return page.evaluate(() => {
    const steps = {};
    for (const measure of performance.getEntriesByType('measure')) {
      if (measure.startTime >= window.benchBegan) steps[measure.name] = (steps[measure.name] ?? 0) + measure.duration;
    }
    return steps;
  });
};
const addSteps = (to, measured) => {
  for (const [name, duration] of Object.entries(measured)) (to[name] ??= []).push(duration);
};

// A first load: a page just loaded, no letter picked: the page counts the songs of every
// letter, then lists the one with the most.
const firstLoad = [];
const firstSteps = {};
for (let run = 0; run < runs + 1; run += 1) {
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready]');
  await armTimer('change', listed);
  await (await page.$('input[type="file"]')).uploadFile(file);
  const took = await page.evaluate(() => window.benchResult);
  if (run === 0) continue; // the first run warms the browser up
  firstLoad.push(took);
  addSteps(firstSteps, await pageSteps());
}

await page.goto(pageUrl);
await page.waitForSelector('html[data-ready]');
// The letters can be picked once a catalogue is open.
await page.click('#demo');
await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30534'));
await page.click('input[name="language"][value="E"]');
const opened = [];
const steps = {};
for (let run = 0; run < runs + 1; run += 1) {
  const {took, steps: measured} = await chooseLargest();
  if (run === 0) continue;
  opened.push(took);
  addSteps(steps, measured);
}
const rowsInDocument = await page.$$eval('#songs tbody tr', (rows) => rows.length);

await new Promise((resolve) => setTimeout(resolve, 200));
const strokes = [['first', 'q'], ['narrowing', 'q'], ['widening', 'Backspace'], ['cleared', 'Backspace'],
  ['digit', '7']];
const keystrokes = Object.fromEntries(strokes.map(([kind]) => [kind, []]));
const matched = {};
for (let run = 0; run < runs + 1; run += 1) {
  await page.$eval('#search', (search) => { search.value = ''; search.dispatchEvent(new Event('input')); });
  await page.focus('#search');
  for (const [kind, key] of strokes) {
    await armTimer('keydown', () => true);
    await page.keyboard.press(key);
    const took = await page.evaluate(() => window.benchResult);
    if (run > 0) keystrokes[kind].push(took);
    matched[kind] = await page.$eval('#matches', (element) => element.textContent);
  }
}

// A letter switch: the catalogue of every letter open, a click on another letter; no search.
await page.$eval('#search', (search) => { search.value = ''; search.dispatchEvent(new Event('input')); });
await (await page.$('input[type="file"]')).uploadFile(mixedFile);
await page.waitForFunction(() => document.querySelector('#tool-output').textContent.startsWith('30926 songs (E)'));
await pageSteps(); // the steps left for after the paint
const switches = [];
const switchSteps = {};
const switchLetters = ['J', 'K', 'C', 'E'];
for (let run = 0; run < runs + 1; run += 1) {
  const letter = switchLetters[run % switchLetters.length];
  await armTimer('click', `() => document.querySelector('#tool-output').textContent.startsWith('30926 songs (${letter})')`);
  await page.click(`input[name="language"][value="${letter}"]`);
  const took = await page.evaluate(() => window.benchResult);
  const measured = await pageSteps();
  if (run === 0) continue;
  switches.push(took);
  addSteps(switchSteps, measured);
}
const switchedSongs = await page.$eval('#matches', (element) => element.textContent);
await close();

// The steps of the module, decoding and searching apart, in node on the same bytes.
const core = await loadCore(createRequire(import.meta.url)(modulePath));
const timedInNode = (step) => {
  const times = [];
  let value;
  for (let run = 0; run < runs + 1; run += 1) {
    const start = performance.now();
    value = step();
    if (run > 0) times.push(performance.now() - start);
  }
  return {times, value};
};
// The times of `step` on a session opened for it each run and closed after, the opening not
// counted: a count is made once a session.
function timedOnSession(bytes, step) {
  const times = [];
  for (let run = 0; run < runs + 1; run += 1) {
    const opened = core.open(bytes);
    const start = performance.now();
    step(opened);
    if (run > 0) times.push(performance.now() - start);
    opened.close();
  }
  return times;
}
const session = core.open(catalogue);
const result = session.list('largest.cat', 'E');
const mixed = core.open(mixedCatalogue);
const nodeSteps = {
  'opening the catalogue in the module, then closing it': timedInNode(() => core.open(catalogue).close()).times,
  'counting (the module)': timedOnSession(catalogue, (opened) => opened.counts),
  'listing (the module)': timedInNode(() => session.list('largest.cat', 'E')).times,
  'listing another letter of the mixed catalogue (the module)': timedInNode(() => mixed.list('mixed.cat', 'J')).times,
  'detection (detectEncoding)': timedInNode(() => detectEncoding(catalogue, result.songs)).times,
  'decoding, encoding chosen': timedInNode(() => decodeTitles(catalogue, result.songs, 'utf-8')).times,
  'decoding with auto (detection included)': timedInNode(() => decodeTitles(catalogue, result.songs,
    detectEncoding(catalogue, result.songs))).times,
};
const titles = decodeTitles(catalogue, result.songs, detectEncoding(catalogue, result.songs));
const folded = timedInNode(() => searchTexts(result.songs.numbers, titles));
nodeSteps['folding every title (searchTexts)'] = folded.times;
nodeSteps['one search among them all, "q"'] = timedInNode(() => matchingSongs(folded.value, 'q')).times;
session.close();
mixed.close();

console.log(`The page on the largest catalogue, headless Chromium, ${runs} runs after a warm-up`);
console.log('');
console.log('| from … to the frame painted with the rows | median ms | slowest ms |');
console.log('|---|---|---|');
console.log(row('choosing the file, `E` already chosen', opened));
console.log(row('choosing the file on a first load (no letter picked yet)', firstLoad));
console.log(row(`first keystroke in Search: \`q\` (${matched.first})`, keystrokes.first));
console.log(row(`a keystroke that narrows: \`qq\` (${matched.narrowing})`, keystrokes.narrowing));
console.log(row(`Backspace that widens again: \`q\` (${matched.widening})`, keystrokes.widening));
console.log(row(`Backspace that clears the search (${matched.cleared})`, keystrokes.cleared));
console.log(row(`a digit: \`7\` (${matched.digit})`, keystrokes.digit));
console.log(row(`another letter of a catalogue of every letter (${switchedSongs})`, switches));
console.log('');
console.log('Where the time goes, as the page measures its steps:');
console.log('');
console.log('| step | median ms, file chosen, `E` chosen | file chosen, first load | another letter |');
console.log('|---|---|---|---|');
// A step that one of them does not take (a letter already chosen needs no count) shows as –.
const stepMedian = (times) => (times ? median(times).toFixed(1) : '–');
for (const name of new Set([...Object.keys(firstSteps), ...Object.keys(steps), ...Object.keys(switchSteps)])) {
  console.log(`| ${name} | ${stepMedian(steps[name])} | ${stepMedian(firstSteps[name])} | ${stepMedian(switchSteps[name])} |`);
}
const rest = (total, measured) => (median(total) - ['read', 'open', 'count', 'list', 'detect', 'decode', 'table']
  .reduce((sum, name) => sum + median(measured[name] ?? [0]), 0)).toFixed(1);
console.log(`| the rest: the event, style, layout and the first paint | ${rest(opened, steps)} | ${rest(firstLoad, firstSteps)} | ${
  rest(switches, switchSteps)} |`);
console.log('');
console.log('The same steps apart, in node:');
console.log('');
console.log('| step | median ms |');
console.log('|---|---|');
for (const [name, times] of Object.entries(nodeSteps)) console.log(`| ${name} | ${median(times).toFixed(1)} |`);
console.log('');
console.log(`Table rows in the document with 30926 songs listed: ${rowsInDocument}, two of them spacers.`);

// The page on a phone: Chromium's CPU slowed by each rate in RATES (the DevTools protocol's
// Emulation.setCPUThrottlingRate; 4 and 6 stand for phones, 6 a low one), on a phone's screen.
// It drives the page only as a user does, through its controls (the ids of page.html), each run
// in a browser context of its own, as a first visit; and it waits for what is on screen, never
// for a time. Each figure runs from the user's event (its timeStamp: a key waits there while
// the page is busy) to the end of the first frame painted with what the user waits for.
const rates = (process.env.RATES ?? '1,4,6').split(',').filter(Boolean).map(Number);
const phoneScreen = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// What the benchmark watches in the page, on the desktop and on the phone, put there before the
// page's own script: the long tasks (a PerformanceObserver of 'longtask' entries: every task over
// 50 ms) and, for each action, when the frame that shows its outcome is painted.
function installPageProbe() {
  const longTasks = [];
  const keep = (entries) => {
    for (const entry of entries) longTasks.push({start: entry.startTime, duration: entry.duration});
  };
  const tasks = new PerformanceObserver((list) => keep(list.getEntries()));
  tasks.observe({type: 'longtask', buffered: true});

  // The song rows on screen: the table's rows of a number and a title, in nothing hidden.
  const songRows = () => [...document.querySelectorAll('#songs tbody tr')]
    .filter((row) => row.cells.length >= 2 && !row.closest('[hidden]'));
  const firstRows = () => songRows().slice(0, 3).map((row) => row.textContent).join('\n');
  // What the user waits for, by name.
  const outcomes = {
    rows: () => songRows().length > 0,
    // Only rows whose number or title holds `query`.
    matching: (query) => {
      const rows = songRows();
      return rows.length > 0 && rows.every((row) => row.textContent.toLowerCase().includes(query));
    },
    firstRowsAre: (texts) => songRows().length > 0 && firstRows() === texts,
    // The rows of `letter`, as the tool's summary line names it, in place of `before`.
    letter: (letter, before) => document.getElementById('tool-output').textContent.includes(`songs (${letter})`) &&
      songRows().length > 0 && firstRows() !== before,
    // The page in the language `code`, its words in place of `heading`.
    pageIn: (code, heading) => document.documentElement.lang === code &&
      document.getElementById('listing-heading').textContent !== heading,
  };

  // The frames, while an outcome is awaited: a callback first among each frame's, and a resize
  // observation that the same frame reports after its callbacks and layout. A change made
  // between the two is painted in that frame; one made in a task, in the next. A task posted
  // from the frame's callback runs once the frame is painted; posted as one that blocks the
  // user, it runs before the tasks that were queued for after the frame (the page's own).
  const firstTask = (step) => (window.scheduler?.postTask ? scheduler.postTask(step, {priority: 'user-blocking'})
    : setTimeout(step));
  let frame = null; // {at, inCallbacks, painted: [callbacks given the time it is painted]}
  let nextFrame = [];
  let awaiting = 0;
  const resizes = new ResizeObserver(() => {
    if (frame) frame.inCallbacks = false;
    resizes.unobserve(document.documentElement);
  });
  function onFrame() {
    if (awaiting === 0 && nextFrame.length === 0) {
      frame = null;
      return;
    }
    requestAnimationFrame(onFrame);
    const current = {at: performance.now(), inCallbacks: true, painted: nextFrame};
    nextFrame = [];
    frame = current;
    resizes.observe(document.documentElement);
    // Ahead of the tasks queued before the frame (the page's own, put off for the frame).
    firstTask(() => {
      current.inCallbacks = false;
      const paintedAt = performance.now();
      for (const painted of current.painted) painted(paintedAt, current.at);
    });
  }

  // Resolves with {took, began, frameAt, paintedAt}: from the first `eventName` (its timeStamp)
  // to the end of the frame painted once `outcome` holds; `frameAt`, when that frame began.
  function watch(eventName, outcome, ...values) {
    return watchUntil(eventName, () => outcomes[outcome](...values));
  }
  // The same, until `holds()`.
  function watchUntil(eventName, holds) {
    return new Promise((resolve) => {
      let began = null;
      const observer = new MutationObserver(() => {
        if (began === null || !holds()) return;
        observer.disconnect();
        const painted = (paintedAt, frameAt) => {
          awaiting -= 1;
          resolve({took: paintedAt - began, began, frameAt, paintedAt});
        };
        if (frame?.inCallbacks) frame.painted.push(painted);
        else nextFrame.push(painted);
      });
      addEventListener(eventName, (event) => { began = event.timeStamp; }, {capture: true, once: true});
      observer.observe(document, {subtree: true, childList: true, characterData: true, attributes: true});
      awaiting += 1;
      if (!frame) requestAnimationFrame(onFrame);
    });
  }

  window.pageProbe = {
    firstRows,
    // Arms a watch; `awaited()` gives its outcome.
    arm(...watched) {
      this.watched = watch(...watched);
    },
    // As `arm`, until the function whose source is `doneSource` returns true.
    armWhen(eventName, doneSource) {
      this.watched = watchUntil(eventName, new Function(`return (${doneSource})`)());
    },
    awaited() {
      return this.watched;
    },
    // As `arm` for the first rows; once they are painted, Search has the focus and a keystroke is
    // awaited that leaves only the rows matching `query`.
    armRowsThenKey(query) {
      this.watched = watch('input', 'rows').then((rows) => {
        document.getElementById('search').focus();
        this.keyWatched = watch('keydown', 'matching', query);
        return rows;
      });
    },
    awaitedKey() {
      return this.keyWatched;
    },
    // As `arm` for a click on Print songbook and the print dialog it opens: print() stands in
    // for the dialog, doing what a browser does first, the 'beforeprint' event (the songbook made
    // in its listeners counts), then 'afterprint'. Gives {took, began, printedAt, filled}:
    // `filled`, whether the songbook held anything when the dialog would open.
    armPrint() {
      const print = window.print;
      this.watched = new Promise((resolve) => {
        let began = null;
        addEventListener('click', (event) => { began = event.timeStamp; }, {capture: true, once: true});
        window.print = () => {
          dispatchEvent(new Event('beforeprint'));
          const printedAt = performance.now();
          const filled = document.getElementById('songbook').textContent.length > 0;
          dispatchEvent(new Event('afterprint'));
          window.print = print;
          resolve({took: printedAt - began, began, printedAt, filled});
        };
      });
    },
    // Resolves once the page is idle: two idle periods in a row with 40 ms or more to spare
    // (nothing due sooner: no frame, no timer, no task queued), each after a frame: Chromium
    // may hold its idle periods back until a frame it expects (after a scroll) is drawn.
    settled() {
      return new Promise((resolve) => {
        let quiet = 0;
        const afterFrame = () => requestAnimationFrame(() => requestIdleCallback(idle));
        const idle = (deadline) => {
          quiet = !deadline.didTimeout && deadline.timeRemaining() >= 40 ? quiet + 1 : 0;
          if (quiet === 2) resolve(performance.now());
          else afterFrame();
        };
        afterFrame();
      });
    },
    // The longest task that started after `from` and before `to`, or 0 when none took over 50 ms.
    longestTask(from, to) {
      keep(tasks.takeRecords());
      return longTasks.filter(({start}) => start > from && start < to)
        .reduce((most, {duration}) => Math.max(most, duration), 0);
    },
    // A fixed piece of work, timed: the CPU's rate as the page meets it.
    spin() {
      const start = performance.now();
      let value = 0;
      for (let step = 0; step < 5e6; step += 1) value = (value * 31 + step) | 0;
      window.phoneSpun = value;
      return performance.now() - start;
    },
  };
}

// A catalogue as large, of every letter in turn (3866 songs a letter), each letter's titles
// in its own script, in UTF-8: two to four words of its language.
const letterWords = {
  C: ['爱', '你', '我的', '心', '月亮', '天空', '朋友', '回家', '时光', '梦', '春天', '夜', '雨', '大海', '星星', '歌',
    '故乡', '永远', '温柔', '红', '花', '风', '路上', '情人', '一生', '等待', '离开', '相信', '青春', '再见'],
  J: ['愛', 'あなた', 'さくら', '涙', '夢', 'ありがとう', '恋', '君の', '東京', '夜空', '雪', 'ふるさと', '歌', '春',
    '風', 'ひとり', '花', 'もう一度', 'さよなら', '未来', '心', '青い', '空', '星', '海', '旅', 'メロディー', '明日'],
  K: ['사랑', '너를', '나의', '우리', '그대', '하늘', '별', '눈물', '바다', '꿈', '봄날', '이별', '안녕', '행복', '기억',
    '마음', '밤', '노래', '친구', '시간', '다시', '처음', '약속', '겨울'],
  V: ['Tình', 'yêu', 'Mùa', 'xuân', 'Người', 'đêm', 'nhớ', 'em', 'anh', 'sông', 'quê', 'hương', 'Hà', 'Nội', 'mưa',
    'chiều', 'biển', 'trăng', 'lời', 'ru', 'mẹ', 'Sài', 'Gòn', 'cô', 'đơn', 'hạnh', 'phúc', 'những'],
  E: ['love', 'moon', 'river', 'heart', 'night', 'summer', 'dream', 'blue', 'sky', 'rain', 'dance', 'forever', 'sweet',
    'home', 'fire', 'little', 'star', 'you', 'me', 'tonight', 'baby', 'road'],
  F: ['amour', 'été', 'cœur', 'rêve', 'château', 'la', 'vie', 'en', 'rose', 'chanson', 'mon', 'toi', 'nuit', 'étoile',
    'Noël', 'déjà', 'où', 'soleil', 'mer', 'ciel', 'garçon', 'fête'],
  S: ['corazón', 'niña', 'canción', 'mañana', 'amor', 'vida', 'mía', 'sueño', 'luna', 'noche', 'cielo', 'bésame',
    'mucho', 'señora', 'qué', 'dónde', 'Jalisco', 'ojos', 'tú', 'mar', 'pasión', 'rosa'],
  5: ['love', 'song', 'night', 'city', 'light', 'girl', 'boy', 'my', 'way', 'again', 'time', 'run', 'go', 'wild',
    'heart', 'gold', 'one', 'last'],
};
const wordGap = {C: '', J: '', K: ' ', V: ' ', E: ' ', F: ' ', S: ' ', 5: ' '};
function letterTitle(letter, index) {
  const words = letterWords[letter];
  return Array.from({length: 2 + (index % 3)}, (_, at) => words[(index * (2 * at + 3) + 7 * at) % words.length])
    .join(wordGap[letter]);
}
const everyLetterFile = join(folder, 'every-letter.cat');
const tableLetters = ['C', 'E', 'F', 'J', 'K', 'S', 'V', '5'];
writeFileSync(everyLetterFile, makeCatalogue(editions[1], Array.from({length: editions[1].count}, (_, index) => {
  const letter = tableLetters[index % tableLetters.length];
  return {code: codes[letter], index, title: letterTitle(letter, Math.floor(index / tableLetters.length))};
})));
// The letters a run switches to, the first two of them that are not the one listed first.
const switchedTo = ['J', 'K', 'C', 'V'];
// For the songbook: 20,000 songs of E titled with two or three English words, the others K.
const songbookFile = join(folder, 'songbook.cat');
writeFileSync(songbookFile, makeCatalogue(editions[1], Array.from({length: editions[1].count}, (_, index) =>
  (index < 20000 ? {code: codes.E, index, title: letterTitle('E', index)} : {code: codes.K, index, title: 'x'}))));

const phoneBrowser = await launchBrowser('chromium');

// A first visit: a browser context of its own, the page loaded on a phone's screen, then the
// CPU slowed.
async function visit(rate) {
  const context = await phoneBrowser.browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(0);
  await page.setViewport(phoneScreen);
  await page.evaluateOnNewDocument(installPageProbe);
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready]');
  const protocol = await page.createCDPSession();
  await protocol.send('Emulation.setCPUThrottlingRate', {rate});
  return {page, close: () => context.close()};
}

const awaited = (page) => page.evaluate(() => pageProbe.awaited());
const settled = (page) => page.evaluate(() => pageProbe.settled());
const longestTask = (page, from, to) =>
  page.evaluate((after, before) => pageProbe.longestTask(after, before), from, to);
const choose = async (page, path) => (await page.$('#catalogue')).uploadFile(path);

// One run on the catalogue at `path`, searched for `key`: the first rows on a first visit, and
// what follows them left alone; then, each once the page is idle, a keystroke and Backspace,
// on a catalogue of every letter two letter switches, and the page's language switched to
// Japanese and back.
async function quietRun(rate, path, key, {switches}) {
  const {page, close} = await visit(rate);
  try {
    await page.evaluate(() => pageProbe.arm('input', 'rows'));
    await choose(page, path);
    const rows = await awaited(page);
    const idleAt = await settled(page);
    const figures = {rows: rows.took, afterRows: await longestTask(page, rows.frameAt, idleAt)};
    const unsearched = await page.evaluate(() => pageProbe.firstRows());
    await page.focus('#search');
    await page.evaluate((query) => pageProbe.arm('keydown', 'matching', query), key);
    await page.keyboard.press(key);
    figures.settledKey = (await awaited(page)).took;
    await settled(page);
    await page.evaluate((texts) => pageProbe.arm('keydown', 'firstRowsAre', texts), unsearched);
    await page.keyboard.press('Backspace');
    figures.cleared = (await awaited(page)).took;
    await settled(page);
    if (switches) {
      const listed = await page.$eval('#languages input:checked', (radio) => radio.value);
      for (const letter of switchedTo.filter((other) => other !== listed).slice(0, 2)) {
        const before = await page.evaluate(() => pageProbe.firstRows());
        await page.evaluate((wanted, texts) => pageProbe.arm('click', 'letter', wanted, texts), letter, before);
        await page.click(`#languages input[type="radio"][value="${letter}"]`);
        const switched = await awaited(page);
        const idle = await settled(page);
        (figures.letter ??= []).push(switched.took);
        (figures.afterLetter ??= []).push(await longestTask(page, switched.frameAt, idle));
      }
    }
    for (const code of ['ja', 'en']) {
      const heading = await page.$eval('#listing-heading', (element) => element.textContent);
      // The language control opened, then its language's button clicked.
      await page.click('#page-language');
      await page.evaluate((wanted, before) => pageProbe.arm('click', 'pageIn', wanted, before), code, heading);
      const chosen = await page.evaluate(() => performance.now());
      await page.click(`#page-languages button[value="${code}"]`);
      const shown = await awaited(page);
      const idle = await settled(page);
      (figures.language ??= []).push(shown.took);
      (figures.inLanguage ??= []).push(await longestTask(page, chosen, idle));
    }
    return figures;
  } finally {
    await close();
  }
}

// One run on the catalogue at `path`: `key` typed as soon as its first rows are painted.
async function eagerRun(rate, path, key) {
  const {page, close} = await visit(rate);
  try {
    await page.evaluate((query) => pageProbe.armRowsThenKey(query), key);
    await choose(page, path);
    const rows = await awaited(page);
    await page.keyboard.press(key);
    const typed = await page.evaluate(() => pageProbe.awaitedKey());
    const idleAt = await settled(page);
    return {rows: rows.took, eagerKey: typed.took, afterRowsTyped: await longestTask(page, rows.frameAt, idleAt)};
  } finally {
    await close();
  }
}

// The figures of `runs` runs after a warm-up, each kind of figure a list.
async function phoneFigures(rate, path, key, options = {}) {
  const figures = {};
  for (let run = 0; run < runs + 1; run += 1) {
    const quiet = await quietRun(rate, path, key, options);
    const eager = await eagerRun(rate, path, key);
    if (run === 0) continue;
    for (const [name, value] of [...Object.entries(quiet), ...Object.entries(eager)]) {
      (figures[name] ??= []).push(...[value].flat());
    }
  }
  return figures;
}

// The songbook of 20,000 titles, sorted and headed, printed `runs` times after a warm-up on one
// visit: the click on Print songbook to the print dialog, and the longest task in between.
async function songbookFigures(rate) {
  const {page, close} = await visit(rate);
  try {
    await page.evaluate(() => pageProbe.arm('input', 'rows'));
    await choose(page, songbookFile);
    await awaited(page);
    await page.select('#songbook-order', 'title');
    await settled(page);
    const figures = {print: [], inPrint: []};
    for (let run = 0; run < runs + 1; run += 1) {
      await page.evaluate(() => pageProbe.armPrint());
      await page.click('#print');
      const printed = await awaited(page);
      if (!printed.filled) throw new Error('the print dialog would have opened on an empty songbook');
      await settled(page);
      const longest = await longestTask(page, printed.began, printed.printedAt);
      if (run === 0) continue;
      figures.print.push(printed.took);
      figures.inPrint.push(longest);
    }
    return figures;
  } finally {
    await close();
  }
}

// A long task's figure: – where none took over 50 ms. A figure that a catalogue does not give
// (a letter switch, where it has one letter) is left out.
const taskCell = (value) => (value > 0 ? value.toFixed(1) : '–');
const phoneRow = (what, values, cell = (value) => value.toFixed(1)) => {
  if (values) console.log(`| ${what} | ${cell(median(values))} | ${cell(Math.max(...values))} |`);
};

for (const rate of rates) {
  const {page, close: leave} = await visit(rate);
  const spun = await page.evaluate(() => pageProbe.spin());
  await leave();
  const catalogues = [
    {name: 'the largest catalogue (30926 songs of E)', key: 'q', figures: await phoneFigures(rate, file, 'q')},
    {name: 'every letter (30926 songs, 3866 a letter, each in its own script)', key: '7',
      figures: await phoneFigures(rate, everyLetterFile, '7', {switches: true})},
  ];
  const songbook = await songbookFigures(rate);
  console.log('');
  console.log(`The page on a phone at ${rate}x CPU (Chromium's throttling: a fixed piece of work took ` +
    `${spun.toFixed(1)} ms), a ${phoneScreen.width}×${phoneScreen.height} screen, headless Chromium, ${runs} runs ` +
    'after a warm-up, each a first visit');
  console.log('');
  console.log(`| at ${rate}x CPU: from … to the frame painted | median ms | slowest ms |`);
  console.log('|---|---|---|');
  for (const {name, key, figures} of catalogues) {
    console.log(`| **${name}** | | |`);
    phoneRow('choosing the file, to the first rows', figures.rows);
    phoneRow('the longest task after the first rows, left alone (–: none over 50 ms)', figures.afterRows, taskCell);
    phoneRow(`a keystroke right after the first rows: \`${key}\`, to the rows that match`, figures.eagerKey);
    phoneRow('the longest task after the first rows, that keystroke typed', figures.afterRowsTyped, taskCell);
    phoneRow(`a keystroke once the page is idle: \`${key}\``, figures.settledKey);
    phoneRow('Backspace that clears the search, to the first rows again', figures.cleared);
    phoneRow('a click on another letter, to its rows', figures.letter);
    phoneRow('the longest task after them', figures.afterLetter, taskCell);
    phoneRow('a click on the page\'s language (日本語, then English), to its words', figures.language);
    phoneRow('the longest task from the choice until the page is idle', figures.inLanguage, taskCell);
  }
  console.log('| **a songbook of 20,000 titles** (E, by title) | | |');
  phoneRow('a click on Print songbook, to the print dialog', songbook.print);
  phoneRow('the longest task in between', songbook.inPrint, taskCell);
}
await phoneBrowser.close();
rmSync(folder, {recursive: true, force: true});
