// The page's view: binds the controls to the page's model (page_model.js) and draws what it
// holds in the page's language, every word on screen formed here from words.js.
import {watchCatalogueChoice} from './catalogue_choice.js';
import {loadCore} from './core.js';
import {csvText} from './csv.js';
import {saveFile} from './downloads.js';
import {encodings} from './encoding.js';
import {PageModel} from './page_model.js';
import {scriptLang} from './script.js';
import {SongTable} from './song_table.js';
import {fillSongbook} from './songbook.js';
import {songbookOrders} from './songbook_order.js';
import {statusMessage, toolLines} from './status_words.js';
import {timed} from './timed.js';
import {showControls} from './titles.js';
import {pageLanguages, preferredLanguage, savedLanguage, saveLanguage, scriptWords, wordsIn} from './words.js';
import {xlsxBytes} from './xlsx.js';

// Runs `step` from the frame after the one that paints what is drawn now.
const afterPaint = (step) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(step)));

// How long Search waits after the last keystroke before the count of songs it matches is
// announced: a screen reader says the count the list settles on, not each one on the way.
const settleMs = 750;

// The placeholders that take the user's data (a file's name, a query): shown as a title is,
// every hidden character made visible, and set apart from the sentence around them, so that
// a name written right to left cannot reorder it.
const dataPlaceholders = new Set(['name', 'catalogue', 'query']);
// In plain text (the document's title), the same isolation with its own marks.
const isolated = (text) => `\u2068${showControls(text)}\u2069`;

// localStorage, where the browser gives it: it may refuse it, on file:// too.
function pageStorage() {
  try {
    return localStorage;
  } catch {
    return null;
  }
}

// A CSS string holding `text`, for the printed page numbers' words.
const cssString = (text) => `"${text.replace(/["\\]/g, '\\$&')}"`;

export async function startPage(createModule) {
  const core = await loadCore(createModule);
  const element = (id) => document.getElementById(id);
  const fileInput = element('catalogue');
  const shownCatalogue = element('shown-catalogue');
  const status = element('status');
  const toolOutput = element('tool-output');
  const letterFallback = element('letter-fallback');
  const languages = element('languages');
  const encodingSelect = element('encoding');
  const encodingUsed = element('encoding-used');
  const otherReading = element('other-reading');
  const encodingScope = element('encoding-scope');
  const search = element('search');
  const matches = element('matches');
  const matchesAnnounced = element('matches-announced');
  const listingSection = element('listing');
  const emptyState = element('empty-state');
  const emptyMessage = element('empty-message');
  const clearSearch = element('clear-search');
  const scroller = element('scroller');
  const downloadListing = element('download-listing');
  const downloadCsv = element('download-csv');
  const downloadSpreadsheet = element('download-xlsx');
  const printButton = element('print');
  const songbookOrder = element('songbook-order');
  const saveButtons = [downloadListing, downloadCsv, downloadSpreadsheet, printButton];
  const songbook = element('songbook');
  const languageSelect = element('page-language');

  const storage = pageStorage();
  let words = wordsIn(savedLanguage(storage) ?? preferredLanguage(navigator.languages));

  // Fills `target` with the message `key`: the user's data in <bdi> elements of their own.
  function sayInto(target, key, values = {}) {
    const nodes = words.parts(key, values).map((part) => {
      if (typeof part === 'string') return part;
      if (!dataPlaceholders.has(part.name)) return part.value;
      return Object.assign(document.createElement('bdi'), {textContent: part.value});
    });
    target.replaceChildren(...nodes);
  }

  const model = new PageModel(core, {afterPaint, onChange: draw});
  const table = new SongTable(scroller, element('songs'), (key, direction) => model.sortBy(key, direction));

  // One radio per letter, in table order, with its number of songs and the script its titles
  // are written in.
  const letterLabels = [];
  for (const [row, letter] of model.letters.entries()) {
    const id = `language-${row}`;
    const radio = Object.assign(document.createElement('input'),
      {type: 'radio', name: 'language', value: letter, id, checked: letter === model.letter});
    const label = Object.assign(document.createElement('label'), {htmlFor: id});
    const count = Object.assign(document.createElement('span'), {className: 'count'});
    const script = Object.assign(document.createElement('span'), {className: 'script'});
    label.append(letter, ' ', count, ' ', script);
    letterLabels.push({count, script});
    languages.append(radio, label);
    // A click picks the letter even when it is already the one checked.
    radio.addEventListener('click', () => model.pickLetter(letter));
    radio.addEventListener('change', () => model.pickLetter(letter));
  }

  for (const {label, name} of encodings) encodingSelect.append(new Option(name, label));
  const encodingName = (label) => encodings.find((encoding) => encoding.label === label)?.name ?? label;

  for (const {code, name} of pageLanguages) {
    languageSelect.append(Object.assign(new Option(name, code), {lang: code}));
  }

  // What the songbook holds, said beside its button.
  const songbookOrderWords = {title: 'orderByTitle', number: 'orderByNumber', shown: 'orderAsShown'};
  for (const by of songbookOrders) songbookOrder.append(new Option('', by));
  songbookOrder.value = model.songbookOrder;

  // The page's own words in its language: the document's, every element marked with the
  // message it shows, and the printed page numbers'.
  let pageTitle = '';
  function applyWords() {
    document.documentElement.lang = words.code;
    pageTitle = words.say('documentTitle');
    document.title = pageTitle;
    for (const marked of document.querySelectorAll('[data-word]')) marked.textContent = words.say(marked.dataset.word);
    languageSelect.value = words.code;
    // Named even where its label shows only the globe.
    languageSelect.setAttribute('aria-label', words.say('pageLanguage'));
    for (const option of songbookOrder.options) option.textContent = words.say(songbookOrderWords[option.value]);
    songbookOrder.setAttribute('aria-label', words.say('songbookOrder'));
    // The words before the page's number, between it and the number of pages, and after.
    const around = ['', '', ''];
    let slot = 0;
    for (const part of words.parts('songbookPage', {page: 0, pages: 0})) {
      if (typeof part === 'string') around[slot] += part;
      else slot += 1;
    }
    const root = document.documentElement.style;
    for (const [at, name] of ['--page-before', '--page-between', '--page-after'].entries()) {
      root.setProperty(name, cssString(around[at]));
    }
  }

  // Draws what `change` (page_model.js) says has changed.
  function draw(change) {
    if (change === 'scripts') {
      drawLetters();
      drawTitleLang();
      return;
    }
    if (change === 'songs') {
      drawSongs();
      return;
    }
    if (change === 'catalogue') {
      document.body.classList.remove('first-screen');
      languages.querySelector(`input[value="${model.letter}"]`).checked = true;
      drawCatalogue();
      return;
    }
    // Another letter, or another encoding: the catalogue's name and letters stay.
    drawStatus();
    drawListingOrNone();
  }

  // Everything about the catalogue shown, from its name to its listing.
  function drawCatalogue() {
    if (!model.named) return;
    drawName(model.named);
    drawLetters();
    drawStatus();
    drawListingOrNone();
  }

  function drawListingOrNone() {
    encodingSelect.value = model.encodingChoice();
    if (model.listing) drawListing();
    else hideListing();
  }

  // Names the catalogue whose listing or failure is shown, and the file control says it is open.
  function drawName({name, size}) {
    const shown = showControls(name);
    if (size === null) sayInto(shownCatalogue, 'shownFolder', {name: shown});
    else sayInto(shownCatalogue, 'shownCatalogue', {name: shown, count: size});
    fileInput.setAttribute('aria-label', words.say('fileControlName', {name: shown}));
  }

  function drawLetters() {
    const {counts, scripts} = model;
    for (const [row, {count, script}] of letterLabels.entries()) {
      count.textContent = counts ? words.say('letterCount', {count: counts[row]}) : '';
      const code = scripts?.[row];
      script.textContent = code ? words.say(scriptWords[code]) : '';
    }
  }

  // What happened, in sentences; the tool's own lines one click away, exactly.
  function drawStatus() {
    const {status: state, named, fallback} = model;
    const message = statusMessage(state, named.size);
    if (message) {
      const values = {...message.values};
      if ('name' in values) values.name = showControls(values.name);
      sayInto(status, message.key, values);
    } else {
      status.textContent = toolLines(state);
    }
    status.classList.toggle('failed', state.failed);
    toolOutput.textContent = toolLines(state);
    if (fallback) sayInto(letterFallback, 'letterFallback', fallback);
    else letterFallback.replaceChildren();
  }

  // No listing to show: only the status says why.
  function hideListing() {
    listingSection.hidden = true;
    matches.textContent = '';
    encodingUsed.textContent = '';
    encodingScope.textContent = '';
    otherReading.hidden = true;
    for (const button of saveButtons) {
      button.disabled = true;
      button.textContent = words.say(button.dataset.word);
    }
  }

  // The listing: the table, the encoding its titles are read in, what can be saved.
  function drawListing() {
    const {songs} = model.listing;
    drawEncoding(model.listing);
    listingSection.hidden = false;
    for (const button of saveButtons) button.disabled = false;
    downloadListing.textContent = words.say('downloadListingSongs', {count: songs.titles.length});
    timed('table', () => drawSongs(titleLang()));
  }

  // The encoding the titles are read in, and whether it was chosen for this letter; when
  // another reads them close to as well, that it might be that one, and a button that reads
  // this letter's titles in it.
  function drawEncoding({songs, encoding, letter, otherReading: other}) {
    const shown = songs.titles.length > 0;
    encodingUsed.replaceChildren();
    otherReading.hidden = !(shown && other);
    encodingScope.textContent = shown && model.encodingChoice() !== 'auto' ? words.say('encodingForLetter', {letter}) : '';
    if (!shown) return;
    encodingUsed.append(words.say('encodingUsed', {encoding: encodingName(encoding)}));
    if (other) {
      encodingUsed.append(' ', words.say('encodingAlso', {encoding: encodingName(other)}));
      otherReading.value = other;
      otherReading.textContent = words.say('readAs', {encoding: encodingName(other)});
    }
  }

  // Every title gets the `lang` of the script its letter is written in, so that Han characters
  // take that language's forms; the page's own words keep the page's language.
  const titleLang = () => scriptLang(model.scripts?.[model.letters.indexOf(model.listing?.letter)] ?? 'latin');
  const drawTitleLang = () => table.setTitleLang(titleLang());

  // The songs that Search matches, in the order sorted, or where there are none, why; the CSV
  // and the songbook hold the same.
  function drawSongs(lang) {
    const {shown} = model;
    // The table is shown before its rows are drawn: it draws as many as its height holds.
    const empty = shown.count === 0;
    emptyState.hidden = !empty;
    scroller.hidden = empty;
    table.showSort(shown.sort.key, shown.sort.direction);
    table.show(model.listing.songs, shown.order(), lang);
    const counted = {count: shown.count, total: shown.total};
    matches.textContent = words.say('searchMatches', counted);
    downloadCsv.textContent = words.say('downloadCsvSongs', counted);
    downloadSpreadsheet.textContent = words.say('downloadSpreadsheetSongs', counted);
    printButton.textContent = words.say('printSongbookSongs', counted);
    if (!empty) return;
    const searched = shown.total > 0;
    clearSearch.hidden = !searched;
    if (searched) sayInto(emptyMessage, 'noMatches', {query: showControls(shown.query.trim())});
    else sayInto(emptyMessage, 'emptyLetter', {letter: model.listing.letter});
  }

  // The count Search settles on, for a screen reader (a polite live region).
  let announce = 0;
  function announceMatches() {
    clearTimeout(announce);
    announce = setTimeout(() => {
      matchesAnnounced.textContent = model.listing ? matches.textContent : '';
    }, settleMs);
  }

  search.addEventListener('input', () => {
    model.search(search.value);
    announceMatches();
  });
  clearSearch.addEventListener('click', () => {
    search.value = '';
    model.search('');
    announceMatches();
    search.focus();
  });
  encodingSelect.addEventListener('change', () => model.chooseEncoding(encodingSelect.value));
  otherReading.addEventListener('click', () => model.readLetterAs(otherReading.value));
  songbookOrder.addEventListener('change', () => model.chooseSongbookOrder(songbookOrder.value));
  languageSelect.addEventListener('change', () => {
    words = wordsIn(languageSelect.value);
    saveLanguage(storage, words.code);
    applyWords();
    drawCatalogue();
  });

  watchCatalogueChoice({
    fileInput,
    demoButton: element('demo'),
    demo: {name: core.demoName, bytes: () => core.demo()},
    limit: core.sizeLimit,
    open: (name, size, readBytes) => model.open(name, size, readBytes),
  });

  downloadListing.addEventListener('click', () => {
    if (model.listing) saveFile(model.listing.output, 'text/plain', `${model.fileBaseName()}.txt`);
  });
  downloadCsv.addEventListener('click', () => {
    if (!model.listing) return;
    const {numbers, titles, order} = model.shownSongs();
    const header = [words.say('csvNumber'), words.say('csvTitle')];
    saveFile(csvText(numbers, titles, order, header), 'text/csv;charset=utf-8', `${model.fileBaseName()}.csv`);
  });
  // The spreadsheet holds what the CSV holds: the songs shown, in the order shown, under the
  // table's column heads.
  downloadSpreadsheet.addEventListener('click', () => {
    if (!model.listing) return;
    const {numbers, titles, order} = model.shownSongs();
    const name = model.fileBaseName();
    const header = [words.say('numberHeading'), words.say('titleHeading')];
    saveFile(xlsxBytes({header, name, numbers, titles, songs: order}),
      'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', `${name}.xlsx`);
  });

  // The songbook is made for printing only: by the Print button, or before the browser's own
  // print (Ctrl+P), and emptied after. While it prints, the document's title is its heading,
  // which a browser that prints its own header (Firefox, with no page margin boxes) shows there.
  function fillForPrint() {
    if (!model.listing) {
      songbook.replaceChildren();
      return;
    }
    const {numbers, titles, sections} = model.songbook();
    const values = {catalogue: showControls(model.catalogue.name), letter: model.listing.letter, count: model.shown.count};
    const heading = document.createElement('p');
    sayInto(heading, 'songbookHeading', values);
    fillSongbook(songbook, {heading, numbers, titles, sections, titleLang: titleLang()});
    document.title = words.say('songbookHeading', {...values, catalogue: isolated(model.catalogue.name)});
  }
  printButton.addEventListener('click', () => print());
  addEventListener('beforeprint', fillForPrint);
  addEventListener('afterprint', () => {
    songbook.replaceChildren();
    document.title = pageTitle;
  });

  applyWords();
  document.documentElement.dataset.ready = 'true';
}
