// The page as a screen reader and a keyboard meet it, in Chromium and Firefox: the live regions
// are in the accessibility tree from the first screen, so that the first status is heard; the
// count is said again on another letter and in another page language, and a sort and a search
// that finds nothing are said; every title has the lang of its own script; the table is named
// and its rows say what a press does; Page Down and Page Up take the focus along; the focused
// row shows whole; the number column holds every number under WCAG's text spacing; and the
// page's language is taken once, when it is chosen.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, test} from 'node:test';

import {matchingSongs, searchTexts} from '../src/text/title_search.js';
import {wordsIn} from '../src/words/languages.js';
import {nativeDemo} from '../support/builds.mjs';
import {codes, editions, largestCatalogue, makeCatalogue} from '../support/catalogues.mjs';
import {axeViolations, chooseFile, nextFrame, openDemo, pickLetter, search, statusText, testedEngines, text, useBrowser,
  withBrowser} from './page_driver.mjs';
import {choosePageLanguage} from './page_language_control.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const demo = readFileSync(nativeDemo);
const demoSongs = (letter) => listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output);
const english = wordsIn('en');

const announced = (page) => text(page, '#matches-announced');
// Waits until the live region holds `said`: the count a search settles on is said once the
// keystrokes stop.
const waitForAnnounced = (page, said) => page.waitForFunction((wanted) =>
  document.getElementById('matches-announced').textContent === wanted, {}, said);

// Whether `selector` is in the accessibility tree: rendered (no box of display: none, nor
// hidden from view), and under nothing hidden from assistive technology.
const inAccessibilityTree = (page, selector) => page.$eval(selector, (element) =>
  element.checkVisibility({visibilityProperty: true}) && !element.closest('[aria-hidden="true"], [hidden], [inert]'));

// The count of `letter`'s demo songs that `query` finds, as the page says it in `words`.
function countSaid(letter, query, words) {
  const songs = demoSongs(letter);
  const texts = searchTexts(songs.map(([number]) => Number(number)), songs.map(([, title]) => title));
  const count = matchingSongs(texts, query).length;
  return count === 0 ? words.say('noMatches', {query}) : words.say('searchMatches', {count, total: songs.length});
}

// A catalogue of a few letters, with a title or two in a script other than their letter's (too
// few to make the letter's script theirs: fewer than a tenth).
const many = (count, title, lang) => Array.from({length: count}, (_, at) => [`${title} ${at + 1}`, lang]);
const mixedTitles = {
  J: [['さくら', 'ja'], ['Lemon', 'und-Latn'], ['千本桜', 'ja'], ['사랑해', 'ko'], ['1999', 'ja'], ['Pretender', 'und-Latn']],
  E: [['Moon River', 'und-Latn'], ['Diễm Xưa', 'vi'], ['さくら', 'ja'], ...many(20, 'Yesterday', 'und-Latn')],
  K: [['사랑해', 'ko'], ['보고 싶다', 'ko'], ['Love wins all', 'und-Latn'], ['春香傳', 'ko']],
  V: [['Diễm Xưa', 'vi'], ['Anh Oi', 'vi'], ['後來', 'zh-Hant'], ...many(20, 'Đêm đông', 'vi')],
};
const mixed = makeCatalogue(editions[0], Object.entries(mixedTitles).flatMap(([letter, titles]) =>
  titles.map(([title], index) => ({code: codes[letter], index, title}))));

for (const engine of testedEngines) {
  describe(`a screen reader and a keyboard in ${engine}`, () => {
    const browser = useBrowser(engine);

    test('the live regions are in the accessibility tree from the first screen, empty; the first status is said', async () => {
      for (const open of [openDemo, (page) => chooseFile(page, Uint8Array.of(1, 2, 3, 4, 5), 'notes.txt')]) {
        const page = await browser.open();
        for (const region of ['#status', '#matches-announced']) {
          assert.equal(await inAccessibilityTree(page, region), true, region);
          assert.equal(await text(page, region), '', region);
        }
        assert.equal(await page.$eval('#status', (status) => status.getAttribute('role')), 'status');
        assert.equal(await page.$eval('#matches-announced', (region) => region.getAttribute('aria-live')), 'polite');
        if (engine === 'chromium') {
          // As Chromium's accessibility tree holds them: live, polite, empty.
          for (const region of ['#status', '#matches-announced']) {
            const node = await page.accessibility.snapshot({root: await page.$(region), interestingOnly: false});
            assert.deepEqual([node?.live, node?.name], ['polite', ''], region);
          }
        }
        // The region that speaks is the one that was there, empty: it changes, and is heard.
        await page.$eval('#status', (status) => { status.dataset.there = 'from the first screen'; });
        await open(page);
        assert.equal(await page.$eval('#status', (status) => status.dataset.there), 'from the first screen');
        assert.equal(await inAccessibilityTree(page, '#status'), true);
        assert.match(await statusText(page),
          /^(A song catalogue, edition 1, of 30,534 songs\. Language F has 3,890 songs\.|notes\.txt is not a song catalogue)/);
      }
    });

    test('the count is said again on another letter and in another page language; a sort and an empty search are said', async () => {
      const page = await browser.open();
      await openDemo(page);
      // No search: the status says how many songs there are, and the region holds nothing stale.
      assert.equal(await announced(page), '');
      await search(page, 'heart');
      await waitForAnnounced(page, english.say('noMatches', {query: 'heart'}));
      // Another letter: the search's count of its songs, once it has looked at them all.
      await pickLetter(page, 'E');
      await waitForAnnounced(page, countSaid('E', 'heart', english));
      assert.match(await announced(page), /^1,046 of /);
      // Another language: the count in it, in an element of its language.
      await choosePageLanguage(page, 'zh-Hant');
      const traditional = wordsIn('zh-Hant');
      assert.equal(await announced(page), countSaid('E', 'heart', traditional));
      assert.equal(await page.$eval('#matches-announced', (region) => region.closest('[lang]').lang), 'zh-Hant');
      // A sort, each way and back to the file's order.
      const sorts = [['title', 'sortedTitleAscending'], ['title', 'sortedTitleDescending'], ['title', 'sortedFileOrder'],
        ['number', 'sortedNumberAscending'], ['number', 'sortedNumberDescending'], ['number', 'sortedFileOrder']];
      for (const [key, said] of sorts) {
        await page.click(`#songs thead button[data-key="${key}"]`);
        assert.equal(await announced(page), traditional.say(said), `${key}: ${said}`);
      }
      // A search that finds nothing says so, as the page shows it.
      await search(page, 'zzzz');
      await waitForAnnounced(page, traditional.say('noMatches', {query: 'zzzz'}));
      assert.equal(await text(page, '#empty-message'), await announced(page));
      // Another letter while it finds nothing: said again, the same words (emptied, then said);
      // with no search, nothing is left.
      await page.evaluate(() => {
        const region = document.getElementById('matches-announced');
        window.regionTexts = [];
        new MutationObserver(() => window.regionTexts.push(region.textContent))
          .observe(region, {childList: true, characterData: true, subtree: true});
      });
      await pickLetter(page, 'J');
      const nothingFound = traditional.say('noMatches', {query: 'zzzz'});
      await page.waitForFunction((wanted) => window.regionTexts.at(-1) === wanted, {}, nothingFound);
      assert.deepEqual(await page.evaluate(() => window.regionTexts), ['', nothingFound]);
      await search(page, '');
      await waitForAnnounced(page, countSaid('J', '', traditional));
      await pickLetter(page, 'K');
      assert.equal(await announced(page), '');
    });

    test('every title has the lang of its own script, never the page\'s for another script', async () => {
      for (const languages of [['ja'], ['en'], ['ko']]) {
        await withBrowser(engine, {languages}, async (reader) => {
          const page = await reader.open();
          await chooseFile(page, mixed, 'mixed.bin');
          const pageLang = await page.evaluate(() => document.documentElement.lang);
          for (const [letter, titles] of Object.entries(mixedTitles)) {
            await pickLetter(page, letter);
            await page.waitForFunction((first) => document.querySelector('#songs tbody tr.song td:last-child')?.textContent === first,
              {}, titles[0][0]);
            const shown = await page.$$eval('#songs tbody tr.song td:last-child', (cells) => cells.map((cell) => [cell.textContent,
              cell.closest('[lang]').lang]));
            assert.deepEqual(shown, titles, `${letter} on a page in ${pageLang}`);
            // The printed songbook's titles too, whatever its order.
            await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
            const printed = await page.$$eval('#songbook .title', (spans) => spans.map((span) => [span.textContent,
              span.closest('[lang]').lang]));
            await page.evaluate(() => dispatchEvent(new Event('afterprint')));
            assert.deepEqual(printed.sort(), [...titles].sort(), `${letter}'s songbook on a page in ${pageLang}`);
          }
          // The page's own words keep the page's language.
          assert.deepEqual(await page.$$eval('#songs thead th, #songs tbody td.number', (cells) =>
            [...new Set(cells.map((cell) => cell.closest('[lang]').lang))]), [pageLang]);
        });
      }
    });

    test('the song table is named, its rows hold no rows, and each title says what a press does', async () => {
      const page = await browser.open();
      await pickLetterAfterDemo(page, 'E');
      const table = await page.$eval('#songs', (songs) => ({role: songs.getAttribute('role'),
        name: songs.getAttribute('aria-labelledby').split(' ').map((id) => document.getElementById(id).textContent).join(' '),
        expanded: songs.querySelectorAll('[aria-expanded]').length, levels: songs.querySelectorAll('[aria-level]').length}));
      assert.deepEqual(table, {role: 'grid', name: 'Songs', expanded: 0, levels: 0});
      if (engine === 'chromium') {
        const node = await page.accessibility.snapshot({root: await page.$('#songs'), interestingOnly: false});
        assert.deepEqual([node.role, node.name], ['grid', 'Songs']);
      }
      const toggles = () => page.$$eval('#songs tbody tr.song', (rows) => rows.slice(0, 2).map((row) => {
        const toggle = row.querySelector('[role="button"]');
        return [toggle.textContent, toggle.getAttribute('aria-pressed'), row.classList.contains('whole')];
      }));
      const songs = demoSongs('E');
      assert.deepEqual(await toggles(), [[songs[0][1], 'false', false], [songs[1][1], 'false', false]]);
      await page.focus('#scroller');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      assert.deepEqual(await toggles(), [[songs[0][1], 'false', false], [songs[1][1], 'true', true]]);
      assert.deepEqual(await axeViolations(page), []);
      await page.keyboard.press('Enter');
      assert.deepEqual(await toggles(), [[songs[0][1], 'false', false], [songs[1][1], 'false', false]]);
    });

    test('Page Down and Page Up take the focus along with the rows, and the arrows go on from there', async () => {
      for (const viewport of [{width: 1100, height: 900}, {width: 375, height: 667}]) {
        const page = await browser.open({viewport});
        await pickLetterAfterDemo(page, 'E');
        const songs = demoSongs('E');
        await page.focus('#scroller');
        await page.keyboard.press('ArrowDown');
        const perPage = await page.evaluate(rowsInView);
        assert.ok(perPage >= 3, `${perPage} rows in view`);
        const steps = [['PageDown', perPage], ['PageDown', 2 * perPage], ['ArrowDown', 2 * perPage + 1],
          ['PageUp', perPage + 1], ['PageUp', 1], ['PageUp', 0], ['End', songs.length - 1],
          ['PageUp', songs.length - 1 - perPage], ['PageDown', songs.length - 1]];
        for (const [key, row] of steps) {
          await page.keyboard.press(key);
          assert.deepEqual(await page.evaluate(focusedRow), {number: songs[row][0], inView: true}, `${key} to row ${row}`);
        }
      }
    });

    test('the focused row\'s outline shows whole: nothing of it cut at the sides, nor under the column heads', async () => {
      for (const viewport of [{width: 1100, height: 900}, {width: 375, height: 667}]) {
        const page = await browser.open({viewport});
        await pickLetterAfterDemo(page, 'E');
        await page.focus('#scroller');
        for (const key of ['ArrowDown', 'PageDown', 'ArrowDown', 'End', 'Home']) {
          await page.keyboard.press(key);
          const outline = await page.evaluate(focusedOutline);
          assert.equal(outline.style, 'solid', key);
          assert.ok(outline.width >= 2, `${key}: the outline is ${outline.width} px wide`);
          assert.ok(outline.box.left >= outline.room.left - 0.5 && outline.box.right <= outline.room.right + 0.5,
            `${key}: the outline from ${outline.box.left} to ${outline.box.right}, the scroller shows ${outline.room.left} to ${outline.room.right}`);
          assert.ok(outline.box.top >= outline.room.top - 0.5 && outline.box.bottom <= outline.room.bottom + 0.5,
            `${key}: the outline from ${outline.box.top} to ${outline.box.bottom}, rows show from ${outline.room.top} to ${outline.room.bottom}`);
        }
      }
    });

    test('under WCAG\'s text spacing the number column grows: every number shows whole', async () => {
      const largest = largestCatalogue();
      for (const viewport of [{width: 1100, height: 900}, {width: 375, height: 667}, {width: 320, height: 640}]) {
        const page = await browser.open({viewport});
        await chooseFile(page, largest, 'largest.bin');
        await page.waitForSelector('#songs tbody tr.song');
        // The spacing a reader's own style sheet sets (through the CSS object model, which the
        // page's policy leaves to its readers as a user style sheet is).
        await page.evaluate(() => {
          const spacing = new CSSStyleSheet();
          spacing.replaceSync(`* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
            word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }`);
          document.adoptedStyleSheets = [...document.adoptedStyleSheets, spacing];
        });
        // Laid out anew in the next frame, and its rows drawn to the new height in the one after.
        await nextFrame(page);
        await nextFrame(page);
        const cut = await page.evaluate(numbersCut);
        assert.deepEqual(cut, [], `${viewport.width} px: cut numbers`);
        assert.ok(await page.$$eval('#songs tbody td.number', (cells) => cells.length) > 5);
      }
    });

    test('the page\'s language is taken once, when it is chosen: going through the list changes nothing', async () => {
      const page = await browser.open();
      const control = () => page.$eval('#page-language', (button) => ({expanded: button.getAttribute('aria-expanded'),
        name: button.getAttribute('aria-labelledby').split(' ').map((id) => document.getElementById(id).textContent).join(' '),
        focused: document.activeElement === button}));
      // The first stop of the keyboard on the page, named with the language it shows.
      await page.keyboard.press('Tab');
      assert.deepEqual(await control(), {expanded: 'false', name: 'Page language English', focused: true});
      await openDemo(page);
      // Every change of the page's language, as it happens.
      await page.evaluate(() => {
        window.languagesTaken = [];
        new MutationObserver(() => window.languagesTaken.push(document.documentElement.lang))
          .observe(document.documentElement, {attributes: true, attributeFilter: ['lang']});
      });
      await page.focus('#page-language');
      await page.keyboard.press('Enter');
      assert.equal((await control()).expanded, 'true');
      await page.keyboard.press('ArrowDown');
      const passed = [];
      for (let step = 0; step < 7; step += 1) {
        passed.push(await page.evaluate(() => document.activeElement.value));
        await page.keyboard.press('ArrowDown');
      }
      assert.deepEqual([...new Set(passed)].sort(), ['en', 'es', 'ja', 'ko', 'vi', 'zh-Hans', 'zh-Hant']);
      assert.deepEqual(await page.evaluate(() => window.languagesTaken), [], 'passing over languages takes none');
      // Escape closes the list, on its button, with nothing taken.
      await page.keyboard.press('Escape');
      assert.deepEqual(await control(), {expanded: 'false', name: 'Page language English', focused: true});
      // Chosen: taken once.
      await page.keyboard.press('Enter');
      await page.focus('#page-languages button[value="ko"]');
      await page.keyboard.press('Enter');
      assert.deepEqual(await page.evaluate(() => window.languagesTaken), ['ko']);
      assert.deepEqual(await control(), {expanded: 'false', name: `${wordsIn('ko').say('pageLanguage')} 한국어`, focused: true});
      assert.equal(await statusText(page), wordsIn('ko').say('statusListed', {edition: 1, total: 30534, letter: 'F', count: 3890}));
      // With the mouse, the same.
      await page.click('#page-language');
      await page.click('#page-languages button[value="es"]');
      assert.deepEqual(await page.evaluate(() => window.languagesTaken), ['ko', 'es']);
      // A click elsewhere closes the list.
      await page.click('#page-language');
      await page.click('h1');
      assert.equal((await control()).expanded, 'false');
      assert.equal(await page.$eval('#page-languages', (list) => list.hidden), true);
    });
  });
}

// Opens the demo and lists `letter`.
async function pickLetterAfterDemo(page, letter) {
  await openDemo(page);
  await pickLetter(page, letter);
  await page.waitForFunction((wanted) => document.getElementById('tool-output').textContent.includes(`(${wanted})`), {}, letter);
}

// In the page: the rows shown whole under the column heads.
function rowsInView() {
  const scroller = document.getElementById('scroller');
  const row = document.querySelector('#songs tbody tr.song').getBoundingClientRect().height;
  return Math.floor((scroller.clientHeight - document.querySelector('#songs thead').getBoundingClientRect().height) / row);
}

// In the page: the number of the row that has the focus, and whether it shows whole under the
// column heads.
function focusedRow() {
  const row = document.activeElement.closest('tr.song');
  if (!row) return {number: null, inView: false, focused: document.activeElement.id};
  const box = row.getBoundingClientRect();
  const scroller = document.getElementById('scroller').getBoundingClientRect();
  const heads = document.querySelector('#songs thead').getBoundingClientRect();
  return {number: row.cells[0].textContent, inView: box.top >= heads.bottom - 0.5 && box.bottom <= scroller.bottom + 0.5};
}

// In the page: the outline of the row that has the focus (its style, width, and the box it
// takes, from the row's box and the outline's offset), and the room the scroller shows rows in:
// inside its border and scroll bar, below the column heads.
function focusedOutline() {
  const row = document.activeElement.closest('tr.song');
  const style = getComputedStyle(row);
  const width = parseFloat(style.outlineWidth);
  const reach = parseFloat(style.outlineOffset) + width;
  const box = row.getBoundingClientRect();
  const scroller = document.getElementById('scroller');
  const outer = scroller.getBoundingClientRect();
  const left = outer.left + scroller.clientLeft;
  const heads = document.querySelector('#songs thead').getBoundingClientRect();
  return {style: style.outlineStyle, width,
    box: {left: box.left - reach, right: box.right + reach, top: box.top - reach, bottom: box.bottom + reach},
    room: {left, right: left + scroller.clientWidth, top: heads.bottom, bottom: outer.top + scroller.clientTop + scroller.clientHeight}};
}

// In the page: each number on screen that its cell does not show whole, with the widths.
function numbersCut() {
  const cut = [];
  for (const cell of document.querySelectorAll('#songs tbody td.number, #songs thead th.number')) {
    const range = document.createRange();
    range.selectNodeContents(cell.querySelector('button') ?? cell);
    const text = range.getBoundingClientRect();
    const box = cell.getBoundingClientRect();
    const style = getComputedStyle(cell);
    const inside = {left: box.left + parseFloat(style.paddingLeft) - 0.5, right: box.right - parseFloat(style.paddingRight) + 0.5};
    if (cell.scrollWidth > cell.clientWidth || text.left < inside.left || text.right > inside.right) {
      cut.push(`${cell.textContent}: ${text.left}-${text.right} in ${inside.left}-${inside.right}`);
    }
  }
  return cut;
}
