// The page in its reader's language, in Chromium and Firefox, each started with the languages
// its user prefers: it opens in the first of them that it speaks, a control switches it at
// once and the choice is kept (from file://), numbers are written as the language writes
// them, and nothing on a page in another language is left in English.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe, test} from 'node:test';

import {pageLanguages, scriptWords, wordsIn} from '../src/words/languages.js';
import {nativeDemo, webBuild} from '../support/builds.mjs';
import {codes, editions, makeCatalogue} from '../support/catalogues.mjs';
import {englishLeft} from './english_left.mjs';
import {chooseFile, lettersScripts, openDemo, pickLetter, testedEngines, useBrowser, withBrowser} from './page_driver.mjs';
import {choosePageLanguage, chosenPageLanguage, offeredPageLanguages} from './page_language_control.mjs';
import {listingSongs, runNative, scratchFolder} from './support.mjs';

const folder = scratchFolder();
const demo = readFileSync(nativeDemo);

// What the page says in its own words, as a reader sees it: every text on screen but the
// catalogue's (titles, the file's name, the tool's lines), the names of the encodings and of
// the languages, and the letters.
const ownWords = (page) => page.evaluate(() => {
  const theirs = '#songs tbody, #songbook, #tool-output, bdi, #page-language, #encoding option:not([value="auto"]), h1';
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!element.checkVisibility() || element.closest(theirs) || element.closest('script')) continue;
    if (element.matches('#languages label') && node === element.firstChild) continue; // the letter
    texts.push(node.textContent);
  }
  for (const labelled of document.querySelectorAll('[aria-label]')) texts.push(labelled.getAttribute('aria-label'));
  texts.push(document.title);
  return texts.join('\n');
});

// A catalogue with J titles, a letter damaged after them, and no C: what the letters, the
// status, the empty states and the fallback say.
const jSongs = Array.from({length: 30}, (_, index) => ({code: codes.J, index, title: `夜空ノムコウ ${index}`}));
const damaged = makeCatalogue(editions[0], [...jSongs, {code: codes.E, index: 0, title: 'Moon River'},
  {code: codes.J, index: 30, title: '', length: 2}]);

for (const engine of testedEngines) {
  describe(`the page's language in ${engine}`, () => {
    // Started with no languages of its own to prefer: the page opens in English.
    const english = useBrowser(engine);

    test('it opens in the first of the browser\'s languages that it speaks, English otherwise', async () => {
      const cases = [[['ja', 'en'], 'ja'], [['zh-TW', 'en'], 'zh-Hant'], [['fr-FR', 'es-MX'], 'es'], [['fr', 'de'], 'en']];
      for (const [languages, code] of cases) {
        await withBrowser(engine, {languages}, async (browser) => {
          const page = await browser.open();
          const words = wordsIn(code);
          assert.equal(await page.evaluate(() => document.documentElement.lang), code, String(languages));
          assert.equal(await page.title(), words.say('documentTitle'));
          assert.equal(await page.$eval('#drop-zone h2', (heading) => heading.textContent), words.say('firstHeading'));
          assert.equal(await chosenPageLanguage(page), code);
        });
      }
    });

    test('the control lists the languages by their own names, switches at once, and is remembered', async () => {
      const page = await english.open();
      assert.deepEqual(await offeredPageLanguages(page), pageLanguages.map(({code, name}) => [code, name, code]));
      await openDemo(page);
      const letter = await page.$eval('input[name="language"]:checked', (radio) => radio.value);
      const count = listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output).length;
      await choosePageLanguage(page, 'vi');
      const vi = wordsIn('vi');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'vi');
      assert.equal(await page.$eval('[role="status"]', (status) => status.textContent),
        vi.say('statusListed', {edition: 1, total: 30534, letter, count}));
      assert.match(await page.$eval('#matches', (matches) => matches.textContent), /^Khớp \d{1,3}\.\d{3}\/\d{1,3}\.\d{3} bài$/);
      // The scripts beside the counts, in the page's language.
      const scripts = await lettersScripts(page);
      const names = Object.values(scriptWords).map((key) => vi.say(key));
      assert.ok(scripts.every((name) => names.includes(name)), String(scripts));
      // Another visit to the page (file://, where storage works) opens in the language chosen.
      await page.reload();
      await page.waitForSelector('html[data-ready]');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'vi');
      assert.equal(await page.$eval('#drop-zone h2', (heading) => heading.textContent), vi.say('firstHeading'));
      await choosePageLanguage(page, 'en');
      await page.reload();
      await page.waitForSelector('html[data-ready]');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    });

    // What docs/ shows: the page on a phone in Japanese, on a desktop in Vietnamese, each on a
    // letter of titles in its language.
    test('a Japanese phone and a Vietnamese desktop see the page and its titles in their language', async () => {
      const views = [
        {languages: ['ja-JP'], viewport: {width: 375, height: 667, deviceScaleFactor: 2}, letter: 'J', lang: 'ja', file: 'page-ja-phone.png'},
        {languages: ['vi-VN'], viewport: {width: 1100, height: 800}, letter: 'V', lang: 'vi', file: 'page-vi-desktop.png'},
      ];
      for (const {languages, viewport, letter, lang, file} of views) {
        await withBrowser(engine, {languages}, async (browser) => {
          const page = await browser.open({viewport});
          await openDemo(page);
          await pickLetter(page, letter);
          await page.waitForFunction((wanted) => document.querySelector('#songs tbody tr.song td:last-child').lang === wanted, {}, lang);
          await lettersScripts(page); // every letter's script found
          assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
          assert.equal(await page.$eval('#matches', (matches) => matches.textContent),
            wordsIn(lang).say('searchMatches', (({length}) => ({count: length, total: length}))(
              listingSongs(runNative(demo, 'demo-catalogue.bin', letter, folder).output))));
          if (engine === 'chromium') await page.screenshot({path: join(webBuild, file)});
        });
      }
    });

    test('a page in another language has no English left in its own words', async () => {
      const page = await english.open();
      for (const {code} of pageLanguages.filter((language) => language.code !== 'en')) {
        await choosePageLanguage(page, code);
        const seen = [await ownWords(page)];
        // A catalogue, a letter picked, a damaged one that has none of it, an empty letter,
        // a search that finds nothing, an encoding picked by hand.
        await openDemo(page);
        await pickLetter(page, 'C');
        await chooseFile(page, damaged, 'damaged.bin');
        seen.push(await ownWords(page));
        await pickLetter(page, 'K');
        seen.push(await ownWords(page));
        await pickLetter(page, 'J');
        await page.select('#encoding', 'euc-jp');
        // The songbook of what is shown (a search that finds nothing prints none).
        await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
        const heading = await page.$eval('#songbook .songbook-heading', (element) => element.textContent);
        await page.evaluate(() => dispatchEvent(new Event('afterprint')));
        await page.type('#search', 'zzz');
        await page.waitForSelector('#empty-state:not([hidden])');
        seen.push(await ownWords(page), heading);
        for (const text of seen) {
          const own = text.replaceAll('demo-catalogue.bin', '').replaceAll('damaged.bin', '');
          assert.deepEqual(englishLeft(code, own), [], `${code}: ${text}`);
        }
        await page.reload();
        await page.waitForSelector('html[data-ready]');
      }
    });
  });
}
