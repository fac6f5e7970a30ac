// The song languages: one radio per letter, in table order, with its number of songs and the
// script its titles are written in.
import {scriptWords} from '../words/languages.js';
import {sayInto} from './page_words.js';

export class LettersView {
  #fieldset;
  #radios = [];
  #labels = [];

  // `fieldset`: where the radios go; `onPick(letter)`: a letter picked, even the one checked.
  constructor(fieldset, letters, onPick) {
    this.#fieldset = fieldset;
    for (const [row, letter] of letters.entries()) {
      const id = `language-${row}`;
      const radio = Object.assign(document.createElement('input'), {type: 'radio', name: 'language', value: letter, id});
      const label = Object.assign(document.createElement('label'), {htmlFor: id});
      const count = Object.assign(document.createElement('span'), {className: 'count'});
      const script = Object.assign(document.createElement('span'), {className: 'script'});
      label.append(letter, ' ', count, ' ', script);
      this.#radios.push(radio);
      this.#labels.push({count, script});
      // A radio and its label together, so that a line never parts them.
      const pair = Object.assign(document.createElement('span'), {className: 'letter'});
      pair.append(radio, label);
      fieldset.append(pair);
      radio.addEventListener('click', () => onPick(letter));
      radio.addEventListener('change', () => onPick(letter));
    }
  }

  // The letter listed checked, and each letter's count and script. A file that is not a
  // catalogue has no letters to pick: they are not offered, and the status says why.
  draw(model, words) {
    const {counts, scripts} = model;
    this.#fieldset.disabled = counts === null;
    if (counts === null) this.#fieldset.setAttribute('aria-describedby', 'status');
    else this.#fieldset.removeAttribute('aria-describedby');
    for (const [row, {count, script}] of this.#labels.entries()) {
      this.#radios[row].checked = model.letters[row] === model.letter;
      count.textContent = counts ? words.say('letterCount', {count: counts[row]}) : '';
      const code = scripts?.[row];
      if (code) sayInto(script, words, scriptWords[code]);
      else script.replaceChildren();
    }
  }
}
