// The scrolling table of songs, a grid of rows: only the rows in view (and a few around them)
// are in the document, however many songs are shown; spacers stand for the others. Its column
// heads sort. Each row's title is a toggle button that shows the whole title, wrapped, or cuts
// it again (aria-pressed): a row holds no other rows, and the button says what it does.
import {encodingName} from './encoding_view.js';
import {drawMarked} from './marked_text.js';

// Rows drawn above and below those in view, so that a scroll of a few rows shows drawn rows
// before the next frame draws the new ones.
const overscan = 8;
// The height of a row until the first row drawn is measured: the rows' 1.75rem in page.css, at
// the default 16px font size.
const assumedRowHeight = 28;

// The sort orders a column head offers, in the order its clicks go through them.
const sortCycle = ['ascending', 'descending', 'none'];

export class SongTable {
  // `scroller`: the element that scrolls; `table`: the table inside it, whose column heads hold
  // a button each with a `data-key` (number, title); `onSort(key, direction)` is called when
  // one is clicked, direction 'ascending', 'descending' or 'none' (file order).
  constructor(scroller, table, onSort) {
    this.scroller = scroller;
    this.table = table;
    this.body = table.tBodies[0];
    this.songs = null; // {numbers, titles, titleOf, readOtherwise}
    this.words = null; // the page's words, for the rows of titles read in another encoding
    this.order = null; // the indexes of the songs shown, in the order shown; null: every song
    this.rowHeight = 0;
    this.titleLang = () => null; // the `lang` of a title, or null for none
    this.wholeSong = -1; // the song whose whole title is shown, wrapped
    // The row (among those shown) whose title has the keyboard's focus, or would have it when
    // the table has focus: the rows are reached through the scroller, which is in the focus order.
    this.focusedRow = -1;
    this.drawn = null; // which rows are on screen, to draw them only when that changes
    // The rows drawn, by song: a row that stays on screen is kept as it is, not made again.
    this.rows = new Map();
    this.sortButtons = [...table.tHead.querySelectorAll('button[data-key]')];
    for (const button of this.sortButtons) {
      button.addEventListener('click', () => {
        const head = button.closest('th');
        const now = head.getAttribute('aria-sort') ?? 'none';
        const next = sortCycle[(sortCycle.indexOf(now) + 1) % sortCycle.length];
        onSort(button.dataset.key, next);
      });
    }
    // Where the rows stand and how much of them shows, kept as they change, so that drawing the
    // rows after a keystroke reads no layout the keystroke's own changes have not finished.
    this.view = {scrollTop: 0, height: 0, head: 0};
    this.frame = 0; // the frame that draws the rows, once asked for
    scroller.addEventListener('scroll', () => {
      this.view.scrollTop = scroller.scrollTop;
      this.renderSoon();
    });
    // The window's size changes the scroller's, which the observer sees.
    new ResizeObserver(() => {
      this.measureView();
      this.render();
    }).observe(scroller);
    // A row that gets the focus, however it does, is the one the keys act on.
    this.body.addEventListener('focusin', (event) => {
      const row = event.target.closest('tr.song');
      if (row) this.focusedRow = Number(row.getAttribute('aria-rowindex')) - 2;
    });
    // A click or tap on a row shows its whole title, wrapped; another click hides it again.
    this.body.addEventListener('click', (event) => {
      const row = event.target.closest('tr.song');
      if (!row) return;
      this.focusedRow = Number(row.getAttribute('aria-rowindex')) - 2;
      this.toggleWhole(Number(row.dataset.song));
    });
    // From the keyboard: the arrows up and down, Home and End move the focus from row to row,
    // Page Down and Page Up a screenful of rows, the focus with the rows it scrolls to; Enter or
    // Space does what a click does, the arrows right and left show the whole title and cut it
    // again. Keys on the column heads' buttons are theirs.
    scroller.addEventListener('keydown', (event) => {
      if (!this.songs || (event.target !== scroller && !event.target.closest('tr.song'))) return;
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const total = this.rowCount();
      const focused = this.focusedRow;
      // A page goes from the row focused, or with none from the first in view.
      const pageFrom = focused >= 0 ? focused : this.firstRowInView();
      const page = this.rowsInView();
      const moves = {ArrowDown: focused + 1, ArrowUp: focused - 1, Home: 0, End: total - 1, PageDown: pageFrom + page,
        PageUp: pageFrom - page};
      if (event.key in moves) {
        const row = Math.max(0, Math.min(total - 1, moves[event.key]));
        // A page scrolls as far as the focus goes, so that the focus keeps its place on screen.
        if (event.key === 'PageDown' || event.key === 'PageUp') this.scrollRows(row - pageFrom);
        this.moveFocus(row);
      } else if ((event.key === 'Enter' || event.key === ' ') && event.target !== scroller) {
        this.toggleWhole(Number(event.target.closest('tr.song').dataset.song));
      } else if ((event.key === 'ArrowRight' || event.key === 'ArrowLeft') && event.target !== scroller) {
        const song = Number(event.target.closest('tr.song').dataset.song);
        if ((event.key === 'ArrowRight') !== (song === this.wholeSong)) this.toggleWhole(song);
      } else {
        return;
      }
      event.preventDefault();
    });
  }

  // Draws the rows in the next frame: the rows a scroll brings into view.
  renderSoon() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.render();
    });
  }

  // Measures the scroller and the column heads, where the page's layout is up to date.
  measureView() {
    this.view = {scrollTop: this.scroller.scrollTop, height: this.scroller.clientHeight,
      head: this.table.tHead.offsetHeight};
  }

  toggleWhole(song) {
    this.wholeSong = this.wholeSong === song ? -1 : song;
    this.render();
  }

  // The rows that the scroller shows whole under the column heads, at least one.
  rowsInView() {
    const height = this.rowHeight || assumedRowHeight;
    return Math.max(1, Math.floor((this.scroller.clientHeight - this.table.tHead.offsetHeight) / height));
  }

  // The first row shown whole under the column heads.
  firstRowInView() {
    return Math.ceil(this.scroller.scrollTop / (this.rowHeight || assumedRowHeight));
  }

  // Scrolls by `rows` rows (up when negative), as far as the table goes.
  scrollRows(rows) {
    this.scroller.scrollTop += rows * (this.rowHeight || assumedRowHeight);
    this.view.scrollTop = this.scroller.scrollTop;
  }

  // Gives the focus to the row `row` (among those shown), scrolled into view.
  moveFocus(row) {
    if (row < 0) return;
    this.focusedRow = row;
    const height = this.rowHeight || assumedRowHeight;
    const head = this.table.tHead.offsetHeight;
    // The column heads stay on top of the rows as they scroll.
    const top = head + row * height;
    const scroller = this.scroller;
    if (top - head < scroller.scrollTop) scroller.scrollTop = top - head;
    else if (top + height > scroller.scrollTop + scroller.clientHeight) scroller.scrollTop = top + height - scroller.clientHeight;
    this.view.scrollTop = scroller.scrollTop;
    this.render();
    this.focusRow();
  }

  // Focuses the focused row's title if it is drawn; else the scroller, where the keys still work.
  focusRow() {
    const row = this.body.querySelector(`tr.song[aria-rowindex="${this.focusedRow + 2}"] .title`);
    (row ?? this.scroller).focus({preventScroll: true});
  }

  // Marks the column head `key` as sorted in `direction`, and no other.
  showSort(key, direction) {
    for (const button of this.sortButtons) {
      const head = button.closest('th');
      if (button.dataset.key === key && direction !== 'none') head.setAttribute('aria-sort', direction);
      else head.removeAttribute('aria-sort');
    }
  }

  // Shows `order` (indexes into `songs`, or null for every song in file order) from the top,
  // each title with the `lang` that `titleLang(title)` gives (null: none), so that a screen
  // reader reads it in its language and the browser draws its characters in that language's
  // forms; the page's own words in `words`, for the rows of titles read in another encoding.
  show(songs, order, titleLang = this.titleLang, words = this.words) {
    if (songs !== this.songs || titleLang !== this.titleLang) {
      // Another listing, or another reading of it: none of its rows is drawn.
      if (songs !== this.songs) this.wholeSong = -1;
      this.rows.clear();
    } else if (words !== this.words) {
      // The page's words changed: only the rows that say a title was read otherwise show them.
      for (const song of this.rows.keys()) {
        if (songs.readOtherwise?.has(song)) this.rows.delete(song);
      }
    }
    this.titleLang = titleLang;
    this.words = words;
    this.focusedRow = -1;
    this.songs = songs;
    this.order = order;
    this.table.setAttribute('aria-rowcount', String(this.rowCount() + 1));
    this.drawn = null; // other songs in view, or in other places
    // From the top; a scroller already there is not asked, which would lay the page out now.
    if (this.view.scrollTop !== 0) this.scroller.scrollTop = 0;
    this.view.scrollTop = 0;
    this.render();
  }

  // Shows `order` in place of the songs shown, where the table stands: the search found more
  // songs of the same listing. The focus stays on its row.
  update(order) {
    this.order = order;
    this.table.setAttribute('aria-rowcount', String(this.rowCount() + 1));
    this.focusedRow = Math.min(this.focusedRow, this.rowCount() - 1);
    this.drawn = null;
    this.render();
  }

  rowCount() {
    return this.order ? this.order.length : this.songs.titles.length;
  }

  // The table's row for `song`, at `row` among those shown: its number and its title as shown,
  // kept from the last drawing when it was drawn then. Whether the row shows the whole title,
  // wrapped, its title's toggle says (aria-pressed).
  songRow(song, row) {
    let tr = this.rows.get(song);
    if (!tr) {
      tr = document.createElement('tr');
      tr.dataset.song = String(song);
      const number = document.createElement('td');
      number.className = 'number';
      number.textContent = String(this.songs.numbers[song]);
      const cell = document.createElement('td');
      const text = this.songs.titleOf(song);
      const lang = this.titleLang(text);
      if (lang) cell.lang = lang;
      // A toggle, as the whole row is to a click: its text stays text a reader can select.
      const title = Object.assign(document.createElement('span'), {className: 'title', tabIndex: -1});
      title.setAttribute('role', 'button');
      drawMarked(title, text);
      cell.append(title);
      // A title read in another encoding than its letter's says so, before it.
      const readAs = this.songs.readOtherwise?.get(song);
      if (readAs && this.words) cell.prepend(this.readAsMark(encodingName(readAs)), ' ');
      tr.append(number, cell);
    }
    // A kept row is changed only where it differs: its style and layout stay as they were.
    const whole = song === this.wholeSong;
    const className = whole ? 'song whole' : 'song';
    if (tr.className !== className) tr.className = className;
    setChanged(tr, 'aria-rowindex', String(row + 2));
    setChanged(tr.cells[1].querySelector('.title'), 'aria-pressed', String(whole));
    return tr;
  }

  // The mark of a title read in another encoding than its letter's (`encoding`, a name): the
  // encoding's name, seen; the words around it, for a screen reader, in the page's language.
  readAsMark(encoding) {
    const mark = document.createElement('span');
    mark.className = 'read-as';
    mark.lang = this.words.code;
    for (const part of this.words.parts('titleReadAs', {encoding})) {
      if (typeof part !== 'string') {
        mark.append(part.value);
        continue;
      }
      const hidden = document.createElement('span');
      hidden.className = 'visually-hidden';
      hidden.textContent = part;
      mark.append(hidden);
    }
    return mark;
  }

  // A row that stands for the rows above or below those drawn, as tall as they are.
  spacer() {
    const tr = document.createElement('tr');
    tr.setAttribute('aria-hidden', 'true');
    const td = document.createElement('td');
    td.className = 'spacer';
    td.colSpan = 2;
    tr.append(td);
    return tr;
  }

  // Makes the body `rows` between a spacer `above` px tall and one `below`: the rows already in
  // place stay there, untouched, and only the others are taken out or put in.
  placeRows(rows, above, below) {
    const {body} = this;
    this.spacers ??= [this.spacer(), this.spacer()];
    const [top, bottom] = this.spacers;
    setHeight(top.cells[0], above);
    setHeight(bottom.cells[0], below);
    const kept = new Set(rows);
    for (const child of [...body.rows]) {
      if (child !== top && child !== bottom && !kept.has(child)) child.remove();
    }
    if (body.firstChild !== top) body.prepend(top);
    let next = top.nextSibling;
    for (const row of rows) {
      if (row === next) next = next.nextSibling;
      else body.insertBefore(row, next);
    }
    if (body.lastChild !== bottom) body.append(bottom);
  }

  // Puts on screen the rows in view, and a spacer for all those above and below.
  render() {
    if (!this.songs) return;
    const total = this.rowCount();
    const height = this.rowHeight || assumedRowHeight;
    // A scroller that was hidden, or not yet laid out, is measured now.
    if (this.view.height === 0) this.measureView();
    const top = Math.max(0, this.view.scrollTop - this.view.head);
    const first = Math.max(0, Math.floor(top / height) - overscan);
    const last = Math.min(total, Math.ceil((top + this.view.height) / height) + overscan);
    // The same rows as those on screen are left as they are: a click that spans a scroll
    // of a pixel still lands on one row.
    const drawn = `${first} ${last} ${height} ${this.wholeSong}`;
    if (drawn === this.drawn) return;
    this.drawn = drawn;
    // Rows moved into the new drawing leave the document for a moment, and the focus with them:
    // the row that had it is given it back.
    const hadFocus = this.body.contains(document.activeElement);
    const drawnRows = new Map();
    for (let row = first; row < last; row += 1) {
      const song = this.order ? this.order[row] : row;
      drawnRows.set(song, this.songRow(song, row));
    }
    this.rows = drawnRows;
    this.placeRows([...drawnRows.values()], first * height, (total - last) * height);
    if (hadFocus) this.focusRow();
    if (!this.rowHeight && last > first) {
      const measured = this.body.rows[1];
      if (measured.classList.contains('whole')) return;
      this.rowHeight = measured.getBoundingClientRect().height || assumedRowHeight;
      if (this.rowHeight !== height) this.render();
    }
  }
}

// Sets the attribute `name` of `element` to `value` unless it already holds it.
function setChanged(element, name, value) {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

function setHeight(cell, height) {
  const value = `${height}px`;
  if (cell.style.height !== value) cell.style.height = value;
}
