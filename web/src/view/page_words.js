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

// Brackets that hold a number and its unit in a label ("(330 songs)", "（全330曲）"): what they
// hold keeps to one line, so that a label never parts a number from what it counts.
const brackets = /([(（)）])/;
const opening = /^[(（]$/;
const closing = /^[)）]$/;

// Fills `target` with the message `key` of `words`: the user's data in <bdi> elements of their
// own, and what brackets hold, with the brackets, in a <span class="together">, which page.css
// keeps to one line.
export function sayInto(target, words, key, values = {}) {
  const nodes = [];
  let together = null; // the bracketed span being filled
  const add = (node) => (together ? together.append(node) : nodes.push(node));
  for (const part of words.parts(key, values)) {
    if (typeof part !== 'string') {
      const value = dataPlaceholders.has(part.name) ? dataElement(part.value) : part.value;
      add(value);
      continue;
    }
    for (const piece of part.split(brackets)) {
      if (piece === '') continue;
      if (!together && opening.test(piece)) {
        together = Object.assign(document.createElement('span'), {className: 'together'});
        nodes.push(together);
        together.append(piece);
      } else if (together && closing.test(piece)) {
        together.append(piece);
        together = null;
      } else {
        add(piece);
      }
    }
  }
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
  #control;
  #list;
  #name;
  #storage = pageStorage();

  // `control`: the button that opens the list of languages, `list`, and `name`, the element in
  // the button that names the language chosen. The list is a disclosure of one button per
  // language: a language is taken once, when its button is pressed, never as the focus passes
  // over it. `onChange(words)` is called when the reader picks another language, once the
  // page's own words are in it.
  constructor({control, list, name}, onChange) {
    this.#control = control;
    this.#list = list;
    this.#name = name;
    this.words = wordsIn(savedLanguage(this.#storage) ?? preferredLanguage(navigator.languages));
    for (const {code, name: ownName} of pageLanguages) {
      const button = Object.assign(document.createElement('button'), {type: 'button', value: code, lang: code,
        textContent: ownName});
      const item = document.createElement('li');
      item.append(button);
      list.append(item);
    }
    control.addEventListener('click', () => this.#show(list.hidden));
    list.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      this.#show(false);
      control.focus();
      if (button.value === this.words.code) return;
      this.words = wordsIn(button.value);
      saveLanguage(this.#storage, this.words.code);
      this.apply();
      onChange(this.words);
    });
    // Up and down go from language to language; Escape closes the list, back on its button.
    list.addEventListener('keydown', (event) => {
      const buttons = [...list.querySelectorAll('button')];
      const at = buttons.indexOf(document.activeElement);
      const moves = {ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: buttons.length - 1};
      if (event.key in moves) {
        buttons[(moves[event.key] + buttons.length) % buttons.length].focus();
      } else if (event.key === 'Escape') {
        this.#show(false);
        control.focus();
      } else {
        return;
      }
      event.preventDefault();
    });
    control.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !list.hidden) {
        this.#show(false);
        event.preventDefault();
      } else if (event.key === 'ArrowDown' && !list.hidden) {
        list.querySelector('button[aria-current]')?.focus();
        event.preventDefault();
      }
    });
    // A click or the focus anywhere else closes it.
    for (const type of ['pointerdown', 'focusin']) {
      document.addEventListener(type, (event) => {
        if (!list.hidden && !event.target.closest?.('.page-language')) this.#show(false);
      });
    }
  }

  #show(open) {
    this.#list.hidden = !open;
    this.#control.setAttribute('aria-expanded', String(open));
  }

  // The document's words, every element marked with the message it shows, and the printed page
  // numbers' words.
  apply() {
    const {words} = this;
    document.documentElement.lang = words.code;
    this.title = words.say('documentTitle');
    document.title = this.title;
    for (const marked of document.querySelectorAll('[data-word]')) {
      // An option holds text only.
      if (marked instanceof HTMLOptionElement) marked.textContent = words.say(marked.dataset.word);
      else sayInto(marked, words, marked.dataset.word);
    }
    // Sentences side by side, as the language sets them.
    for (const gap of document.querySelectorAll('.sentence-gap')) gap.textContent = words.sentenceGap;
    this.#name.textContent = words.name;
    this.#name.lang = words.code;
    for (const button of this.#list.querySelectorAll('button')) {
      if (button.value === words.code) button.setAttribute('aria-current', 'true');
      else button.removeAttribute('aria-current');
    }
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
