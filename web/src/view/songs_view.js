// The songs shown: the search box and its count, the table of songs that Search matches in the
// order sorted, or where there are none, why.
import {showControls} from '../text/visible_text.js';
import {scriptLang} from '../text/writing_systems.js';
import {sayInto} from './page_words.js';
import {SongTable} from './song_table.js';

// How long Search waits after the last keystroke before the count of songs it matches is
// announced: a screen reader says the count the list settles on, not each one on the way.
const settleMs = 750;

export class SongsView {
  #elements;
  #table;
  #announce = 0;

  #measure;

  // `onSearch(query)`, `onSort(key, direction)`: what the reader asks of the model; `measure`,
  // the page's measuring hook (PageModel's), for drawing the table.
  constructor(elements, {onSearch, onSort, measure = (name, step) => step()}) {
    this.#elements = elements;
    this.#measure = measure;
    const {search, clearSearch, scroller, table} = elements;
    this.#table = new SongTable(scroller, table, onSort);
    search.addEventListener('input', () => {
      onSearch(search.value);
      this.#announceMatches();
    });
    clearSearch.addEventListener('click', () => {
      search.value = '';
      onSearch('');
      this.#announceMatches();
      search.focus();
    });
  }

  // The listing, or nothing when there is none.
  draw(model, words) {
    const {section, matches} = this.#elements;
    section.hidden = model.listing === null;
    if (model.listing === null) {
      matches.textContent = '';
      return;
    }
    this.#measure('table', () => this.drawSongs(model, words));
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
    else this.#table.show(listing.songs, shown.order(), this.#titleLang(model), words);
    // While a search still looks, it says how many it has found so far, and the rows are busy
    // for a screen reader.
    const still = shown.searching && !shown.searchWhole;
    if (still) scroller.setAttribute('aria-busy', 'true');
    else scroller.removeAttribute('aria-busy');
    matches.textContent = still
      ? words.say('searchMatchesSoFar', {count: shown.count})
      : words.say('searchMatches', {count: shown.count, total: shown.total});
    if (!empty) return;
    const searched = shown.total > 0;
    clearSearch.hidden = !searched || still;
    if (still) sayInto(emptyMessage, words, 'searching');
    else if (searched) sayInto(emptyMessage, words, 'noMatches', {query: showControls(shown.query.trim())});
    else sayInto(emptyMessage, words, 'emptyLetter', {letter: listing.letter});
  }

  // The rows drawn again where they stand, now that every title is decoded.
  drawTitles() {
    this.#table.redraw();
  }

  // Every title gets the `lang` of the script its letter is written in, once it is known, so
  // that Han characters take that language's forms; the page's own words keep the page's.
  drawTitleLang(model) {
    this.#table.setTitleLang(this.#titleLang(model));
  }

  #titleLang = (model) => scriptLang(model.listingScript() ?? 'latin');

  // The count Search settles on, for a screen reader (a polite live region).
  #announceMatches() {
    clearTimeout(this.#announce);
    this.#announce = setTimeout(() => {
      const {matches, announced, section} = this.#elements;
      announced.textContent = section.hidden ? '' : matches.textContent;
    }, settleMs);
  }
}
