// The page's state and its rules, without the DOM: the catalogue shown and its session in the
// module, the letter listed and how it is chosen, the encoding each letter's titles are read in
// (the titles it cannot read each in its own, and the other reading offered when two read
// close), the listing's titles (the first decoded at once, the others later or when something
// needs them all), the script each letter's titles are written in and the `lang` of each title,
// and which songs are shown in which order. The view binds events to it and draws what it holds
// whenever it says what changed.
import {OutOfMemory} from '../core/wasm_core.js';
import {cutToUtf8, utf8Length} from '../text/cut_text.js';
import {songbookSteps} from '../text/songbook_sections.js';
import {judgeEncoding, readTitles, titleReading} from '../text/title_encodings.js';
import {songsScript, titleLang} from '../text/writing_systems.js';
import {catalogueStatus, unwordedFailure} from './catalogue_status.js';
import {ShownSongs} from './shown_songs.js';
import {finished, partOf} from '../text/steps.js';

// The titles decoded before the first paint when the songs are shown in file order: those of
// the rows on screen and more. The others are decoded in a task of their own, after it.
export const firstTitles = 200;

// The longest name a file is saved under, in UTF-8 bytes. File systems hold names of 255
// bytes; Chromium, while it saves, names the file with ".crdownload" after it, and " (1)" to
// " (99)" before the extension when a file of that name is there: a download whose name then
// passes 255 is cancelled without a word.
export const longestSavedName = 255 - '.crdownload'.length - ' (99)'.length;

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
// ms (and a slice of making the songbook): well under the 50 ms that makes a task long, also on
// a phone whose CPU is six times slower.
export const sliceMs = 8;
// The titles decoded and made searchable between two looks at the clock.
export const sliceSongs = 128;

// The songbook's chapters: the songs shown of the letter listed, or every song of every letter.
export const songbookScopes = ['letter', 'catalogue'];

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
  #changes = 0; // the changes to what the songbook holds: a songbook made before one is out of date
  #listingLangs = null; // listingTitleLang's: {listing, script, encoding, lang}

  // `core`: the module (core/wasm_core.js's loadCore); `afterPaint(step)`: runs `step` once what
  // is drawn now is on screen, in a task of its own; `nextTask(step)`: runs `step` in a task of
  // its own soon, after input that waits; `onChange(change)`: called after each
  // change, once the state is whole, with what changed: 'catalogue' (a read ended: the catalogue
  // named, its status, counts, letter and listing), 'listing' (another letter or encoding: the
  // status and the listing), 'songs' (the search or the sort: the songs shown), 'more songs'
  // (the search found more, as more songs became searchable), 'readings' (titles decoded later
  // were found in another encoding than the letter's) or 'scripts' (the script of one more
  // letter is known, after the paint). `readerScripts()`: the scripts the reader reads, as the
  // page's language says, first the most at home (writing_systems.js's codes): a catalogue opens
  // on a letter in them until one is picked. `measure(name, step)`, when given, runs each named
  // step of the model's work and may time it, and returns what `step` returns (the read's step
  // returns a promise): 'read', 'open', 'count', 'scripts', 'list', 'detect', 'decode', 'decode
  // the rest', 'search texts'.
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
    // well, or null, readOtherwise: the titles decoded so far that the encoding cannot read,
    // each song's index to the label of the encoding it is read in, songs: {numbers, titles}});
    // null when there is none.
    this.listing = null;
    this.shown = new ShownSongs();
    // What the songbook holds of the songs shown (songbook_sections.js): by title, headed as
    // songbooks of the titles' script are, until the user chooses by number or as shown.
    this.songbookOrder = 'title';
    // Whose songs it holds: the letter listed's shown, or every letter's (songbookScopes).
    this.songbookScope = 'letter';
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
    const saidFallback = this.fallback !== null;
    this.fallback = null;
    if (letter === this.letter) {
      // The letter shown instead is now the one picked: the line that said so goes.
      if (saidFallback) this.#onChange('listing');
      return;
    }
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

  // How the titles of `letter` are read: in the encoding chosen by hand for it, every one; or
  // with 'auto', in the one that judgeEncoding finds reads them best, but those it cannot read,
  // each in the one that reads that title best (`reading`, title_encodings.js's titleReading);
  // `encoding` is the letter's, and `judged` judgeEncoding's answer, for the other reading it
  // may offer.
  chosenEncoding(letter, songs) {
    const choice = this.encodingChoice(letter);
    const judged = choice === 'auto' || letter === this.letter
      ? this.#measure('detect', () => judgeEncoding(this.catalogue.bytes, songs))
      : null;
    const encoding = choice === 'auto' ? judged.encoding : choice;
    return {encoding, judged, reading: titleReading(encoding, choice === 'auto' ? judged : null)};
  }

  // The script the listed letter's titles are written in (writing_systems.js's codes): null for
  // titles that show none.
  listingScript() {
    if (!this.listing) return null;
    return this.scripts?.[this.letters.indexOf(this.listing.letter)] ?? null;
  }

  // The `lang` of a title (decoded, as shown) of the listing, or of a letter whose `script` and
  // `encoding` are given (a chapter of the songbook of every letter): its own script's language.
  titleLang(title, {script, encoding} = {script: this.listingScript(), encoding: this.listing.encoding}) {
    return titleLang(script, title, encoding);
  }

  // The `lang` of each title of the listing as one function, the same for as long as the
  // listing, its script and its encoding are: a table of its rows keeps them while it is.
  listingTitleLang() {
    const {listing} = this;
    const script = this.listingScript();
    const kept = this.#listingLangs;
    if (kept?.listing !== listing || kept.script !== script || kept.encoding !== listing.encoding) {
      const {encoding} = listing;
      this.#listingLangs = {listing, script, encoding, lang: (title) => titleLang(script, title, encoding)};
    }
    return this.#listingLangs.lang;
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
    this.shown.sortBy(key, direction, this.listingScript());
    if (this.listing) this.#changed('songs');
  }

  // The songs shown, every title decoded and searched, in the order shown: what the CSV and the
  // songbook hold.
  shownSongs() {
    this.#decodeEveryTitle();
    const {shown} = this;
    if (!shown.searchWhole) this.#measure('search texts', () => shown.makeSearchable(shown.total));
    // A search found among the songs searchable so far is made again among them all.
    if (shown.searching && !shown.matchedWhole) shown.search(shown.query);
    const {numbers, titles} = this.listing.songs;
    return {numbers, titles, order: this.shown.order() ?? Array.from(titles.keys())};
  }

  // 'title', 'number' or 'shown'.
  chooseSongbookOrder(by) {
    this.songbookOrder = by;
    this.#changes += 1;
  }

  // 'letter' or 'catalogue' (songbookScopes).
  chooseSongbookScope(scope) {
    this.songbookScope = scope;
    this.#changes += 1;
  }

  // A count that changes whenever what the songbook holds may have: a songbook made before it
  // changed is out of date.
  get songbookVersion() {
    return this.#changes;
  }

  // How many songs the songbook chosen holds: the songs shown, or every letter's.
  songbookCount() {
    if (this.songbookScope === 'catalogue') return this.counts?.reduce((sum, count) => sum + count, 0) ?? 0;
    return this.listing ? this.shown.count : 0;
  }

  // The songbook chosen, made at once: what printing takes when none was made before.
  songbook() {
    return finished(this.songbookSteps({atOnce: true}));
  }

  // The songbook chosen (songbookScope, songbookOrder), made a step at a time: a generator that
  // yields the share of the work done (0 to 1) often enough for a slice of work to stop within a
  // few ms, and returns {scope, count, chapters}, null when the songbook it was making went out
  // of date before it was made (another file, letter, search, sort or choice). Each chapter is
  // {letter, count, script, encoding, numbers, titles, sections}: a letter's songs, their script
  // and the encoding they are read in, and the sections {heading, songs} in print order. For
  // the letter listed, its chapter holds the songs
  // shown, in the order chosen; for every letter, each letter that has songs is a chapter, in
  // table order, of all its songs, by title unless by number (as shown: in file order).
  // `atOnce`: for a caller that runs it to its end at once.
  *songbookSteps({atOnce = false} = {}) {
    const changes = this.#changes;
    const {listing} = this;
    if (!listing) return {scope: this.songbookScope, count: 0, chapters: []};
    if (this.songbookScope === 'letter') {
      const count = listing.songs.numbers.length;
      const making = 0.4; // the share of the work that decoding the titles and searching them takes
      while (!this.#decodeAndSearchable(() => false)) {
        yield making * this.shown.searchable / count;
        if (this.#changes !== changes) return null;
      }
      const {numbers, titles, order} = this.shownSongs();
      const script = this.listingScript();
      const by = this.songbookOrder;
      const sections = yield* partOf(songbookSteps({numbers, titles, songs: order, script, by, atOnce}), making, 1 - making);
      if (this.#changes !== changes) return null;
      const chapter = {letter: listing.letter, count: order.length, script, encoding: listing.encoding, numbers, titles,
        sections};
      return {scope: 'letter', count: order.length, chapters: [chapter]};
    }
    const total = this.songbookCount();
    const by = this.songbookOrder === 'number' ? 'number' : this.songbookOrder === 'shown' ? 'shown' : 'title';
    const chapters = [];
    let done = 0;
    for (const [at, letter] of this.letters.entries()) {
      const count = this.counts[at];
      if (count === 0) continue;
      const share = count / total;
      const titles = yield* partOf(this.#everyTitleSteps(letter), done / total, 0.4 * share);
      if (this.#changes !== changes) return null;
      const {numbers} = titles;
      const script = this.#chapterScript(at, titles);
      const songs = Array.from(numbers.keys());
      const sections = yield* partOf(songbookSteps({numbers, titles: titles.titles, songs, script, by, atOnce}),
        (done + 0.4 * count) / total, 0.6 * share);
      if (this.#changes !== changes) return null;
      chapters.push({letter, count, script, encoding: titles.encoding, numbers, titles: titles.titles, sections});
      done += count;
    }
    return {scope: 'catalogue', count: total, chapters};
  }

  // Every title of `letter` in the encoding chosen for it, decoded a part at a time: a generator
  // that yields the share done and returns {numbers, titles, positions, encoding}. The letter
  // listed keeps its own; another is listed again, and not kept.
  *#everyTitleSteps(letter) {
    const {listing} = this;
    if (letter === listing.letter) {
      const count = listing.songs.numbers.length;
      const titles = this.#titles;
      while (titles.decoded < count) {
        const to = Math.min(count, titles.decoded + sliceSongs);
        this.#measure('decode the rest', () => titles.decodeRange(titles.decoded, to));
        yield to / count;
      }
      return {numbers: listing.songs.numbers, titles: listing.songs.titles, positions: this.#positions,
        encoding: listing.encoding};
    }
    const {name, bytes, session} = this.catalogue;
    const positions = session.list(name, letter).songs;
    yield 0;
    const {encoding, reading} = this.chosenEncoding(letter, positions);
    yield 0;
    const count = positions.numbers.length;
    const titles = [];
    for (let from = 0; from < count; from += sliceSongs) {
      const to = Math.min(count, from + sliceSongs);
      // Each title as the letter's reading reads it, a stray one in its own encoding.
      titles.push(...readTitles(bytes, songRange(positions, from, to), reading).titles);
      yield to / count;
    }
    return {numbers: positions.numbers, titles, positions, encoding};
  }

  // The script of the letter at `at` in table order, read in `encoding` (#everyTitleSteps'), as
  // the letters' scripts are told, unless it is known.
  #chapterScript(at, {encoding}) {
    if (this.scripts[at] === undefined) {
      this.scripts[at] = this.#letterScript(at, encoding);
      this.#onChange('scripts');
    }
    return this.scripts[at];
  }

  // The name the listing's files are saved under, without its extension: the catalogue's
  // name without its own, and the letter.
  fileBaseName() {
    return `${this.#catalogueBaseName()}-${this.listing.letter}`;
  }

  // The name of the listing's file saved with `extension` (txt, csv, xlsx): fileBaseName's,
  // with the catalogue's name cut to fit longestSavedName, so that the letter and the
  // extension always stay.
  savedFileName(extension) {
    const end = `-${this.listing.letter}.${extension}`;
    return `${cutToUtf8(this.#catalogueBaseName(), longestSavedName - utf8Length(end))}${end}`;
  }

  #catalogueBaseName() {
    const {name} = this.catalogue;
    return name.replace(/\.[^.]*$/, '') || name;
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
    const {encoding, judged, reading} = this.chosenEncoding(this.letter, positions);
    const count = positions.numbers.length;
    const titles = new Array(count);
    const readOtherwise = new Map();
    let decoded = 0; // every title before it is decoded
    const decodeRange = (from, to) => {
      const part = readTitles(bytes, songRange(positions, from, to), reading);
      for (let song = from; song < to; song += 1) titles[song] ??= part.titles[song - from];
      for (const [song, label] of part.otherwise) readOtherwise.set(from + song, label);
      if (from <= decoded) decoded = Math.max(decoded, to);
    };
    const first = this.shown.needsEveryTitle() ? count : Math.min(count, firstTitles);
    this.#measure('decode', () => decodeRange(0, first));
    const titleOf = (song) => {
      if (titles[song] === undefined) decodeRange(song, song + 1);
      return titles[song];
    };
    this.#titles = {decodeRange, get decoded() { return decoded; }};
    this.listing = {letter: this.letter, output, encoding, otherReading: otherReading(judged, encoding), readOtherwise,
      songs: {numbers: positions.numbers, titles, titleOf, readOtherwise}};
    // The listed letter's script, as its titles are read: in the listing's encoding; then the
    // songs, sorted at once when a sort is on, by title in the collation of their script.
    const row = this.letters.indexOf(this.letter);
    if (this.scripts && this.scripts[row] !== null && this.#scriptEncodings[row] !== encoding) {
      this.scripts[row] = this.#measure('scripts', () => this.#letterScript(row, encoding));
    }
    this.shown.setSongs(this.listing.songs, this.listingScript());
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
    if (change !== 'more songs') this.#changes += 1;
    this.#onChange(change);
    const {listing} = this;
    if (change === 'songs' || change === 'more songs' || change === 'scripts' || !listing) return;
    const slice = () => {
      if (this.listing !== listing) return;
      const end = this.#now() + sliceMs;
      const readOtherwise = listing.readOtherwise.size;
      const done = this.#decodeAndSearchable(() => this.#now() < end);
      if (this.shown.searching) {
        this.shown.search(this.shown.query);
        this.#onChange('more songs');
      }
      if (listing.readOtherwise.size !== readOtherwise) this.#onChange('readings');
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
