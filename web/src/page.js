// The page: a catalogue chosen, dropped or the demo, listed for one language by the tool's
// core; its titles decoded, searched and sorted in the table; what is shown saved or printed.
import {watchCatalogueChoice} from './catalogue_choice.js';
import {loadCore} from './core.js';
import {csvText} from './csv.js';
import {saveFile} from './downloads.js';
import {decodeTitles, detectEncoding, encodings} from './encoding.js';
import {ShownSongs} from './shown_songs.js';
import {songsText} from './song_count.js';
import {SongTable} from './song_table.js';
import {fillSongbook, songbookHeading} from './songbook.js';

const utf8 = new TextDecoder();
const byteCount = new Intl.NumberFormat('en');
// The titles decoded before the first paint when the songs are shown in file order: those of
// the rows on screen and more. The others are decoded in a task of their own, after it.
const firstTitles = 200;

// The songs `from` to `to` (file order) of a listing's songs, as the text functions take them.
const songRange = ({numbers, titleOffsets, titleSizes}, from, to) => ({numbers: numbers.subarray(from, to),
  titleOffsets: titleOffsets.subarray(from, to), titleSizes: titleSizes.subarray(from, to)});

// Runs `step`, measured as `name` (performance.getEntriesByType('measure')): the page
// benchmark says where the time goes with these.
function timed(name, step) {
  const start = performance.now();
  try {
    return step();
  } finally {
    performance.measure(name, {start});
  }
}

export async function startPage(createModule) {
  const core = await loadCore(createModule);
  const element = (id) => document.getElementById(id);
  const shownCatalogue = element('shown-catalogue');
  const status = element('status');
  const languages = element('languages');
  const encodingSelect = element('encoding');
  const encodingUsed = element('encoding-used');
  const search = element('search');
  const matches = element('matches');
  const listingSection = element('listing');
  const downloadListing = element('download-listing');
  const downloadCsv = element('download-csv');
  const printButton = element('print');
  // What can be saved or printed of a listing, and each button's label while there is none.
  const saveButtons = [downloadListing, downloadCsv, printButton];
  const idleLabels = saveButtons.map((button) => button.textContent);
  const songbook = element('songbook');

  const shown = new ShownSongs();
  const table = new SongTable(element('scroller'), element('songs'), (key, direction) => {
    decodeEveryTitle();
    shown.sortBy(key, direction);
    table.showSort(key, direction);
    showSongs();
  });

  // The catalogue listed ({name, size, bytes}) and its listing for the letter shown
  // ({letter, result, encoding, songs: {numbers, titles}, undecoded: a function that decodes the
  // titles not yet decoded, or null}); null when there is none to show.
  let catalogue = null;
  let listing = null;
  // Until the user picks a letter, each catalogue opens on the letter with the most songs.
  let letterPicked = false;

  // One radio per letter, in table order, with its number of songs.
  const countLabels = [];
  for (const [row, letter] of core.letters.entries()) {
    const id = `language-${row}`;
    const radio = Object.assign(document.createElement('input'),
      {type: 'radio', name: 'language', value: letter, id, checked: row === 0});
    const label = Object.assign(document.createElement('label'), {htmlFor: id});
    const count = Object.assign(document.createElement('span'), {className: 'count'});
    label.append(letter, count);
    countLabels.push(count);
    languages.append(radio, label);
    // A click picks the letter even when it is already the one checked.
    radio.addEventListener('click', () => { letterPicked = true; });
    radio.addEventListener('change', () => {
      letterPicked = true;
      if (catalogue) showCatalogue(catalogue);
    });
  }
  const chosenLetter = () => languages.querySelector('input:checked').value;
  const checkLetter = (letter) => { languages.querySelector(`input[value="${letter}"]`).checked = true; };

  for (const {label, name} of encodings) encodingSelect.append(new Option(name, label));
  const encodingName = (label) => encodings.find((encoding) => encoding.label === label)?.name ?? label;

  function showCounts(counts) {
    for (const [row, label] of countLabels.entries()) label.textContent = counts ? ` (${counts[row]})` : '';
  }

  function showStatus(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
  }

  // Names the catalogue whose listing or failure is shown: once its read has ended, so that
  // what is shown under a name is always that file's.
  function nameCatalogue({name, size}) {
    shownCatalogue.textContent = size === null ? `Catalogue: ${name}` : `Catalogue: ${name} (${byteCount.format(size)} bytes)`;
  }

  // No listing to show: only the status says why.
  function hideListing() {
    listing = null;
    showCounts(null);
    listingSection.hidden = true;
    matches.textContent = '';
    encodingUsed.textContent = '';
    for (const [at, button] of saveButtons.entries()) {
      button.disabled = true;
      button.textContent = idleLabels[at];
    }
  }

  // The tool's message for a file it cannot read, with the browser's or the module's reason;
  // nothing of the file is kept.
  function showReadFailure(opened, error) {
    catalogue = null;
    nameCatalogue(opened);
    hideListing();
    showStatus(`${opened.name} cannot be read (${error.message || error.name})`, true);
  }

  // Reads of files chosen one after the other may end out of order: the last chosen wins.
  let lastOpened = 0;
  async function open(name, size, readBytes) {
    const ticket = ++lastOpened;
    performance.clearMeasures();
    const started = performance.now();
    let bytes;
    try {
      bytes = await readBytes();
      performance.measure('read', {start: started});
    } catch (error) {
      if (ticket === lastOpened) showReadFailure({name, size}, error);
      return;
    }
    if (ticket === lastOpened) showCatalogue({name, size, bytes});
  }

  // Lists `opened` for the letter to show: the one chosen, or before the user picks one, the
  // one with the most songs (counted first, a walk that lists nothing).
  function listCatalogue(opened) {
    const session = core.open(opened.bytes);
    try {
      const {counted, counts} = timed('count', () => ({counted: session.counted, counts: session.counts}));
      if (counted && !letterPicked) checkLetter(core.letters[counts.indexOf(Math.max(...counts))]);
      return {...timed('list', () => session.list(opened.name, chosenLetter())), counted, counts};
    } finally {
      session.close();
    }
  }

  // Lists `opened` (a catalogue's name, size and bytes) and shows it. It becomes the catalogue
  // shown only once it is listed, so that a failure leaves no mix of the old listing and the
  // new bytes.
  function showCatalogue(opened) {
    let result;
    try {
      result = listCatalogue(opened);
    } catch (error) {
      showReadFailure(opened, error);
      return;
    }
    catalogue = opened;
    nameCatalogue(opened);
    // Each part is whole lines, so they decode apart as they would joined.
    showStatus((utf8.decode(result.head) + utf8.decode(result.tail)).replace(/\n$/, ''),
      result.status !== 0);
    // Without a summary line (an unknown or empty file) the message stands alone.
    if (!result.counted) {
      hideListing();
      return;
    }
    showCounts(result.counts);
    listing = {letter: chosenLetter(), result, encoding: null, songs: null, undecoded: null};
    decodeListing();
    showListing();
  }

  // Decodes the listing's titles with the encoding chosen (for `auto`, the one its titles
  // read in): at once when all are needed, else those of the first rows, and the others once
  // these are on screen.
  function decodeListing() {
    const {songs} = listing.result;
    const choice = encodingSelect.value;
    const encoding = timed('detect', () => (choice === 'auto' ? detectEncoding(catalogue.bytes, songs) : choice));
    const count = songs.numbers.length;
    const titles = new Array(count);
    const decode = (from, to) => {
      const part = decodeTitles(catalogue.bytes, songRange(songs, from, to), encoding).titles;
      for (let song = from; song < to; song += 1) titles[song] = part[song - from];
    };
    const first = shown.needsEveryTitle() ? count : Math.min(count, firstTitles);
    timed('decode', () => decode(0, first));
    listing.encoding = encoding;
    listing.songs = {numbers: songs.numbers, titles};
    listing.undecoded = first < count ? () => decode(first, count) : null;
  }

  // Decodes the titles that are still undecoded, before anything takes every title.
  function decodeEveryTitle() {
    const undecoded = listing?.undecoded;
    if (!undecoded) return;
    listing.undecoded = null;
    timed('decode the rest', undecoded);
  }

  // Shows the decoded listing: the table, the encoding it was read in, what can be saved.
  function showListing() {
    const {songs} = listing;
    encodingUsed.textContent = songs.titles.length > 0 ? `Titles read as ${encodingName(listing.encoding)}.` : '';
    shown.setSongs(songs);
    listingSection.hidden = false;
    for (const button of saveButtons) button.disabled = false;
    downloadListing.textContent = `Download listing (all ${songsText(songs.titles.length)})`;
    timed('table', showSongs);
    // The other titles and what Search compares with are made once the first rows are on
    // screen: from the frame after the one that paints them, so that nothing queued before
    // their paint waits for them. They are made for this listing: by then another may be
    // shown, or none.
    const shownNow = listing;
    const afterPaint = (step) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
      if (listing === shownNow) step();
    })));
    afterPaint(decodeEveryTitle);
    afterPaint(() => timed('search texts', () => shown.prepareSearch()));
  }

  // Shows the songs that Search matches, in the order sorted; the CSV and the songbook hold
  // the same songs.
  function showSongs() {
    table.show(listing.songs, shown.order());
    matches.textContent = `${shown.count} of ${shown.total} songs match`;
    downloadCsv.textContent = `Download CSV (${songsText(shown.count)})`;
    printButton.textContent = `Print songbook (${songsText(shown.count)})`;
  }

  search.addEventListener('input', () => {
    decodeEveryTitle();
    shown.search(search.value);
    if (listing) showSongs();
  });
  encodingSelect.addEventListener('change', () => {
    if (!listing) return;
    decodeListing();
    showListing();
  });

  watchCatalogueChoice({
    fileInput: element('catalogue'),
    demoButton: element('demo'),
    demo: {name: core.demoName, bytes: () => core.demo()},
    limit: core.sizeLimit,
    open,
  });

  const baseName = () => `${catalogue.name.replace(/\.[^.]*$/, '') || catalogue.name}-${listing.letter}`;
  const order = () => shown.order() ?? Array.from(listing.songs.titles.keys());
  downloadListing.addEventListener('click', () => {
    if (listing) saveFile(listing.result.output, 'text/plain', `${baseName()}.txt`);
  });
  downloadCsv.addEventListener('click', () => {
    if (!listing) return;
    decodeEveryTitle();
    const {numbers, titles} = listing.songs;
    saveFile(csvText(numbers, titles, order()), 'text/csv;charset=utf-8', `${baseName()}.csv`);
  });

  // The songbook is made for printing only: by the Print button, or before the browser's own
  // print (Ctrl+P), and emptied after. While it prints, the document's title is its heading,
  // which a browser that prints its own header (Firefox, with no page margin boxes) shows there.
  const pageTitle = document.title;
  function fillForPrint() {
    if (!listing) {
      songbook.replaceChildren();
      return;
    }
    decodeEveryTitle();
    const {numbers, titles} = listing.songs;
    const chosen = order();
    fillSongbook(songbook, {catalogueName: catalogue.name, letter: listing.letter, numbers, titles, order: chosen});
    document.title = songbookHeading(catalogue.name, listing.letter, chosen.length);
  }
  printButton.addEventListener('click', () => print());
  addEventListener('beforeprint', fillForPrint);
  addEventListener('afterprint', () => {
    songbook.replaceChildren();
    document.title = pageTitle;
  });

  document.documentElement.dataset.ready = 'true';
}
