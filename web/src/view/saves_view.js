// What can be saved and printed of the songs shown: the listing as the tool writes it, the CSV
// and the spreadsheet of the songs shown, and the songbook, printed in the order chosen beside
// its button. The songbook is made for printing only, by the Print button or before the
// browser's own print (Ctrl+P), and emptied after.
import {csvText} from '../files/csv_file.js';
import {xlsxBytes} from '../files/xlsx_file.js';
import {songbookOrders} from '../text/songbook_sections.js';
import {showControls} from '../text/visible_text.js';
import {saveFile} from './downloads.js';
import {sayInto} from './page_words.js';
import {fillSongbook} from './songbook_print.js';

// The words that say what the songbook holds, beside its button.
const songbookOrderWords = {title: 'orderByTitle', number: 'orderByNumber', shown: 'orderAsShown'};
const spreadsheetType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

// In plain text (the document's title), the user's data isolated as <bdi> isolates it on screen.
const isolated = (text) => `\u2068${showControls(text)}\u2069`;

export class SavesView {
  #elements;
  #model;
  #words;
  #pageTitle;

  // `words()`: the page's words now; `pageTitle()`: the document's title, given back after a print.
  constructor(elements, model, {words, pageTitle}) {
    this.#elements = elements;
    this.#model = model;
    this.#words = words;
    this.#pageTitle = pageTitle;
    const {listing, csv, spreadsheet, print, order} = elements;
    for (const by of songbookOrders) order.append(new Option('', by));
    order.value = model.songbookOrder;
    order.addEventListener('change', () => model.chooseSongbookOrder(order.value));
    listing.addEventListener('click', () => this.#saveListing());
    csv.addEventListener('click', () => this.#saveCsv());
    spreadsheet.addEventListener('click', () => this.#saveSpreadsheet());
    print.addEventListener('click', () => globalThis.print());
    addEventListener('beforeprint', () => this.#fillForPrint());
    addEventListener('afterprint', () => {
      elements.songbook.replaceChildren();
      document.title = this.#pageTitle();
    });
  }

  // Every save named for what it holds. What would hold nothing is not offered: without a
  // listing, or of a letter without songs, nothing is saved; with no song shown, only the
  // listing. A save not offered says why: the status (no listing), or what shows where the rows
  // would be.
  draw(model, words) {
    for (const option of this.#elements.order.options) option.textContent = words.say(songbookOrderWords[option.value]);
    this.#elements.order.setAttribute('aria-label', words.say('songbookOrder'));
    const {listing} = this.#elements;
    this.#offer(listing, model.listing !== null && model.listing.songs.titles.length > 0, model, words,
      'downloadListingSongs', {count: model.listing?.songs.titles.length});
    this.drawCounts(model, words);
  }

  // The saves of the songs shown, after the search changed them.
  drawCounts(model, words) {
    const shown = model.listing !== null && model.shown.count > 0;
    const counted = shown ? {count: model.shown.count, total: model.shown.total} : {};
    const {csv, spreadsheet, print, order} = this.#elements;
    this.#offer(csv, shown, model, words, 'downloadCsvSongs', counted);
    this.#offer(spreadsheet, shown, model, words, 'downloadSpreadsheetSongs', counted);
    this.#offer(print, shown, model, words, 'printSongbookSongs', counted);
    order.disabled = !shown;
  }

  // `button` offered with the message `key` (its count in it), or not offered, under its plain
  // name, and described by why not.
  #offer(button, offered, model, words, key, values) {
    button.disabled = !offered;
    if (offered) {
      sayInto(button, words, key, values);
      button.removeAttribute('aria-describedby');
    } else {
      sayInto(button, words, button.dataset.word);
      button.setAttribute('aria-describedby', model.listing ? 'empty-message' : 'status');
    }
  }

  #saveListing() {
    const model = this.#model;
    if (model.listing) saveFile(model.listing.output, 'text/plain', `${model.fileBaseName()}.txt`);
  }

  #saveCsv() {
    const model = this.#model;
    if (!model.listing) return;
    const words = this.#words();
    const {numbers, titles, order} = model.shownSongs();
    const header = [words.say('csvNumber'), words.say('csvTitle')];
    saveFile(csvText(numbers, titles, order, header), 'text/csv;charset=utf-8', `${model.fileBaseName()}.csv`);
  }

  // The spreadsheet holds what the CSV holds: the songs shown, in the order shown, under the
  // table's column heads.
  #saveSpreadsheet() {
    const model = this.#model;
    if (!model.listing) return;
    const words = this.#words();
    const {numbers, titles, order} = model.shownSongs();
    const name = model.fileBaseName();
    const header = [words.say('numberHeading'), words.say('titleHeading')];
    saveFile(xlsxBytes({header, name, numbers, titles, songs: order}), spreadsheetType, `${name}.xlsx`);
  }

  // While it prints, the document's title is the songbook's heading, which a browser that
  // prints its own header (Firefox, with no page margin boxes) shows there.
  #fillForPrint() {
    const model = this.#model;
    const {songbook} = this.#elements;
    // A songbook of nothing is none: the page prints as itself.
    if (!model.listing || model.shown.count === 0) {
      songbook.replaceChildren();
      return;
    }
    const words = this.#words();
    const {numbers, titles, sections} = model.songbook();
    const values = {catalogue: showControls(model.catalogue.name), letter: model.listing.letter, count: model.shown.count};
    const heading = document.createElement('p');
    sayInto(heading, words, 'songbookHeading', values);
    fillSongbook(songbook, {heading, numbers, titles, sections, titleLang: (text) => model.titleLang(text)});
    document.title = words.say('songbookHeading', {...values, catalogue: isolated(model.catalogue.name)});
  }
}
