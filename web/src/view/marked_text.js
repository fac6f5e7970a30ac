// Titles and names drawn as the page shows them: the marks of markedParts (a blank at either end,
// an unusual blank, a hidden character shown) each in an element of its own, which page.css
// sets apart from the text around it. The element keeps the title's own text, so that what is
// copied is the title; a blank drawn as ␣ or as its code point holds it at no size.
import {markedParts} from '../text/visible_text.js';

function markElement({text, shows}) {
  const mark = document.createElement('span');
  mark.className = 'mark';
  if (shows === null) {
    mark.textContent = text;
  } else {
    mark.dataset.shows = shows;
    mark.append(Object.assign(document.createElement('span'), {textContent: text}));
  }
  return mark;
}

// Fills `element` with `shown` (a title or a name as showControls shows it), its marks drawn.
export function drawMarked(element, shown) {
  const parts = markedParts(shown);
  if (parts === null) element.textContent = shown;
  else element.replaceChildren(...parts.map((part) => (typeof part === 'string' ? part : markElement(part))));
}
