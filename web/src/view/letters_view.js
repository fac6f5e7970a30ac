// The song languages: one radio per letter, in table order, with its number of songs and the
// script its titles are written in.
import {scriptWords} from '../words/languages.js';

export class LettersView {
  #radios = [];
  #labels = [];

  // `fieldset`: where the radios go; `onPick(letter)`: a letter picked, even the one checked.
  constructor(fieldset, letters, onPick) {
    for (const [row, letter] of letters.entries()) {
      const id = `language-${row}`;
      const radio = Object.assign(document.createElement('input'), {type: 'radio', name: 'language', value: letter, id});
      const label = Object.assign(document.createElement('label'), {htmlFor: id});
      const count = Object.assign(document.createElement('span'), {className: 'count'});
      const script = Object.assign(document.createElement('span'), {className: 'script'});
      label.append(letter, ' ', count, ' ', script);
      this.#radios.push(radio);
      this.#labels.push({count, script});
      fieldset.append(radio, label);
      radio.addEventListener('click', () => onPick(letter));
      radio.addEventListener('change', () => onPick(letter));
    }
  }

  // The letter listed checked, and each letter's count and script as far as they are known.
  draw(model, words) {
    const {counts, scripts} = model;
    for (const [row, {count, script}] of this.#labels.entries()) {
      this.#radios[row].checked = model.letters[row] === model.letter;
      count.textContent = counts ? words.say('letterCount', {count: counts[row]}) : '';
      const code = scripts?.[row];
      script.textContent = code ? words.say(scriptWords[code]) : '';
    }
  }
}
