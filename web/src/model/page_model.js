// The page's state and its rules, without the DOM: the catalogue shown and its session in the
// module, the letter listed and how it is chosen, the encoding each letter's titles are read in
// (and the other reading offered when two read close), the listing's titles (the first decoded
// at once, the others later or when something needs them all), the script each letter's titles
// are written in and the `lang` of each title, and which songs are shown in which order. The view binds events to it and
// draws what it holds whenever it says what changed.
import {OutOfMemory} from '../core/wasm_core.js';
import {songbookSections} from '../text/songbook_sections.js';
import {decodeTitles, judgeEncoding} from '../text/title_encodings.js';
import {songsScript, titleLang} from '../text/writing_systems.js';
import {catalogueStatus, unwordedFailure} from './catalogue_status.js';
import {ShownSongs} from './shown_songs.js';

// The titles decoded before the first paint when the songs are shown in file order: those of
// the rows on screen and more. The others are decoded in a task of their own, after it.
export const firstTitles = 200;

// The letter to list a catalogue for, once the catalogue is one the tool knows and has songs:
// the one the user picked; before they pick one, the letter written in the script of the
// reader's language (the first of `readerScripts` that a letter with songs is written in, as
// `scriptOf(row)` says of the letter at `row` in table order), the one with the most songs of
// those; when none is, or the one picked has no songs in this catalogue, the letter with the
// most songs. The first in table order wins a tie. The letters are asked for their script from
// the fullest down, and no more of them than the choice needs.
export function letterToList({letters, letter, picked, counts, scriptOf = () => null, readerScripts = []}) {
  if (counts === null) return letter;
  const most = Math.max(...counts);
  if (picked && (counts[letters.indexOf(letter)] > 0 || most === 0)) return letter;
  const fullestFirst = [...counts.keys()].filter((row) => counts[row] > 0).sort((a, b) => counts[b] - counts[a] || a - b);
  for (const script of picked ? [] : readerScripts) {
    const row = fullestFirst.find((at) => scriptOf(at) === script);
    if (row !== undefined) return letters[row];
  }
  return letters[counts.indexOf(most)];
}

// Of the two readings that `judged` (judgeEncoding) found close, the one the titles are not
// read in (`encoding`); null when they are read in neither, or none is close.
function otherReading({encoding: best, runnerUp}, encoding) {
  if (runnerUp === null) return null;
  if (encoding === best) return runnerUp;
  return encoding === runnerUp ? best : null;
}

// The songs `from` to `to` (file order) of the core's song positions.
const songRange = ({numbers, titleOffsets, titleSizes}, from, to) => ({numbers: numbers.subarray(from, to),
  titleOffsets: titleOffsets.subarray(from, to), titleSizes: titleSizes.subarray(from, to)});

// Runs a step of the model's work as it is: what a measuring hook replaces.
const unmeasured = (name, step) => step();

// How long one task of the work after the first paint runs before it lets input through, in
// ms: well under the 50 ms that makes a task long, also on a phone whose CPU is six times slower.
const sliceMs = 8;
// The titles decoded and made searchable between two looks at the clock.
export const sliceSongs = 128;

export class PageModel {
  #core;
  #afterPaint;
  #nextTask;
  #onChange;
  #measure;
  #now;
  #letterPicked = false;
  #pickedLetter = null; // the letter the user picked last, even when the catalogue has none of it
  #encodingChoices = new Map(); // per letter: the label of an encoding chosen by hand
  #positions = null; // where the listing's titles lie in the catalogue, as the core gives them
  #titles = null; // the listing's titles decoded so far ({decoded, decodeRange}), or null
  #samples = null; // per letter, where a few of its titles lie, spread over it (the core's count)
  #scriptEncodings = null; // per letter, the encoding its script was read in
  #scriptsFound = null; // the catalogue whose scripts are being found after the paint
  #readerScripts;
  #lastRead = 0;

  // `core`: the module (core/wasm_core.js's loadCore); `afterPaint(step)`: runs `step` once what
  // is drawn now is on screen, in a task of its own; `nextTask(step)`: runs `step` in a task of
  // its own soon, after input that waits; `onChange(change)`: called after each
  // change, once the state is whole, with what changed: 'catalogue' (a read ended: the catalogue
  // named, its status, counts, letter and listing), 'listing' (another letter or encoding: the
  // status and the listing), 'songs' (the search or the sort: the songs shown), 'more songs'
  // (the search found more, as more songs became searchable) or 'scripts' (the script of one
  // more letter is known, after the paint). `readerScripts()`: the scripts the
  // reader reads, as the page's language says, first the most at home (writing_systems.js's
  // codes): a catalogue opens on a letter in them until one is picked. `measure(name, step)`,
  // when given, runs each named step of the model's work and may time it, and returns what
  // `step` returns (the read's step returns a promise): 'read', 'open', 'count', 'scripts',
  // 'list', 'detect', 'decode', 'decode the rest', 'search texts'.
  constructor(core, {afterPaint, nextTask = (step) => setTimeout(step), onChange, measure = unmeasured,
    now = () => performance.now(), readerScripts = () => []}) {
    this.#core = core;
    this.facts = core.facts;
    this.letters = core.facts.letters;
    this.#afterPaint = afterPaint;
    this.#nextTask = nextTask;
    this.#onChange = onChange;
    this.#measure = measure;
    this.#now = now;
    this.#readerScripts = readerScripts;
    // The catalogue whose listing or failure is shown ({name, size}, the size null for a
    // directory): named once its read has ended, so that what shows under a name is that file's.
    this.named = null;
    // The catalogue listed ({name, size, bytes, session}); null after a failure.
    this.catalogue = null;
    this.status = null; // catalogue_status.js
    this.counts = null; // songs of every letter in table order, when the tool knows the catalogue
    this.letter = this.letters[0];
    // When the letter picked has no songs in the catalogue shown: {wanted, shown}, the letter
    // picked and the one shown instead; else null.
    this.fallback = null;
    // The script of each letter's titles in table order (writing_systems.js's codes; null for a
    // letter without songs or whose titles show none), told from the count's sample of its
    // titles as the page reads them; undefined until it is known. Those the first letter's
    // choice needs, and the listed letter's, are known before the first rows; the others are
    // found after the paint, a letter a task.
    this.scripts = null;
    // The listing of the letter shown ({letter, output: every byte the tool writes, encoding:
    // the one its titles are read in, otherReading: an encoding that reads them close to as
    // well, or null, songs: {numbers, titles}}); null when there is none.
    this.listing = null;
    this.shown = new ShownSongs();
    // What the songbook holds of the songs shown (songbook_sections.js): by title, headed as
    // songbooks of the titles' script are, until the user chooses by number or as shown.
    this.songbookOrder = 'title';
  }

  // Reads a catalogue (`readBytes()` resolves with its bytes) and lists it. Reads of files
  // chosen one after the other may end out of order: the last chosen wins.
  async open(name, size, readBytes) {
    const read = ++this.#lastRead;
    let bytes;
    try {
      bytes = await this.#measure('read', readBytes);
    } catch (error) {
      if (read === this.#lastRead) this.#fail({name, size}, this.#whyFailed(error));
      return;
    }
    if (read !== this.#lastRead) return;
    // The new file replaces the one shown, whatever it holds: its memory in the module goes first,
    // and the encodings chosen for the last one's letters.
    this.#closeCatalogue();
    this.#encodingChoices.clear();
    try {
      const session = this.#measure('open', () => this.#core.open(bytes));
      this.catalogue = {name, size, bytes, session};
      this.named = {name, size};
      // The songs of every letter, counted before any is listed, and their scripts: they choose
      // the letter until one is picked, and when the one picked has none here.
      this.counts = this.#measure('count', () => (session.counted ? session.counts : null));
      const {letters, counts} = this;
      this.#samples = counts && session.samples;
      this.#scriptEncodings = counts && counts.map(() => null);
      this.scripts = counts && counts.map((count) => (count === 0 ? null : undefined));
      const letter = this.#letterPicked ? this.#pickedLetter : this.letter;
      this.letter = this.#measure('scripts', () => letterToList({letters, letter, picked: this.#letterPicked, counts,
        scriptOf: (row) => (this.scripts[row] ??= this.#letterScript(row)), readerScripts: this.#readerScripts()}));
      this.fallback = this.#letterPicked && this.letter !== letter ? {wanted: letter, shown: this.letter} : null;
      this.#list();
    } catch (error) {
      this.#fail({name, size}, this.#whyFailed(error));
      return;
    }
    this.#changed('catalogue');
  }

  // A folder chosen as the catalogue: it cannot be read, as the tool cannot read a directory.
  openFolder(name) {
    this.#lastRead += 1;
    this.#fail({name, size: null}, {error: this.facts.errors.isADirectory});
  }

  // The letter the user picks, the one listed already too: from then on kept for every file
  // that has songs of it.
  pickLetter(letter) {
    this.#letterPicked = true;
    this.#pickedLetter = letter;
    this.fallback = null;
    if (letter === this.letter) return;
    this.letter = letter;
    if (!this.catalogue) return;
    try {
      this.#list();
    } catch (error) {
      this.#fail(this.named, this.#whyFailed(error));
      return;
    }
    this.#changed('listing');
  }

  // The encoding chosen by hand for the letter shown (a label, or 'auto'): it holds for that
  // letter only, until another file is opened.
  chooseEncoding(label) {
    if (label === 'auto') this.#encodingChoices.delete(this.letter);
    else this.#encodingChoices.set(this.letter, label);
    if (!this.listing) return;
    this.#decodeListing(this.listing.output);
    this.#changed('listing');
  }

  // The other reading of the letter listed (the listing's `otherReading`) taken for it alone,
  // as an encoding chosen by hand is: the other letters keep theirs.
  readLetterAs(label) {
    this.chooseEncoding(label);
  }

  // What the user chose for `letter`'s titles: an encoding's label, or 'auto'.
  encodingChoice(letter = this.letter) {
    return this.#encodingChoices.get(letter) ?? 'auto';
  }

  // The encoding the titles of `letter` are read in: the one chosen by hand for it, or with
  // 'auto' the one that judgeEncoding finds reads them best; `judged` is judgeEncoding's
  // answer, for the other reading it may offer.
  chosenEncoding(letter, songs) {
    const choice = this.encodingChoice(letter);
    const judged = choice === 'auto' || letter === this.letter
      ? this.#measure('detect', () => judgeEncoding(this.catalogue.bytes, songs))
      : null;
    return {encoding: choice === 'auto' ? judged.encoding : choice, judged};
  }

  // The script the listed letter's titles are written in (writing_systems.js's codes): null for
  // titles that show none.
  listingScript() {
    if (!this.listing) return null;
    return this.scripts?.[this.letters.indexOf(this.listing.letter)] ?? null;
  }

  // The `lang` of a title of the listing (decoded, as shown): its own script's language.
  titleLang(title) {
    return titleLang(this.listingScript(), title, this.listing.encoding);
  }

  // Searches among the songs searchable: first making more so for as long as a slice of the
  // work after the paint runs, which makes a letter of thousands of songs whole; in a larger
  // one, right after its first rows, the search goes on as more are made searchable, and says
  // so (`shown.searchWhole`).
  search(query) {
    if (this.listing && !this.shown.searchWhole && query.trim() !== '') {
      const end = this.#now() + sliceMs;
      this.#decodeAndSearchable(() => this.#now() < end);
    }
    this.shown.search(query);
    if (this.listing) this.#changed('songs');
  }

  // Sorts by `key` ('number' or 'title') in `direction` ('ascending', 'descending', or 'none'
  // for file order).
  sortBy(key, direction) {
    this.#decodeEveryTitle();
    this.shown.sortBy(key, direction);
    if (this.listing) this.#changed('songs');
  }

  // The songs shown, every title decoded and searched, in the order shown: what the CSV and the
  // songbook hold.
  shownSongs() {
    this.#decodeEveryTitle();
    const {shown} = this;
    if (!shown.searchWhole) {
      this.#measure('search texts', () => shown.makeSearchable(shown.total));
      if (shown.searching) shown.search(shown.query);
    }
    const {numbers, titles} = this.listing.songs;
    return {numbers, titles, order: this.shown.order() ?? Array.from(titles.keys())};
  }

  // 'title', 'number' or 'shown'.
  chooseSongbookOrder(by) {
    this.songbookOrder = by;
  }

  // The songbook of the songs shown, in the order chosen: their numbers and titles, the script
  // they are written in, and the sections {heading, songs} in print order.
  songbook() {
    const {numbers, titles, order} = this.shownSongs();
    const script = this.listingScript();
    return {numbers, titles, script,
      sections: songbookSections({numbers, titles, songs: order, script, by: this.songbookOrder})};
  }

  // The name the listing's files are saved under, without its extension: the catalogue's
  // name without its own, and the letter.
  fileBaseName() {
    const {name} = this.catalogue;
    return `${name.replace(/\.[^.]*$/, '') || name}-${this.listing.letter}`;
  }

  // Lists the letter chosen of the catalogue listed; throws when the module's memory cannot
  // hold the listing.
  #list() {
    const {name, size, session} = this.catalogue;
    const result = this.#measure('list', () => session.list(name, this.letter));
    this.status = catalogueStatus({name, size}, this.letter, result);
    // Without a summary line (an unknown or empty file) the message stands alone.
    if (this.counts === null) {
      this.#dropListing();
      return;
    }
    this.#positions = result.songs;
    this.#decodeListing(result.output);
  }

  // Decodes the listing's titles in the encoding chosen for the letter: at once when all are
  // needed, else those of the first rows; the others after the first paint, a slice at a time,
  // or each as soon as it is shown (`songs.titleOf`).
  #decodeListing(output) {
    const positions = this.#positions;
    const {bytes} = this.catalogue;
    const {encoding, judged} = this.chosenEncoding(this.letter, positions);
    const count = positions.numbers.length;
    const titles = new Array(count);
    let decoded = 0; // every title before it is decoded
    const decodeRange = (from, to) => {
      const part = decodeTitles(bytes, songRange(positions, from, to), encoding);
      for (let song = from; song < to; song += 1) titles[song] ??= part[song - from];
      if (from <= decoded) decoded = Math.max(decoded, to);
    };
    const first = this.shown.needsEveryTitle() ? count : Math.min(count, firstTitles);
    this.#measure('decode', () => decodeRange(0, first));
    const titleOf = (song) => {
      if (titles[song] === undefined) decodeRange(song, song + 1);
      return titles[song];
    };
    this.#titles = {decodeRange, get decoded() { return decoded; }};
    this.listing = {letter: this.letter, output, encoding, otherReading: otherReading(judged, encoding),
      songs: {numbers: positions.numbers, titles, titleOf}};
    this.shown.setSongs(this.listing.songs);
    // The listed letter's script, as its titles are read: in the listing's encoding.
    const row = this.letters.indexOf(this.letter);
    if (this.scripts && this.scripts[row] !== null && this.#scriptEncodings[row] !== encoding) {
      this.scripts[row] = this.#measure('scripts', () => this.#letterScript(row, encoding));
    }
  }

  // Decodes the titles that are still undecoded, before anything takes every title.
  #decodeEveryTitle() {
    const titles = this.#titles;
    const count = this.listing?.songs.numbers.length ?? 0;
    if (!titles || titles.decoded === count) return;
    this.#measure('decode the rest', () => titles.decodeRange(titles.decoded, count));
  }

  // Decodes the titles and makes them searchable, in file order, a part of sliceSongs at a time
  // until `more()` says stop, one part at least; says whether all are done.
  #decodeAndSearchable(more) {
    const titles = this.#titles;
    const {shown} = this;
    const count = this.listing.songs.numbers.length;
    while (shown.searchable < count) {
      const to = Math.min(count, shown.searchable + sliceSongs);
      if (titles.decoded < to) this.#measure('decode the rest', () => titles.decodeRange(titles.decoded, to));
      this.#measure('search texts', () => shown.makeSearchable(to));
      if (!more()) break;
    }
    return shown.searchable === count;
  }

  // Why a read or a listing failed, as the core takes it: the module's memory ran out, or the
  // browser's words for a file it cannot read.
  #whyFailed(error) {
    if (error instanceof OutOfMemory) return {error: this.facts.errors.outOfMemory};
    return {reason: error?.message || error?.name || String(error)};
  }

  // A file that cannot be read, or listed for want of memory: only its name and `why` are shown,
  // in the tool's words, and nothing of it is kept.
  #fail(named, why) {
    this.#closeCatalogue();
    this.named = named;
    try {
      this.status = catalogueStatus(named, null, this.#core.unreadable(named.name, why));
    } catch {
      // Not even the tool's line has room: the sentence says it alone.
      this.status = unwordedFailure(named, this.facts.errors.outOfMemory);
    }
    this.counts = null;
    this.#dropListing();
    this.#changed('catalogue');
  }

  #closeCatalogue() {
    this.catalogue?.session.close();
    this.catalogue = null;
    this.scripts = null;
    this.#samples = null;
    this.#scriptEncodings = null;
    this.fallback = null;
  }

  // The script of the letter at `row` from the count's sample of its titles (a few dozen at
  // most, so that it costs next to nothing), read in `encoding`; without one, in the encoding
  // chosen for the letter by hand, else the one that reads the sample best. One rule for every
  // letter, listed or not: only the encoding differs, the listing's once the letter is listed.
  #letterScript(row, encoding = null) {
    const sample = this.#samples[row];
    const {bytes} = this.catalogue;
    const choice = this.encodingChoice(this.letters[row]);
    const read = encoding ?? (choice === 'auto' ? judgeEncoding(bytes, sample).encoding : choice);
    this.#scriptEncodings[row] = read;
    return songsScript(bytes, sample, read);
  }

  #dropListing() {
    this.listing = null;
    this.#positions = null;
    this.#titles = null;
  }

  // Tells the view; then, once a new listing's first rows are on screen, decodes its other
  // titles and makes them searchable, a slice a task, so that input waits for no long task. They
  // are made for this listing: by then another may be shown, or none. A search on while they
  // are made is made again as more songs become searchable.
  #changed(change) {
    this.#onChange(change);
    const {listing} = this;
    if (change === 'songs' || change === 'more songs' || change === 'scripts' || !listing) return;
    const slice = () => {
      if (this.listing !== listing) return;
      const end = this.#now() + sliceMs;
      const done = this.#decodeAndSearchable(() => this.#now() < end);
      if (this.shown.searching) {
        this.shown.search(this.shown.query);
        this.#onChange('more songs');
      }
      if (!done) this.#nextTask(slice);
    };
    this.#afterPaint(slice);
    this.#findScriptsAfterPaint();
  }

  // Finds the scripts not known yet, after the paint, a letter a task, for as long as the
  // catalogue is shown: one such run of tasks at a time.
  #findScriptsAfterPaint() {
    const {catalogue} = this;
    if (this.#scriptsFound === catalogue || !this.scripts?.includes(undefined)) return;
    this.#scriptsFound = catalogue;
    const next = () => this.#nextTask(() => {
      const row = this.catalogue === catalogue ? this.scripts.indexOf(undefined) : -1;
      if (row < 0) {
        if (this.#scriptsFound === catalogue) this.#scriptsFound = null;
        return;
      }
      this.scripts[row] = this.#measure('scripts', () => this.#letterScript(row));
      this.#onChange('scripts');
      next();
    });
    this.#afterPaint(next);
  }
}
