// The printed songbook: a heading that every printed page repeats (the catalogue's name, the
// letter and the number of songs), then its sections, each under its heading when it has one
// (A, B, ... or あ, か, ...), each song's number and title, in as many columns as the titles
// leave room for. The print style in page.css lays it out.
import {isWideCharacter} from '../text/wide_characters.js';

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
// hold more songs side by side, but wrap the long titles onto more lines.
function songbookColumns(titles, order, numberWidth) {
  const widths = new Float64Array(order.length);
  for (let at = 0; at < order.length; at += 1) widths[at] = estimatedTitleWidth(titles[order[at]]);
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

// Fills `element` with the songbook of `sections` ({heading, songs}: a section's heading, or
// null for none, and its songs as indexes into `numbers` and `titles`, the titles as shown),
// replacing what it held: under `heading` (an element, worded by the page: the name it holds
// shows its hidden characters, so that it keeps to one line), each title, and each section's
// heading, with the `lang` that `titleLang(text)` gives it (null: none). A
// section's heading is part of its first song's item, which never breaks across columns or
// pages: a heading never stands alone at the foot of one.
export function fillSongbook(element, {heading, numbers, titles, sections, titleLang}) {
  const order = sections.flatMap((section) => section.songs);
  heading.className = 'songbook-heading';
  const list = document.createElement('ol');
  list.className = 'songbook-songs';
  const widestNumber = order.reduce((widest, song) => Math.max(widest, String(numbers[song]).length), 1);
  // The narrowest column that fits `columns` across A4 and Letter; a wider page fits more.
  const columns = songbookColumns(titles, order, widestNumber * digitWidth);
  list.style.setProperty('--number-width', `${widestNumber}ch`);
  list.style.setProperty('--column-width', `${columnWidthIn(columns)}em`);
  list.style.setProperty('--column-gap', `${songbookColumnGap}em`);
  list.style.setProperty('--number-gap', `${songbookNumberGap}em`);
  for (const section of sections) {
    for (const [at, song] of section.songs.entries()) {
      const item = document.createElement('li');
      const number = document.createElement('span');
      number.className = 'number';
      number.textContent = String(numbers[song]);
      const title = document.createElement('span');
      title.className = 'title';
      const lang = titleLang(titles[song]);
      if (lang) title.lang = lang;
      title.textContent = titles[song];
      if (at === 0 && section.heading !== null) {
        // The heading spans the column; the song below it is indented as the others are.
        const sectionHeading = document.createElement('h2');
        sectionHeading.className = 'songbook-section';
        const headingLang = titleLang(section.heading);
        if (headingLang) sectionHeading.lang = headingLang;
        sectionHeading.textContent = section.heading;
        const firstSong = document.createElement('span');
        firstSong.className = 'song';
        firstSong.append(number, title);
        item.className = 'opens-section';
        item.append(sectionHeading, firstSong);
      } else {
        item.append(number, title);
      }
      list.append(item);
    }
  }
  element.replaceChildren(heading, list);
}
