// What can be saved and printed of the songs shown: the listing as the tool writes it, the CSV
// and the spreadsheet of the songs shown, and the songbook, printed in the order chosen beside
// its button. The songbook is made for printing only, by the Print button or before the
// browser's own print (Ctrl+P), and emptied after.
import {csvText} from '../files/csv_file.js';
import {xlsxBytes} from '../files/xlsx_file.js';
import {songbookOrders} from '../text/songbook_sections.js';
import {showControls} from '../text/visible_text.js';
import {scriptLang} from '../text/writing_systems.js';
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

  #buttons() {
    const {listing, csv, spreadsheet, print} = this.#elements;
    return [listing, csv, spreadsheet, print];
  }

  // Every save named for what it holds, or offered as nothing without a listing.
  draw(model, words) {
    for (const option of this.#elements.order.options) option.textContent = words.say(songbookOrderWords[option.value]);
    this.#elements.order.setAttribute('aria-label', words.say('songbookOrder'));
    if (!model.listing) {
      for (const button of this.#buttons()) {
        button.disabled = true;
        button.textContent = words.say(button.dataset.word);
      }
      return;
    }
    for (const button of this.#buttons()) button.disabled = false;
    this.#elements.listing.textContent = words.say('downloadListingSongs', {count: model.listing.songs.titles.length});
    this.drawCounts(model, words);
  }

  // The saves of the songs shown, after the search changed them.
  drawCounts(model, words) {
    const counted = {count: model.shown.count, total: model.shown.total};
    const {csv, spreadsheet, print} = this.#elements;
    csv.textContent = words.say('downloadCsvSongs', counted);
    spreadsheet.textContent = words.say('downloadSpreadsheetSongs', counted);
    print.textContent = words.say('printSongbookSongs', counted);
  }

  #saveListing() {
    const model = this.#model;
    if (model.listing) saveFile(model.listing.output, 'text/plain', model.savedFileName('txt'));
  }

  #saveCsv() {
    const model = this.#model;
    if (!model.listing) return;
    const words = this.#words();
    const {numbers, titles, order} = model.shownSongs();
    const header = [words.say('csvNumber'), words.say('csvTitle')];
    saveFile(csvText(numbers, titles, order, header), 'text/csv;charset=utf-8', model.savedFileName('csv'));
  }

  // The spreadsheet holds what the CSV holds: the songs shown, in the order shown, under the
  // table's column heads.
  #saveSpreadsheet() {
    const model = this.#model;
    if (!model.listing) return;
    const words = this.#words();
    const {numbers, titles, order} = model.shownSongs();
    const header = [words.say('numberHeading'), words.say('titleHeading')];
    saveFile(xlsxBytes({header, name: model.fileBaseName(), numbers, titles, songs: order}), spreadsheetType,
      model.savedFileName('xlsx'));
  }

  // While it prints, the document's title is the songbook's heading, which a browser that
  // prints its own header (Firefox, with no page margin boxes) shows there.
  #fillForPrint() {
    const model = this.#model;
    const {songbook} = this.#elements;
    if (!model.listing) {
      songbook.replaceChildren();
      return;
    }
    const words = this.#words();
    const {numbers, titles, script, sections} = model.songbook();
    const values = {catalogue: showControls(model.catalogue.name), letter: model.listing.letter, count: model.shown.count};
    const heading = document.createElement('p');
    sayInto(heading, words, 'songbookHeading', values);
    fillSongbook(songbook, {heading, numbers, titles, sections, titleLang: scriptLang(script ?? 'latin')});
    document.title = words.say('songbookHeading', {...values, catalogue: isolated(model.catalogue.name)});
  }
}
