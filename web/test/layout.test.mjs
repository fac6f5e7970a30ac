// The page's layout in Chromium and Firefox: on a phone 375 px wide, in windows zoomed to
// 200 % and in a window at 100 % nothing overlaps, no radio parts from its label, the number column is as wide as six
// digits, and the listing's first rows show without scrolling; in the dark and the light scheme
// the page follows the system and is accessible (axe-core). The layout is tried once with each
// of Debian's common monospace fonts that is installed, as the machine's `monospace`.
//
// 200 % zoom is a window's size in CSS pixels halved with two device pixels to a CSS pixel, as
// the browser's zoom makes it: 1100 x 900 and 1280 x 800 windows. The colour scheme is the
// one each browser is started with (puppeteer's emulation reaches Chromium only).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {pageLanguages} from '../src/words/languages.js';
import {isInstalled, monospaceEnvironment, monospaceFamilies} from './monospace_fonts.mjs';
import {choosePageLanguage} from './page_language_control.mjs';
import {codes, editions, largestCatalogue, makeCatalogue} from '../support/catalogues.mjs';
import {axeViolations, chooseFile, openDemo, testedEngines, useBrowser, withBrowser} from './page_driver.mjs';
import {scratchFolder} from './support.mjs';

const folder = scratchFolder();
const languageCodes = pageLanguages.map(({code}) => code);
// The largest catalogue: a count of five digits in a language's label.
const largest = largestCatalogue();
// A damaged catalogue with a long name: 40 songs of E, then a record too short to be one, so
// that the status takes two lines (the count, and where the damage is).
const damaged = makeCatalogue(editions[0], [
  ...Array.from({length: 40}, (_, index) => ({code: codes.E, index, title: `song ${index}`})),
  {code: codes.E, index: 40, title: '', length: 2},
]);

const screens = [
  {name: 'a 1100 x 900 window', viewport: {width: 1100, height: 900}, firstRows: 10},
  {name: 'a phone 375 px wide', viewport: {width: 375, height: 667, deviceScaleFactor: 2}, firstRows: 3},
  {name: 'a 1100 x 900 window at 200 %', viewport: {width: 550, height: 450, deviceScaleFactor: 2}, firstRows: 1},
  {name: 'a 1280 x 800 window at 200 %', viewport: {width: 640, height: 400, deviceScaleFactor: 2}, firstRows: 1},
];

const openLargest = (page) => chooseFile(page, largest, 'largest.bin', {letter: 'E', expected: /30,926 songs/});

// What the page shows above the listing, each as boxes on screen: every line of text (outside
// controls), every control, and the listing's box. Any two that overlap, named.
//
// A line of text is the box its glyphs ink, not its content box: a font's ascent and descent may
// span more than the line height (Noto Sans Mono's do), so that the content boxes of two lines of
// one paragraph cross while their glyphs are well apart. The content box's top is the baseline
// less the font's ascent; the glyphs reach from the baseline up by their actual ascent and down by
// their actual descent, as the font measures them for that text.
function overlaps() {
  const things = [];
  const measure = document.createElement('canvas').getContext('2d');
  const inked = (box, element, text) => {
    const style = getComputedStyle(element);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const metrics = measure.measureText(text);
    const baseline = box.top + metrics.fontBoundingBoxAscent;
    return {left: box.left, right: box.right, top: Math.max(box.top, baseline - metrics.actualBoundingBoxAscent),
      bottom: Math.min(box.bottom, baseline + metrics.actualBoundingBoxDescent)};
  };
  const name = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    return `${element.tagName.toLowerCase()}${element.id ? `#${element.id}` : ''} "${node.textContent.trim().slice(0, 30)}"`;
  };
  // Text clipped to nothing (the page's way to keep words for a screen reader alone, by its
  // class or by a rule for some screens) is not seen.
  const clippedAway = (element) => {
    for (let at = element; at; at = at.parentElement) if (getComputedStyle(at).clip === 'rect(0px, 0px, 0px, 0px)') return true;
    return false;
  };
  const shown = (element) => element.checkVisibility() && !clippedAway(element) && !element.closest('#songbook');
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (node.textContent.trim() === '' || !shown(element) || element.closest('button, select, #scroller, script')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const box of range.getClientRects()) {
      if (box.width > 0) things.push({name: name(node), box: inked(box, element, node.textContent)});
    }
  }
  for (const element of document.querySelectorAll('input, select, button, #scroller')) {
    if (shown(element) && !element.closest('#scroller')) things.push({name: name(element), box: element.getBoundingClientRect()});
  }
  const found = [];
  for (const [at, one] of things.entries()) {
    for (const other of things.slice(at + 1)) {
      const across = Math.min(one.box.right, other.box.right) - Math.max(one.box.left, other.box.left);
      const down = Math.min(one.box.bottom, other.box.bottom) - Math.max(one.box.top, other.box.top);
      if (across > 1 && down > 1) found.push(`${one.name} and ${other.name}`);
    }
  }
  return found;
}

// Each radio on screen whose label does not start on its line, just after it.
function partedRadios() {
  return [...document.querySelectorAll('input[type="radio"]')].filter((radio) => radio.checkVisibility()).filter((radio) => {
    const box = radio.getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(radio.labels[0]);
    const label = range.getClientRects()[0];
    const middle = (box.top + box.bottom) / 2;
    const gap = label.left - box.right;
    return !(middle > label.top && middle < label.bottom && gap >= 0 && gap < 16);
  }).map((radio) => radio.value);
}

// The number column's width inside its padding, six digits' width in its font, and whether
// every number and the column head's text fit in their cells.
function numberColumn() {
  const cell = document.querySelector('#songs tbody tr.song td.number');
  const style = getComputedStyle(cell);
  const probe = document.createElement('span');
  probe.textContent = '000000';
  cell.append(probe);
  const sixDigits = probe.getBoundingClientRect().width;
  probe.remove();
  const inside = cell.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const fits = [...document.querySelectorAll('#songs td.number, #songs th.number')]
    .every((element) => element.scrollWidth <= element.clientWidth);
  return {inside, sixDigits, fits};
}

// The windows where the controls leave the least room, each at 200 % and at 100 %.
const lowScreens = [
  {name: 'a 1100 x 900 window at 200 %', viewport: {width: 550, height: 450, deviceScaleFactor: 2}},
  {name: 'a 1280 x 800 window at 200 %', viewport: {width: 640, height: 400, deviceScaleFactor: 2}},
  {name: 'a 550 x 450 window', viewport: {width: 550, height: 450}},
  {name: 'a 640 x 400 window', viewport: {width: 640, height: 400}},
];

// The size of a line of text in the font family `family`, laid out in the page. (A family of
// `monospace` alone would also take a smaller size: ask with the page's own list of families.)
function textSize(family) {
  const probe = Object.assign(document.createElement('span'), {textContent: 'Mg 0123456789 songs (E), read from 0x'});
  probe.style.fontFamily = family;
  document.body.append(probe);
  const {width, height} = probe.getBoundingClientRect();
  probe.remove();
  return {width, height};
}

for (const engine of testedEngines) {
  for (const family of monospaceFamilies) {
    const skip = isInstalled(family) ? false : `${family} is not installed`;
    describe(`the layout in ${engine}, ${family} being the monospace font`, {skip}, () => {
      const browser = useBrowser(engine, {env: monospaceEnvironment(family, folder)});

      test(`the page's monospace text is set in ${family}`, async () => {
        const page = await browser.open();
        const pageFamily = await page.$eval('#tool-output', (lines) => getComputedStyle(lines).fontFamily);
        assert.match(pageFamily, /monospace/);
        assert.deepEqual(await page.evaluate(textSize, pageFamily), await page.evaluate(textSize, `"${family}"`));
      });

      for (const screen of screens) {
        test(`on ${screen.name}: nothing overlaps, radios keep to their labels, the first rows show, in every language`, async () => {
          const page = await browser.open({viewport: screen.viewport});
          // Before and after a catalogue is listed, with five-digit counts and the scripts'
          // names in the labels, in each of the page's languages.
          const firstScreen = async () => {};
          for (const open of [firstScreen, openDemo, openLargest]) {
            await open(page);
            for (const code of languageCodes) {
              await choosePageLanguage(page, code);
              await page.evaluate(() => scrollTo(0, 0));
              assert.deepEqual(await page.evaluate(overlaps), [], code);
              assert.deepEqual(await page.evaluate(partedRadios), [], code);
              assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), true,
                `the page is no wider than the screen in ${code}`);
              if (open === firstScreen) continue;
              const rows = await page.$$eval('#songs tbody tr.song', (all) => all.map((row) => row.getBoundingClientRect().bottom));
              assert.ok(rows[screen.firstRows - 1] <= screen.viewport.height,
                `${code}: row ${screen.firstRows} ends at ${rows[screen.firstRows - 1]} px of ${screen.viewport.height}`);
            }
            await choosePageLanguage(page, 'en');
          }
          const {inside, sixDigits, fits} = await page.evaluate(numberColumn);
          assert.ok(inside <= sixDigits + 1, `the number column holds ${inside} px, six digits ${sixDigits} px`);
          assert.equal(fits, true, 'every number and the column head fit');
          const bottoms = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().bottom));
          // Each row as high as the table assumes until it has measured one: 1.75rem.
          assert.equal(await page.$eval('#songs tbody tr.song', (row) => row.getBoundingClientRect().height), 28);
          // The listing as wide as the controls above it, not squeezed beside its heading.
          const widths = await page.evaluate(() => [document.querySelector('#scroller').getBoundingClientRect().width,
            document.querySelector('.controls').getBoundingClientRect().width]);
          assert.ok(widths[0] >= widths[1] - 1, `the listing ${widths[0]} px wide, the controls ${widths[1]} px`);
          assert.ok(bottoms[screen.firstRows - 1] <= screen.viewport.height,
            `row ${screen.firstRows} ends at ${bottoms[screen.firstRows - 1]} px of ${screen.viewport.height}`);
        });
      }

      for (const screen of lowScreens) {
        test(`on ${screen.name}: a damaged catalogue's status leaves two rows in view, and its two lines of the tool's, in every language`, async () => {
          const page = await browser.open({viewport: screen.viewport});
          // Its songs are all of E, the letter it opens on.
          await chooseFile(page, damaged, 'living-room-karaoke-catalogue-v2.bin', {expected: /damaged/});
          for (const code of languageCodes) {
            await choosePageLanguage(page, code);
            await page.evaluate(() => scrollTo(0, 0));
            assert.deepEqual(await page.evaluate(overlaps), [], code);
            const bottoms = await page.$$eval('#songs tbody tr.song', (rows) => rows.map((row) => row.getBoundingClientRect().bottom));
            assert.ok(bottoms[1] <= screen.viewport.height,
              `${code}: row 2 ends at ${bottoms[1]} px of ${screen.viewport.height}`);
          }
          // Opened, the tool's two lines show under the sentences, over nothing.
          await page.click('#tool-lines summary');
          for (const code of languageCodes) {
            await choosePageLanguage(page, code);
            await page.evaluate(() => scrollTo(0, 0));
            // The tool's lines on screen, each a distinct top among its text's boxes.
            const toolLines = await page.evaluate(() => {
              const range = document.createRange();
              range.selectNodeContents(document.querySelector('#tool-output'));
              return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
            });
            assert.equal(toolLines, 2, code);
            assert.deepEqual(await page.evaluate(overlaps), [], code);
          }
        });
      }
    });
  }

  for (const scheme of ['light', 'dark']) {
    describe(`the page in ${engine}, the system preferring ${scheme}`, () => {
      test('follows the scheme and is accessible', async () => {
        await withBrowser(engine, {colorScheme: scheme}, async (browser) => {
          const page = await browser.open();
          await openDemo(page);
          // The page's background: near white in the light scheme, near black in the dark.
          const lightness = await page.evaluate(() => {
            const [red, green, blue] = getComputedStyle(document.documentElement).backgroundColor.match(/\d+/g).map(Number);
            return (red + green + blue) / 765;
          });
          if (scheme === 'dark') assert.ok(lightness < 0.2, `background lightness ${lightness}`);
          else assert.ok(lightness > 0.9, `background lightness ${lightness}`);
          assert.deepEqual(await axeViolations(page), []);
        });
      });

      // The catalogue's file input hidden behind a label styled as a button: on the first
      // screen the one button in the accent colour, then one like the others.
      test('the file button looks like a button, and shows the focus ring the input has', async (context) => {
        await withBrowser(engine, {colorScheme: scheme}, async (browser) => {
          const page = await browser.open();
          if (!await page.$('.file-button')) {
            context.skip('the page has a plain file input');
            return;
          }
          const look = (selector) => page.$eval(selector, (element) => {
            const style = getComputedStyle(element);
            return {background: style.backgroundColor, color: style.color, border: style.border, radius: style.borderRadius,
              padding: style.padding, font: `${style.fontSize} ${style.fontWeight}`, outline: style.outlineStyle};
          });
          const accentColour = await page.$eval('.file-button', (element) => {
            const probe = document.createElement('span');
            probe.style.color = getComputedStyle(element).getPropertyValue('--accent');
            document.body.append(probe);
            const colour = getComputedStyle(probe).color;
            probe.remove();
            return colour;
          });
          assert.equal((await look('.file-button')).background, accentColour);
          // Reached by the keyboard: the ring on the label, in the accent colour.
          while (!await page.evaluate(() => document.activeElement.id === 'catalogue')) await page.keyboard.press('Tab');
          const ring = await page.$eval('.file-button', (element) => ({style: getComputedStyle(element).outlineStyle,
            colour: getComputedStyle(element).outlineColor}));
          assert.equal(ring.style, 'solid');
          assert.equal(ring.colour, accentColour);
          // With a catalogue open, it looks like the other buttons.
          await openDemo(page);
          assert.deepEqual(await look('.file-button'), await look('#demo'));
        });
      });
    });
  }
}
