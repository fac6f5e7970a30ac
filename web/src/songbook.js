// The printed songbook: a heading that every printed page repeats (the catalogue's name, the
// letter and the number of songs), then each song's number and title, in as many columns as
// the titles leave room for. The print style in page.css lays it out.

// Widths in em of the sans-serif print font, rounded up: a digit, a wide (East Asian) character
// and any other character on average.
const songbookDigitWidth = 0.6;
const songbookWideWidth = 1;
const songbookNarrowWidth = 0.6;
// A column is at least this wide for its title (so that at most three fit across A4 and
// Letter), and no wider than the page.
const songbookNarrowestTitle = 10;
const songbookWidestTitle = 50;
// The share of titles that a column should hold on one line; the longer rest wraps under itself.
const songbookFittingShare = 0.9;

// Characters that take a full em: the CJK blocks, Hangul and the full-width forms.
function isWideCharacter(codePoint) {
  return (codePoint >= 0x1100 && codePoint <= 0x115f) || (codePoint >= 0x2e80 && codePoint <= 0xa4cf) ||
    (codePoint >= 0xac00 && codePoint <= 0xd7a3) || (codePoint >= 0xf900 && codePoint <= 0xfaff) ||
    (codePoint >= 0xfe30 && codePoint <= 0xfe4f) || (codePoint >= 0xff00 && codePoint <= 0xff60) ||
    (codePoint >= 0xffe0 && codePoint <= 0xffe6) || codePoint >= 0x20000;
}

function estimatedTitleWidth(title) {
  let width = 0;
  for (const character of title) width += isWideCharacter(character.codePointAt(0)) ? songbookWideWidth : songbookNarrowWidth;
  return width;
}

// The width in em that a title column needs so that most of the songs' titles fit on one line.
export function titleColumnWidth(titles, order) {
  if (order.length === 0) return songbookNarrowestTitle;
  const widths = new Float64Array(order.length);
  for (let at = 0; at < order.length; at += 1) widths[at] = estimatedTitleWidth(titles[order[at]]);
  widths.sort();
  const fitting = widths[Math.min(order.length - 1, Math.floor(order.length * songbookFittingShare))];
  return Math.min(songbookWidestTitle, Math.max(songbookNarrowestTitle, Math.ceil(fitting)));
}

export function songbookHeading(catalogueName, letter, count) {
  return `${catalogueName} · Language ${letter} · ${count} ${count === 1 ? 'song' : 'songs'}`;
}

// Fills `element` with the songbook of the songs `order` (indexes into `numbers` and `titles`,
// the titles as shown), replacing what it held.
export function fillSongbook(element, {catalogueName, letter, numbers, titles, order}) {
  const heading = document.createElement('p');
  heading.className = 'songbook-heading';
  heading.textContent = songbookHeading(catalogueName, letter, order.length);
  const list = document.createElement('ol');
  list.className = 'songbook-songs';
  const widestNumber = order.reduce((widest, song) => Math.max(widest, String(numbers[song]).length), 1);
  list.style.setProperty('--number-width', `${widestNumber * songbookDigitWidth}em`);
  list.style.setProperty('--title-width', `${titleColumnWidth(titles, order)}em`);
  for (const song of order) {
    const item = document.createElement('li');
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = String(numbers[song]);
    const title = document.createElement('span');
    title.className = 'title';
    title.textContent = titles[song];
    item.append(number, title);
    list.append(item);
  }
  element.replaceChildren(heading, list);
}
