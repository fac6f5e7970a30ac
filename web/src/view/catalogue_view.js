// The catalogue shown: its name and size, and the file control's name, which says it is open.
import {showControls} from '../text/visible_text.js';
import {sayInto} from './page_words.js';

export class CatalogueView {
  #line;
  #fileInput;

  constructor({line, fileInput}) {
    this.#line = line;
    this.#fileInput = fileInput;
  }

  // Names the catalogue whose listing or failure is shown (`model.named`).
  draw(model, words) {
    if (!model.named) return;
    const {name, size} = model.named;
    const shown = showControls(name);
    if (size === null) sayInto(this.#line, words, 'shownFolder', {name: shown});
    else sayInto(this.#line, words, 'shownCatalogue', {name: shown, count: size});
    this.#fileInput.setAttribute('aria-label', words.say('fileControlName', {name: shown}));
  }
}
