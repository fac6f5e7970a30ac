// The songs shown: the search box and its count, the table of songs that Search matches in the
// order sorted, or where there are none, why; and what a screen reader hears of them.
import {showControls} from '../text/visible_text.js';
import {sayInto} from './page_words.js';
import {SongTable} from './song_table.js';

// How long Search waits after the last keystroke before the count of songs it matches is
// announced: a screen reader says the count the list settles on, not each one on the way.
const settleMs = 750;

// What a sort says, by column and direction.
const sortWords = {
  number: {ascending: 'sortedNumberAscending', descending: 'sortedNumberDescending'},
  title: {ascending: 'sortedTitleAscending', descending: 'sortedTitleDescending'},
};

export class SongsView {
  #elements;
  #table;
  #words;
  #model = null;
  #settling = 0;
  #countAwaited = false; // a count to announce once the search has looked at every song
  #said = ''; // what the live region said last
  #saying = 0; // the frame that says it again

  #measure;

  // `onSearch(query)`, `onSort(key, direction)`: what the reader asks of the model; `measure`,
  // the page's measuring hook (PageModel's), for drawing the table; `words()`, the page's words.
  constructor(elements, {onSearch, onSort, measure = (name, step) => step(), words}) {
    this.#elements = elements;
    this.#measure = measure;
    this.#words = words;
    const {search, clearSearch, scroller, table} = elements;
    this.#table = new SongTable(scroller, table, (key, direction) => {
      onSort(key, direction);
      this.#announceSort(key, direction);
    });
    search.addEventListener('input', () => {
      onSearch(search.value);
      this.#announceSettled();
    });
    clearSearch.addEventListener('click', () => {
      search.value = '';
      onSearch('');
      this.#announceSettled();
      search.focus();
    });
  }

  // The listing, or nothing when there is none: then the search is not offered, nor for a
  // letter without songs, and it says why (the status, or where the rows would be).
  draw(model, words) {
    this.#model = model;
    const {section, matches, search} = this.#elements;
    section.hidden = model.listing === null;
    const searchable = model.listing !== null && model.listing.songs.titles.length > 0;
    search.disabled = !searchable;
    search.setAttribute('aria-describedby', searchable ? 'matches' : model.listing ? 'empty-message' : 'status');
    if (model.listing === null) {
      matches.textContent = '';
      this.#announce('');
      return;
    }
    this.#measure('table', () => this.drawSongs(model, words));
    // Shown anew (another letter, encoding or language), the songs a search finds are counted
    // again; without a search, the status says how many there are. Nothing stale stays.
    clearTimeout(this.#settling);
    this.#announce('');
    this.#countAwaited = model.shown.searching;
    this.#announceCount();
  }

  // The songs shown, after the search or the sort changed them, from the top; or with `more`,
  // where the table stands, after the search found more songs as more became searchable.
  drawSongs(model, words, {more = false} = {}) {
    const {shown, listing} = model;
    const {matches, emptyState, emptyMessage, clearSearch, scroller} = this.#elements;
    // The table is shown before its rows are drawn: it draws as many as its height holds.
    const empty = shown.count === 0;
    emptyState.hidden = !empty;
    scroller.hidden = empty;
    this.#table.showSort(shown.sort.key, shown.sort.direction);
    if (more) this.#table.update(shown.order());
    else this.#table.show(listing.songs, shown.order(), model.listingTitleLang(), words);
    // While a search still looks, it says how many it has found so far, and the rows are busy
    // for a screen reader.
    const still = shown.searching && !shown.searchWhole;
    if (still) scroller.setAttribute('aria-busy', 'true');
    else scroller.removeAttribute('aria-busy');
    const searchable = listing.songs.titles.length > 0;
    matches.textContent = !searchable ? ''
      : still ? words.say('searchMatchesSoFar', {count: shown.count})
        : words.say('searchMatches', {count: shown.count, total: shown.total});
    if (more && !still) this.#announceCount();
    if (!empty) return;
    const searched = shown.total > 0;
    clearSearch.hidden = !searched || still;
    if (still) sayInto(emptyMessage, words, 'searching');
    else if (searched) sayInto(emptyMessage, words, 'noMatches', {query: showControls(shown.query.trim())});
    else sayInto(emptyMessage, words, 'emptyLetter', {letter: listing.letter});
  }

  // The count Search settles on, for a screen reader, once the keystrokes stop.
  #announceSettled() {
    clearTimeout(this.#settling);
    this.#countAwaited = false;
    this.#settling = setTimeout(() => {
      this.#countAwaited = true;
      this.#announceCount();
    }, settleMs);
  }

  // The count of the songs the search finds, or that none match, once the search has looked at
  // every song; until then it waits for the search to end (drawSongs with `more`).
  #announceCount() {
    const model = this.#model;
    if (!this.#countAwaited || !model?.listing) return;
    const {shown} = model;
    if (shown.searching && !shown.searchWhole) return;
    this.#countAwaited = false;
    const words = this.#words();
    if (shown.count === 0 && shown.total > 0) {
      this.#announce(words.say('noMatches', {query: showControls(shown.query.trim())}));
    } else {
      this.#announce(words.say('searchMatches', {count: shown.count, total: shown.total}));
    }
  }

  // A sort, said once the rows are sorted.
  #announceSort(key, direction) {
    const words = this.#words();
    this.#announce(words.say(direction === 'none' ? 'sortedFileOrder' : sortWords[key][direction]));
  }

  // Says `text` through the polite live region; empty, it says nothing, and holds nothing stale.
  // The same words as the region held last are set a frame after it is emptied: a region that
  // ends a task as it began it says nothing.
  #announce(text) {
    const {announced} = this.#elements;
    cancelAnimationFrame(this.#saying);
    if (text !== '' && text === this.#said && announced.textContent === '') {
      this.#saying = requestAnimationFrame(() => { announced.textContent = text; });
    } else {
      announced.textContent = text;
    }
    if (text !== '') this.#said = text;
  }
}
