// What can be saved and printed of the songs shown: the listing as the tool writes it, the CSV
// and the spreadsheet of the songs shown, and the songbook of the letter listed or of every
// letter, printed in the order chosen beside its button. The songbook is made for printing
// only and emptied after: by the Print button a slice at a time, its progress shown, before the
// browser's print dialog opens; before the browser's own print (Ctrl+P), at once, unless the
// button has just made it.
import {csvText} from '../files/csv_file.js';
import {xlsxBytes} from '../files/xlsx_file.js';
import {sliceMs, songbookScopes} from '../model/page_model.js';
import {finished, partOf} from '../text/steps.js';
import {songbookOrders} from '../text/songbook_sections.js';
import {showControls} from '../text/visible_text.js';
import {scriptWords} from '../words/languages.js';
import {saveFile} from './downloads.js';
import {sayInto} from './page_words.js';
import {bookFillSteps, songbookFillSteps} from './songbook_print.js';

// The words that say what the songbook holds, beside its button.
const songbookOrderWords = {title: 'orderByTitle', number: 'orderByNumber', shown: 'orderAsShown'};
const songbookScopeWords = {letter: 'scopeLetter', catalogue: 'scopeCatalogue'};
const spreadsheetType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

// In plain text (the document's title), the user's data isolated as <bdi> isolates it on screen.
const isolated = (text) => `\u2068${showControls(text)}\u2069`;

export class SavesView {
  #elements;
  #said = new WeakMap(); // per button, what #say last put in it
  #model;
  #words;
  #pageTitle;
  #nextTask;
  #now;
  #making = null; // the songbook the Print button is making, a slice a task
  #made = null; // the model's songbookVersion of the songbook the Print button made, until printed
  #printTitle = '';

  // `words()`: the page's words now; `pageTitle()`: the document's title, given back after a
  // print; `nextTask(step)`: runs `step` in a task of its own soon, after input that waits.
  constructor(elements, model, {words, pageTitle, nextTask = (step) => setTimeout(step),
    now = () => performance.now()}) {
    this.#elements = elements;
    this.#model = model;
    this.#words = words;
    this.#pageTitle = pageTitle;
    this.#nextTask = nextTask;
    this.#now = now;
    const {listing, csv, spreadsheet, print, order, scope} = elements;
    for (const by of songbookOrders) order.append(new Option('', by));
    order.value = model.songbookOrder;
    order.addEventListener('change', () => model.chooseSongbookOrder(order.value));
    for (const whose of songbookScopes) scope.append(new Option('', whose));
    scope.value = model.songbookScope;
    scope.addEventListener('change', () => {
      model.chooseSongbookScope(scope.value);
      if (model.listing) this.drawCounts(model, this.#words());
    });
    listing.addEventListener('click', () => this.#saveListing());
    csv.addEventListener('click', () => this.#saveCsv());
    spreadsheet.addEventListener('click', () => this.#saveSpreadsheet());
    print.addEventListener('click', () => this.#makeAndPrint());
    addEventListener('beforeprint', () => this.#fillForPrint());
    addEventListener('afterprint', () => {
      this.#made = null;
      elements.songbook.replaceChildren();
      document.title = this.#pageTitle();
    });
  }

  // Every save named for what it holds. What would hold nothing is not offered: without a
  // listing, or of a letter without songs, nothing is saved; with no song shown, only the
  // listing. A save not offered says why: the status (no listing), or what shows where the rows
  // would be.
  draw(model, words) {
    const {order, scope} = this.#elements;
    for (const option of order.options) option.textContent = words.say(songbookOrderWords[option.value]);
    order.setAttribute('aria-label', words.say('songbookOrder'));
    for (const option of scope.options) option.textContent = words.say(songbookScopeWords[option.value]);
    scope.setAttribute('aria-label', words.say('songbookScope'));
    const {listing} = this.#elements;
    this.#offer(listing, model.listing !== null && model.listing.songs.titles.length > 0, model, words,
      'downloadListingSongs', {count: model.listing?.songs.titles.length});
    this.drawCounts(model, words);
  }

  // The saves of the songs shown, after the search changed them.
  drawCounts(model, words) {
    const shown = model.listing !== null && model.shown.count > 0;
    const counted = shown ? {count: model.shown.count, total: model.shown.total} : {};
    const {csv, spreadsheet, print, order, scope} = this.#elements;
    this.#offer(csv, shown, model, words, 'downloadCsvSongs', counted);
    this.#offer(spreadsheet, shown, model, words, 'downloadSpreadsheetSongs', counted);
    // The songbook of every letter holds songs whatever the letter shown holds.
    const printable = model.songbookCount() > 0;
    this.#offer(print, printable, model, words, 'printSongbookSongs', {count: model.songbookCount()});
    order.disabled = !printable;
    scope.disabled = model.listing === null;
  }

  // `button` offered with the message `key` (its count in it), or not offered, under its plain
  // name, and described by why not.
  #offer(button, offered, model, words, key, values) {
    button.disabled = !offered;
    if (offered) {
      this.#say(button, words, key, values);
      button.removeAttribute('aria-describedby');
    } else {
      this.#say(button, words, button.dataset.word);
      button.setAttribute('aria-describedby', model.listing ? 'empty-message' : 'status');
    }
  }

  // Says the message `key` in `button`, unless it says it already in these words: a keystroke
  // that leaves a button's count as it was leaves its elements, and their layout, as they were.
  #say(button, words, key, values = {}) {
    const said = `${words.code} ${key} ${JSON.stringify(values)}`;
    if (this.#said.get(button) === said) return;
    this.#said.set(button, said);
    sayInto(button, words, key, values);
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

  // The Print button: makes the songbook a slice a task, saying how far it is, then asks the
  // browser to print it. A songbook that goes out of date while it is made (another letter, a
  // search) is made again; a click while it is made does nothing more.
  #makeAndPrint() {
    if (this.#making) return;
    const model = this.#model;
    const version = model.songbookVersion;
    const steps = this.#fillSteps();
    const making = {steps};
    this.#making = making;
    const {progress} = this.#elements;
    const percent = new Intl.NumberFormat(this.#words().code, {style: 'percent'});
    // The longest step so far: a slice stops before a step that could take it past sliceMs.
    let longestStep = 0;
    const slice = () => {
      if (this.#making !== making) return;
      const start = this.#now();
      let next;
      try {
        for (let stepStart = start; ; stepStart = this.#now()) {
          if (stepStart > start && stepStart - start + longestStep > sliceMs) break;
          next = steps.next();
          longestStep = Math.max(longestStep, this.#now() - stepStart);
          if (next.done) break;
        }
      } catch (error) {
        // No songbook (the module had no memory for a letter's listing): nothing to print.
        this.#making = null;
        progress.textContent = '';
        this.#elements.songbook.replaceChildren();
        throw error;
      }
      if (!next.done) {
        progress.textContent = this.#words().say('songbookPreparing', {percent: percent.format(Math.min(next.value, 0.99))});
        this.#nextTask(slice);
        return;
      }
      this.#making = null;
      progress.textContent = '';
      if (next.value === null || model.songbookVersion !== version) {
        this.#makeAndPrint();
        return;
      }
      this.#made = version;
      globalThis.print();
    };
    slice();
  }

  // Before the browser prints: the songbook the Print button made for this print, or else one
  // made now, at once, as the browser waits for no later task.
  #fillForPrint() {
    if (this.#made !== null && this.#made === this.#model.songbookVersion && this.#elements.songbook.firstChild) {
      document.title = this.#printTitle;
      return;
    }
    // What the button was making is dropped, its measuring element with it.
    this.#making?.steps.return();
    this.#making = null;
    this.#made = null;
    this.#elements.progress.textContent = '';
    finished(this.#fillSteps({atOnce: true}));
  }

  // Makes the songbook chosen and fills the songbook's element with it: a generator (yields the
  // share done, returns null when the songbook went out of date before it was made). While it
  // prints, the document's title is the songbook's heading, which a browser that prints its own
  // header (Firefox, with no page margin boxes) shows there.
  *#fillSteps({atOnce = false} = {}) {
    const model = this.#model;
    const {songbook} = this.#elements;
    // A songbook of nothing is none: the page prints as itself.
    if (!model.listing || model.songbookCount() === 0) {
      songbook.replaceChildren();
      return {};
    }
    const made = yield* partOf(model.songbookSteps({atOnce}), 0, 0.5);
    if (made === null) return null;
    const words = this.#words();
    const catalogue = showControls(model.catalogue.name);
    const headValues = ({letter, count}) => ({catalogue, letter, count});
    const head = (key, values) => () => {
      const element = document.createElement('p');
      sayInto(element, words, key, values);
      return element;
    };
    const titled = (key, values) => words.say(key, {...values, catalogue: isolated(model.catalogue.name)});
    if (made.scope === 'letter') {
      const [chapter] = made.chapters;
      const values = headValues(chapter);
      yield* partOf(songbookFillSteps(songbook, {heading: head('songbookHeading', values)(), ...chapter,
        titleLang: (text) => model.titleLang(text, chapter)}), 0.5, 0.5);
      this.#printTitle = titled('songbookHeading', values);
    } else {
      const measure = document.createElement('div');
      measure.className = 'songbook-measure';
      measure.setAttribute('aria-hidden', 'true');
      document.body.append(measure);
      const chapterHeading = ({letter, script}) => (script
        ? words.say('bookChapter', {letter, script: words.say(scriptWords[script])})
        : words.say('bookChapterPlain', {letter}));
      const chapters = made.chapters.map((chapter) => ({...chapter, head: head('songbookHeading', headValues(chapter)),
        heading: chapterHeading(chapter), titleLang: (text) => model.titleLang(text, chapter)}));
      try {
        yield* partOf(bookFillSteps(songbook, {contentsHead: head('bookHeading', {catalogue, count: made.count}),
          contentsTitle: words.say('bookContents'), chapters, measure}), 0.5, 0.5);
      } finally {
        measure.remove();
      }
      this.#printTitle = titled('bookHeading', {count: made.count});
    }
    document.title = this.#printTitle;
    return made;
  }
}
