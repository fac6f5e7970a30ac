// The printed songbook: a heading that every printed page repeats (the catalogue's name, the
// letter and the number of songs), then its sections, each under its heading when it has one
// (A, B, ... or あ, か, ...), each song's number and title, in as many columns as the titles
// leave room for. The print style in page.css lays it out. A songbook of every letter is a book
// whose pages the page lays out itself (bookFillSteps), so that its contents page can say on
// which page each chapter starts.
import {partOf} from '../text/steps.js';
import {isWideCharacter} from '../text/wide_characters.js';
import {drawMarked} from './marked_text.js';

// Widths in em of the sans-serif print font, rounded up: a digit, a wide (East Asian) character
// and any other character on average.
const digitWidth = 0.65;
const wideWidth = 1;
const narrowWidth = 0.6;
// The width in em of A4's and Letter's printed area at the songbook's font size (A4's is the
// narrower: 186 mm at 9 pt), the gap between columns, and the gap after the number (the
// songbook's style takes the gaps from here).
const pageWidth = 58;
export const songbookColumnGap = 1.5;
export const songbookNumberGap = 0.5;
const mostColumns = 3;

// The book's page, which fits the printed area of A4 and of Letter alike (Letter's is the
// shorter, 253.4 mm under the page's margins of 12 mm and 14 mm): its height, its running head
// and a chapter's heading, and a contents line, each of a fixed height, so that the page's
// parts add up to what is printed. A title is measured in a column narrower by
// `measuredNarrower` em than the one it prints in: a browser that prints text a little wider
// than it lays it out on screen still wraps it on no more lines than were counted.
export const bookPage = {heightMm: 250, headPt: 22, chapterPt: 30, contentsLinePt: 16};
const measuredNarrower = 0.5;
const pxPerMm = 96 / 25.4;
const pxPerPt = 96 / 72;

function estimatedTitleWidth(title) {
  let width = 0;
  for (const character of title) width += isWideCharacter(character.codePointAt(0)) ? wideWidth : narrowWidth;
  return width;
}

// The width in em of each of `columns` columns across the page.
function columnWidthIn(columns) {
  return Math.floor((pageWidth - (columns - 1) * songbookColumnGap) / columns);
}

// The number of columns that prints the songs on the fewest lines down the page: more columns
// hold more songs side by side, but wrap the long titles onto more lines. `widths`: each title's
// estimated width.
function songbookColumns(widths, numberWidth) {
  let best = 1;
  let fewestLines = Infinity;
  for (let columns = 1; columns <= mostColumns; columns += 1) {
    const room = columnWidthIn(columns) - numberWidth - songbookNumberGap;
    let lines = 0;
    for (const width of widths) lines += Math.max(1, Math.ceil(width / room));
    if (lines / columns < fewestLines) {
      fewestLines = lines / columns;
      best = columns;
    }
  }
  return best;
}

// How often the steps look at the clock: after this many songs made or placed, or measured (a
// song measured takes the browser's layout of its title, which is the slowest).
const stepSongs = 256;
const stepMeasured = 32;

// The list item of `song`: its number and title, and when it opens a section, the section's
// heading, which spans the column, above it; the song below it is indented as the others are.
// The heading is part of the item, which never breaks across columns or pages: a heading never
// stands alone at the foot of one.
function songItem(song, {numbers, titles, titleLang}, sectionHeading) {
  const item = document.createElement('li');
  const number = document.createElement('span');
  number.className = 'number';
  number.textContent = String(numbers[song]);
  const title = document.createElement('span');
  title.className = 'title';
  const lang = titleLang(titles[song]);
  if (lang) title.lang = lang;
  drawMarked(title, titles[song]);
  if (sectionHeading === null) {
    item.append(number, title);
    return item;
  }
  const heading = document.createElement('h2');
  heading.className = 'songbook-section';
  const headingLang = titleLang(sectionHeading);
  if (headingLang) heading.lang = headingLang;
  heading.textContent = sectionHeading;
  const firstSong = document.createElement('span');
  firstSong.className = 'song';
  firstSong.append(number, title);
  item.className = 'opens-section';
  item.append(heading, firstSong);
  return item;
}

// The items of a chapter's songs in print order, made a step at a time (yields the share made),
// each put in `items`; with `list`, appended to it too, a step's items at a time.
function* songItemsSteps(chapter, items, list = null) {
  const total = chapter.sections.reduce((sum, section) => sum + section.songs.length, 0);
  let appended = 0;
  for (const section of chapter.sections) {
    for (const [at, song] of section.songs.entries()) {
      items.push(songItem(song, chapter, at === 0 ? section.heading : null));
      if (items.length % stepSongs === 0) {
        list?.append(...items.slice(appended));
        appended = items.length;
        yield items.length / total;
      }
    }
  }
  list?.append(...items.slice(appended));
}

// The columns a chapter prints in, the widest number's width in ch, and the column's width in
// em, found a step at a time (yields the share done).
function* chapterColumnsSteps({numbers, titles, sections}) {
  const order = sections.flatMap((section) => section.songs);
  let widestNumber = 1;
  const widths = new Float64Array(order.length);
  for (let at = 0; at < order.length; at += 1) {
    const song = order[at];
    widestNumber = Math.max(widestNumber, String(numbers[song]).length);
    widths[at] = estimatedTitleWidth(titles[song]);
    if (at % stepSongs === stepSongs - 1) yield at / order.length;
  }
  const columns = songbookColumns(widths, widestNumber * digitWidth);
  return {columns, widestNumber, columnWidth: columnWidthIn(columns)};
}

// The style of a list of songs `layout` (chapterColumns) prints in.
function setColumnStyle(list, {widestNumber, columnWidth}) {
  list.style.setProperty('--number-width', `${widestNumber}ch`);
  list.style.setProperty('--column-width', `${columnWidth}em`);
  list.style.setProperty('--column-gap', `${songbookColumnGap}em`);
  list.style.setProperty('--number-gap', `${songbookNumberGap}em`);
}

// Fills `element` with the songbook of `sections` ({heading, songs}: a section's heading, or
// null for none, and its songs as indexes into `numbers` and `titles`, the titles as shown),
// replacing what it held: under `heading` (an element, worded by the page: the name it holds
// shows its hidden characters, so that it keeps to one line), each title, and each section's
// heading, with the `lang` that `titleLang(text)` gives it (null: none). The
// browser's columns and pages lay the songs out. A generator: yields the share made (0 to 1)
// every few hundred songs; `element` holds the songbook once it is done.
export function* songbookFillSteps(element, {heading, numbers, titles, sections, titleLang}) {
  const chapter = {numbers, titles, sections, titleLang};
  heading.className = 'songbook-heading';
  const list = document.createElement('ol');
  list.className = 'songbook-songs';
  const layout = yield* partOf(chapterColumnsSteps(chapter), 0, 0.2);
  setColumnStyle(list, layout);
  element.replaceChildren(heading, list);
  yield* partOf(songItemsSteps(chapter, [], list), 0.2, 0.8);
}

// A page of the book: its running head (an element) and, in print, nothing after it on the page.
function bookPageOf(head) {
  const page = document.createElement('section');
  page.className = 'book-page';
  head.classList.add('book-head');
  page.append(head);
  return page;
}

// The heights in CSS px that a page has for its columns: a chapter's first page less its
// heading. A px less, for the sums of fractions of a px.
const pageRoom = (opensChapter) => (bookPage.heightMm * pxPerMm) - bookPage.headPt * pxPerPt -
  (opensChapter ? bookPage.chapterPt * pxPerPt : 0) - 1;

// The heights of `items` laid out in a column of `layout` (chapterColumnsSteps), less
// measuredNarrower, in `measure` (an element on screen, out of sight, styled as the print is),
// a part at a time: yields the share measured. None is measured as a column's first item, whose
// section heading has no space above it: where it is placed, it may have.
function* measuredHeights(items, measure, layout, heights) {
  const list = document.createElement('ol');
  list.className = 'songbook-column';
  setColumnStyle(list, layout);
  list.style.width = `${layout.columnWidth - measuredNarrower}em`;
  const first = document.createElement('li');
  measure.replaceChildren(list);
  for (let from = 0; from < items.length; from += stepMeasured) {
    const part = items.slice(from, from + stepMeasured);
    list.replaceChildren(first, ...part);
    for (const item of part) heights.push(item.getBoundingClientRect().height);
    yield (from + part.length) / items.length;
  }
  list.replaceChildren();
}

// Fills `element` with the book of `chapters`, each {head, heading, numbers, titles, sections,
// titleLang}: `head()` makes a page's running head (an element worded by the page), `heading`
// the chapter's heading (text). A contents page first (its running head from `contentsHead()`,
// its title `contentsTitle`), listing each chapter's heading and the page it starts on; then
// each chapter from a page of its own, its songs in columns that the page fills itself, a song
// at a time down each column and across, a page after another, with the heights the songs take
// measured in `measure`. Every page is one printed page, so that the numbers the contents give
// are the pages the browser prints. A generator: yields the share made (0 to 1) as it goes.
export function* bookFillSteps(element, {contentsHead, contentsTitle, chapters, measure}) {
  const songs = chapters.reduce((sum, chapter) => sum + chapter.sections.reduce((count, section) =>
    count + section.songs.length, 0), 0);
  let done = 0;
  const pages = [];
  const firstPages = [];
  // The book holds each page as it is made; the contents come before them once every chapter's
  // first page is known.
  const book = document.createElement('div');
  book.className = 'book';
  book.style.setProperty('--book-page-height', `${bookPage.heightMm}mm`);
  book.style.setProperty('--book-head-height', `${bookPage.headPt}pt`);
  book.style.setProperty('--book-chapter-height', `${bookPage.chapterPt}pt`);
  book.style.setProperty('--book-contents-line', `${bookPage.contentsLinePt}pt`);
  element.replaceChildren(book);
  for (const chapter of chapters) {
    const count = chapter.sections.reduce((sum, section) => sum + section.songs.length, 0);
    const items = [];
    const layout = yield* partOf(chapterColumnsSteps(chapter), done / songs, 0.05 * count / songs);
    yield* partOf(songItemsSteps(chapter, items), (done + 0.05 * count) / songs, 0.2 * count / songs);
    const heights = [];
    yield* partOf(measuredHeights(items, measure, layout, heights), (done + 0.25 * count) / songs, 0.65 * count / songs);
    firstPages.push(pages.length);
    let page = null;
    let columns = [];
    let column = layout.columns;
    let used = 0;
    let room = 0;
    const newPage = () => {
      page = bookPageOf(chapter.head());
      if (pages.length === firstPages.at(-1)) {
        const heading = document.createElement('h1');
        heading.className = 'book-chapter';
        heading.textContent = chapter.heading;
        page.append(heading);
      }
      const row = document.createElement('div');
      row.className = 'book-columns';
      setColumnStyle(row, layout);
      columns = Array.from({length: layout.columns}, () => document.createElement('ol'));
      for (const list of columns) list.className = 'songbook-column';
      row.append(...columns);
      page.append(row);
      room = pageRoom(pages.length === firstPages.at(-1));
      pages.push(page);
      book.append(page);
      column = 0;
      used = 0;
    };
    for (const [at, item] of items.entries()) {
      if (page === null || (used > 0 && used + heights[at] > room)) {
        if (page !== null) column += 1;
        used = 0;
        if (page === null || column === layout.columns) newPage();
      }
      columns[column].append(item);
      used += heights[at];
      if (at % stepSongs === stepSongs - 1) yield (done + (0.9 + 0.1 * at / count) * count) / songs;
    }
    if (page === null) newPage();
    done += count;
  }
  // The contents: as many pages as its lines take (one, for the letters of a catalogue), which
  // come before every chapter.
  const perPage = Math.floor(pageRoom(true) / (bookPage.contentsLinePt * pxPerPt));
  const contentsPages = Math.max(1, Math.ceil(chapters.length / perPage));
  const contents = [];
  for (let page = 0; page < contentsPages; page += 1) {
    const sheet = bookPageOf(contentsHead());
    const title = document.createElement('h1');
    title.className = 'book-chapter';
    title.textContent = contentsTitle;
    const list = document.createElement('ol');
    list.className = 'book-contents';
    for (const [at, chapter] of chapters.slice(page * perPage, (page + 1) * perPage).entries()) {
      const line = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'chapter-name';
      name.textContent = chapter.heading;
      const number = document.createElement('span');
      number.className = 'chapter-page';
      number.textContent = String(contentsPages + firstPages[page * perPage + at] + 1);
      line.append(name, number);
      list.append(line);
    }
    sheet.append(title, list);
    contents.push(sheet);
  }
  book.prepend(...contents);
}
