// The page's own words in the language the reader chose: the markup that names its message
// (`data-word`), the document's title, the printed page numbers, and the language control, which
// remembers the choice where the browser allows it.
import {pageLanguages, preferredLanguage, savedLanguage, saveLanguage, wordsIn} from '../words/languages.js';
import {drawMarked} from './marked_text.js';

// The placeholders that take the user's data (a file's name, a query): shown as a title is,
// every hidden character made visible, and set apart from the sentence around them, so that a
// name written right to left cannot reorder it.
const dataPlaceholders = new Set(['name', 'catalogue', 'query']);

// The user's data `text` (already shown: showControls), set apart in a <bdi> of its own, its
// blanks marked as a title's are.
export function dataElement(text) {
  const element = document.createElement('bdi');
  drawMarked(element, text);
  return element;
}

// Fills `target` with the message `key` of `words`: the user's data in <bdi> elements of their own.
export function sayInto(target, words, key, values = {}) {
  const nodes = words.parts(key, values).map((part) => {
    if (typeof part === 'string') return part;
    if (!dataPlaceholders.has(part.name)) return part.value;
    return dataElement(part.value);
  });
  target.replaceChildren(...nodes);
}

// localStorage, where the browser gives it: it may refuse it, on file:// too.
function pageStorage() {
  try {
    return localStorage;
  } catch {
    return null;
  }
}

// A CSS string holding `text`, for the printed page numbers' words.
const cssString = (text) => `"${text.replace(/["\\]/g, '\\$&')}"`;

export class PageWords {
  #select;
  #storage = pageStorage();

  // `select`: the language control; `onChange(words)` is called when the reader picks another
  // language, once the page's own words are in it.
  constructor(select, onChange) {
    this.#select = select;
    this.words = wordsIn(savedLanguage(this.#storage) ?? preferredLanguage(navigator.languages));
    for (const {code, name} of pageLanguages) select.append(Object.assign(new Option(name, code), {lang: code}));
    select.addEventListener('change', () => {
      this.words = wordsIn(select.value);
      saveLanguage(this.#storage, this.words.code);
      this.apply();
      onChange(this.words);
    });
  }

  // The document's words, every element marked with the message it shows, and the printed page
  // numbers' words.
  apply() {
    const {words} = this;
    document.documentElement.lang = words.code;
    this.title = words.say('documentTitle');
    document.title = this.title;
    for (const marked of document.querySelectorAll('[data-word]')) marked.textContent = words.say(marked.dataset.word);
    this.#select.value = words.code;
    // Named even where its label shows only the globe.
    this.#select.setAttribute('aria-label', words.say('pageLanguage'));
    // The words before the page's number, between it and the number of pages, and after.
    const around = ['', '', ''];
    let slot = 0;
    for (const part of words.parts('songbookPage', {page: 0, pages: 0})) {
      if (typeof part === 'string') around[slot] += part;
      else slot += 1;
    }
    const root = document.documentElement.style;
    for (const [at, name] of ['--page-before', '--page-between', '--page-after'].entries()) {
      root.setProperty(name, cssString(around[at]));
    }
  }
}
