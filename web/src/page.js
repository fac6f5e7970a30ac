// The page: a catalogue chosen or dropped, a language, the listing as a table that puts on
// screen only the rows in view, search, downloads and the printed songbook.
import {loadCore} from './core.js';
import {csvText, decodeTitles, matchingSongs, searchTexts} from './titles.js';

// Rows drawn above and below those in view, so that a scroll of a few rows shows drawn rows
// before the next frame draws the new ones.
const overscan = 8;
// The height of a row until the first row drawn is measured: the style's --row-height, 1.75rem
// at the default 16px font size.
const assumedRowHeight = 28;

export async function startPage(createModule) {
  const core = await loadCore(createModule);
  const element = (id) => document.getElementById(id);
  const fileInput = element('catalogue');
  const status = element('status');
  const languages = element('languages');
  const encodingSelect = element('encoding');
  const encodingUsed = element('encoding-used');
  const search = element('search');
  const matches = element('matches');
  const listingSection = element('listing');
  const scroller = element('scroller');
  const table = element('songs');
  const tbody = table.tBodies[0];
  const downloadListing = element('download-listing');
  const downloadCsv = element('download-csv');
  const songbook = element('songbook');

  // The catalogue shown: its name and bytes; the listing of the chosen letter.
  let catalogue = null;
  let listing = null; // {result, numbers, titles, encoding, texts}
  let shown = null;   // indexes of the songs that Search matches, in file order; null: every song
  let lastQuery = ''; // the query that `shown` matches
  let rowHeight = 0;

  // One radio per letter, in table order; the first is chosen until the user picks another.
  const countLabels = []; // in table order, as the counts are
  for (const [row, letter] of core.letters.entries()) {
    const id = `language-${row}`;
    const radio = Object.assign(document.createElement('input'),
      {type: 'radio', name: 'language', value: letter, id, checked: row === 0});
    const label = Object.assign(document.createElement('label'), {htmlFor: id});
    const count = Object.assign(document.createElement('span'), {className: 'count'});
    label.append(letter, count);
    countLabels.push(count);
    languages.append(radio, label);
    radio.addEventListener('change', () => relist());
  }
  const chosenLetter = () => languages.querySelector('input:checked').value;

  function showCounts(counts) {
    for (const [row, label] of countLabels.entries()) label.textContent = counts ? ` (${counts[row]})` : '';
  }

  function showStatus(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
  }

  // The tool's message for a file it cannot read, with the browser's or the module's reason;
  // nothing of the file is kept.
  function showReadFailure(name, error) {
    catalogue = null;
    listing = null;
    showCounts(null);
    showStatus(`${name} cannot be read (${error.message || error.name})`, true);
    listingSection.hidden = true;
    matches.textContent = '';
    encodingUsed.textContent = '';
    downloadListing.disabled = downloadCsv.disabled = true;
  }

  // Reads of files chosen one after the other may end out of order: the last chosen wins.
  let lastOpened = 0;
  async function open(name, readBytes) {
    const ticket = ++lastOpened;
    let bytes;
    try {
      bytes = await readBytes();
    } catch (error) {
      if (ticket === lastOpened) showReadFailure(name, error);
      return;
    }
    if (ticket === lastOpened) listAndShow({name, bytes});
  }

  // Lists `opened` (a catalogue's name and bytes) for the chosen letter, one pass of the core,
  // and shows it. It becomes the catalogue shown only once it is listed, so that a failure
  // leaves no mix of the old listing and the new bytes.
  function listAndShow(opened) {
    let result;
    try {
      result = core.list(opened.bytes, opened.name, chosenLetter());
    } catch (error) {
      showReadFailure(opened.name, error);
      return;
    }
    catalogue = opened;
    const decoder = new TextDecoder();
    const lines = (decoder.decode(result.head) + decoder.decode(result.tail)).replace(/\n$/, '');
    showStatus(lines, result.status !== 0);
    showCounts(result.counted ? result.counts : null);
    listing = {result, numbers: result.songs.numbers, heading: lines.split('\n')[0]};
    decode();
    downloadListing.disabled = downloadCsv.disabled = false;
  }

  // Lists the catalogue shown again, for the letter now chosen.
  function relist() {
    if (catalogue) listAndShow(catalogue);
  }

  // Decodes the titles with the chosen encoding, then shows the rows that Search matches.
  function decode() {
    const choice = encodingSelect.value;
    const {encoding, titles} = decodeTitles(catalogue.bytes, listing.result.songs, choice);
    listing.titles = titles;
    listing.texts = null;
    encodingUsed.textContent = choice === 'auto' && titles.length > 0 ? `Titles read as ${encoding}.` : '';
    shown = null; // the last matches are of other titles: Search looks among them all
    listingSection.hidden = false;
    filter();
    // The search texts are made once the first rows are on screen, for this listing: by then
    // another may be shown, or none.
    const decoded = listing;
    setTimeout(() => searchTextsOf(decoded));
  }

  function searchTextsOf(of) {
    if (of && !of.texts) of.texts = searchTexts(of.numbers, of.titles);
    return of.texts;
  }

  function filter() {
    const query = search.value;
    const total = listing.titles.length;
    if (query === '') {
      shown = null;
    } else {
      const narrower = shown !== null && query.toLowerCase().includes(lastQuery.toLowerCase());
      shown = matchingSongs(searchTextsOf(listing), query, narrower ? shown : undefined);
    }
    lastQuery = query;
    const count = shown ? shown.length : total;
    matches.textContent = `${count} of ${total} songs match`;
    table.setAttribute('aria-rowcount', String(count + 1));
    scroller.scrollTop = 0;
    render();
  }

  const rowCount = () => (shown ? shown.length : listing.titles.length);
  const songAt = (row) => (shown ? shown[row] : row);

  // A song's row: its number and its title as shown; the table's and the songbook's.
  function songRow(song) {
    const tr = document.createElement('tr');
    const number = document.createElement('td');
    number.className = 'number';
    number.textContent = String(listing.numbers[song]);
    const title = document.createElement('td');
    title.textContent = listing.titles[song];
    tr.append(number, title);
    return tr;
  }

  // The table's row for a song at `row` among those shown; its whole title also as a tooltip,
  // since a long one is cut.
  function tableRow(song, row) {
    const tr = songRow(song);
    tr.className = 'song';
    tr.setAttribute('aria-rowindex', String(row + 2));
    tr.cells[1].title = listing.titles[song];
    return tr;
  }

  function spacer(height) {
    const tr = document.createElement('tr');
    tr.setAttribute('aria-hidden', 'true');
    const td = document.createElement('td');
    td.className = 'spacer';
    td.colSpan = 2;
    td.style.height = `${height}px`;
    tr.append(td);
    return tr;
  }

  // Puts on screen the rows in view, and a spacer for all those above and below.
  function render() {
    if (!listing) return;
    const total = rowCount();
    const height = rowHeight || assumedRowHeight;
    const headerHeight = table.tHead.offsetHeight;
    const top = Math.max(0, scroller.scrollTop - headerHeight);
    const first = Math.max(0, Math.floor(top / height) - overscan);
    const last = Math.min(total, Math.ceil((top + scroller.clientHeight) / height) + overscan);
    const rows = document.createDocumentFragment();
    rows.append(spacer(first * height));
    for (let row = first; row < last; row += 1) rows.append(tableRow(songAt(row), row));
    rows.append(spacer((total - last) * height));
    tbody.replaceChildren(rows);
    if (!rowHeight && last > first) {
      rowHeight = tbody.rows[1].getBoundingClientRect().height || assumedRowHeight;
      if (rowHeight !== height) render();
    }
  }

  let renderQueued = false;
  scroller.addEventListener('scroll', () => {
    if (renderQueued) return;
    renderQueued = true;
    requestAnimationFrame(() => { renderQueued = false; render(); });
  });
  addEventListener('resize', () => render());

  search.addEventListener('input', () => { if (listing) filter(); });
  encodingSelect.addEventListener('change', () => { if (listing) decode(); });

  // Reads no more of a file than can change the listing: a huge file costs no more than the
  // largest catalogue.
  const readFile = async (file) => new Uint8Array(await file.slice(0, core.sizeLimit).arrayBuffer());
  fileInput.addEventListener('change', () => {
    const file = fileInput.files[0];
    if (file) open(file.name, () => readFile(file));
  });
  element('demo').addEventListener('click', () => {
    fileInput.value = '';
    open(core.demoName, async () => core.demo());
  });

  // A drop anywhere on the page opens the first file dropped.
  addEventListener('dragover', (event) => {
    if (![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    const file = event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    open(file.name, () => readFile(file));
  });

  // Saving: the tool's own bytes, and the CSV of every song of the letter.
  function save(bytes, type, fileName) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = Object.assign(document.createElement('a'), {href: url, download: fileName});
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }
  const baseName = () => `${catalogue.name.replace(/\.[^.]*$/, '') || catalogue.name}-${chosenLetter()}`;
  downloadListing.addEventListener('click', () => {
    if (listing) save(listing.result.output, 'text/plain', `${baseName()}.txt`);
  });
  downloadCsv.addEventListener('click', () => {
    if (listing) save(csvText(listing.numbers, listing.titles), 'text/csv;charset=utf-8', `${baseName()}.csv`);
  });

  // Printing gives a songbook: the summary line, then every song that Search matches.
  const songbookBody = songbook.querySelector('tbody');
  addEventListener('beforeprint', () => {
    songbookBody.replaceChildren();
    element('songbook-heading').textContent = listing ? listing.heading : '';
    if (!listing) return;
    const rows = document.createDocumentFragment();
    const total = rowCount();
    for (let row = 0; row < total; row += 1) rows.append(songRow(songAt(row)));
    songbookBody.append(rows);
  });
  addEventListener('afterprint', () => songbookBody.replaceChildren());

  document.documentElement.dataset.ready = 'true';
}
