// The page's view: binds the controls to the page's model (page_model.js) and draws what it
// holds, every word on screen formed here.
import {watchCatalogueChoice} from './catalogue_choice.js';
import {loadCore} from './core.js';
import {csvText} from './csv.js';
import {saveFile} from './downloads.js';
import {encodings} from './encoding.js';
import {PageModel} from './page_model.js';
import {songsText} from './song_count.js';
import {SongTable} from './song_table.js';
import {fillSongbook, songbookHeading} from './songbook.js';
import {songbookOrders} from './songbook_order.js';
import {timed} from './timed.js';
import {xlsxBytes} from './xlsx.js';

const byteCount = new Intl.NumberFormat('en');

// Runs `step` from the frame after the one that paints what is drawn now.
const afterPaint = (step) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(step)));

export async function startPage(createModule) {
  const core = await loadCore(createModule);
  const element = (id) => document.getElementById(id);
  const shownCatalogue = element('shown-catalogue');
  const status = element('status');
  const languages = element('languages');
  const encodingSelect = element('encoding');
  const encodingUsed = element('encoding-used');
  const otherReading = element('other-reading');
  const search = element('search');
  const matches = element('matches');
  const listingSection = element('listing');
  const downloadListing = element('download-listing');
  const downloadCsv = element('download-csv');
  const downloadSpreadsheet = element('download-xlsx');
  const printButton = element('print');
  const songbookOrder = element('songbook-order');
  // What can be saved or printed of a listing, and each button's label while there is none.
  const saveButtons = [downloadListing, downloadCsv, downloadSpreadsheet, printButton];
  const idleLabels = saveButtons.map((button) => button.textContent);
  const songbook = element('songbook');

  const model = new PageModel(core, {afterPaint, onChange: draw});
  const table = new SongTable(element('scroller'), element('songs'), (key, direction) => model.sortBy(key, direction));

  // One radio per letter, in table order, with its number of songs.
  const countLabels = [];
  for (const [row, letter] of model.letters.entries()) {
    const id = `language-${row}`;
    const radio = Object.assign(document.createElement('input'),
      {type: 'radio', name: 'language', value: letter, id, checked: letter === model.letter});
    const label = Object.assign(document.createElement('label'), {htmlFor: id});
    const count = Object.assign(document.createElement('span'), {className: 'count'});
    label.append(letter, count);
    countLabels.push(count);
    languages.append(radio, label);
    // A click picks the letter even when it is already the one checked.
    radio.addEventListener('click', () => model.pickLetter(letter));
    radio.addEventListener('change', () => model.pickLetter(letter));
  }

  for (const {label, name} of encodings) encodingSelect.append(new Option(name, label));
  const encodingName = (label) => encodings.find((encoding) => encoding.label === label)?.name ?? label;

  // What the songbook holds, said beside its button.
  const songbookOrderNames = {title: 'by title', number: 'by number', shown: 'as shown'};
  for (const by of songbookOrders) songbookOrder.append(new Option(songbookOrderNames[by], by));
  songbookOrder.value = model.songbookOrder;
  songbookOrder.setAttribute('aria-label', 'Songbook order');
  // The spreadsheet's header row, the table's column heads.
  const spreadsheetHeader = ['Number', 'Title'];

  // Draws what `change` (page_model.js) says has changed.
  function draw(change) {
    if (change === 'catalogue') {
      drawName(model.named);
      drawCounts(model.counts);
      languages.querySelector(`input[value="${model.letter}"]`).checked = true;
    }
    if (change === 'songs') {
      drawSongs();
      return;
    }
    drawStatus(model.status);
    encodingSelect.value = model.encodingChoice();
    if (model.listing) drawListing();
    else hideListing();
  }

  // Names the catalogue whose listing or failure is shown.
  function drawName({name, size}) {
    shownCatalogue.textContent = size === null ? `Catalogue: ${name}` : `Catalogue: ${name} (${byteCount.format(size)} bytes)`;
  }

  function drawCounts(counts) {
    for (const [row, label] of countLabels.entries()) label.textContent = counts ? ` (${counts[row]})` : '';
  }

  // The tool's own lines, or the message it gives for a file it cannot read, with the
  // browser's or the module's reason.
  function drawStatus({kind, name, reason, text, failed}) {
    status.textContent = kind === 'unreadable' ? `${name} cannot be read (${reason})` : text;
    status.classList.toggle('failed', failed);
  }

  // No listing to show: only the status says why.
  function hideListing() {
    listingSection.hidden = true;
    matches.textContent = '';
    encodingUsed.textContent = '';
    otherReading.hidden = true;
    for (const [at, button] of saveButtons.entries()) {
      button.disabled = true;
      button.textContent = idleLabels[at];
    }
  }

  // The listing: the table, the encoding its titles are read in, what can be saved.
  function drawListing() {
    const {songs} = model.listing;
    drawEncoding(model.listing);
    listingSection.hidden = false;
    for (const button of saveButtons) button.disabled = false;
    downloadListing.textContent = `Download listing (all ${songsText(songs.titles.length)})`;
    timed('table', drawSongs);
  }

  // The encoding the titles are read in; and when another reads them close to as well, that
  // it might be that one, and a button that reads this letter's titles in it.
  function drawEncoding({songs, encoding, otherReading: other}) {
    const shown = songs.titles.length > 0;
    const readAs = `Titles read as ${encodingName(encoding)}.`;
    encodingUsed.textContent = !shown ? '' : other ? `${readAs} They might be in ${encodingName(other)}.` : readAs;
    otherReading.hidden = !(shown && other);
    if (shown && other) {
      otherReading.value = other;
      otherReading.textContent = `Read as ${encodingName(other)}`;
    }
  }

  // The songs that Search matches, in the order sorted; the CSV and the songbook hold the same.
  function drawSongs() {
    const {shown} = model;
    table.showSort(shown.sort.key, shown.sort.direction);
    table.show(model.listing.songs, shown.order());
    matches.textContent = `${shown.count} of ${shown.total} songs match`;
    downloadCsv.textContent = `Download CSV (${songsText(shown.count)})`;
    downloadSpreadsheet.textContent = `Download spreadsheet (${songsText(shown.count)})`;
    printButton.textContent = `Print songbook (${songsText(shown.count)})`;
  }

  search.addEventListener('input', () => model.search(search.value));
  encodingSelect.addEventListener('change', () => model.chooseEncoding(encodingSelect.value));
  otherReading.addEventListener('click', () => model.readLetterAs(otherReading.value));
  songbookOrder.addEventListener('change', () => model.chooseSongbookOrder(songbookOrder.value));

  watchCatalogueChoice({
    fileInput: element('catalogue'),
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
    saveFile(csvText(numbers, titles, order), 'text/csv;charset=utf-8', `${model.fileBaseName()}.csv`);
  });
  // The spreadsheet holds what the CSV holds: the songs shown, in the order shown.
  downloadSpreadsheet.addEventListener('click', () => {
    if (!model.listing) return;
    const {numbers, titles, order} = model.shownSongs();
    const name = model.fileBaseName();
    saveFile(xlsxBytes({header: spreadsheetHeader, name, numbers, titles, songs: order}),
      'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', `${name}.xlsx`);
  });

  // The songbook is made for printing only: by the Print button, or before the browser's own
  // print (Ctrl+P), and emptied after. While it prints, the document's title is its heading,
  // which a browser that prints its own header (Firefox, with no page margin boxes) shows there.
  const pageTitle = document.title;
  function fillForPrint() {
    if (!model.listing) {
      songbook.replaceChildren();
      return;
    }
    const {numbers, titles, sections} = model.songbook();
    const {letter} = model.listing;
    const catalogueName = model.catalogue.name;
    fillSongbook(songbook, {catalogueName, letter, numbers, titles, sections});
    document.title = songbookHeading(catalogueName, letter, model.shown.count);
  }
  printButton.addEventListener('click', () => print());
  addEventListener('beforeprint', fillForPrint);
  addEventListener('afterprint', () => {
    songbook.replaceChildren();
    document.title = pageTitle;
  });

  document.documentElement.dataset.ready = 'true';
}
