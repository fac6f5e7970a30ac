// The encoding the titles are read in, and whether it was chosen for this letter; when another
// reads them close to as well, that it might be that one, and a button that reads this letter's
// titles in it; and how many titles, which that encoding cannot read, are read in which other.
import {encodings} from '../text/title_encodings.js';

export const encodingName = (label) => encodings.find((encoding) => encoding.label === label)?.name ?? label;

// The titles read otherwise (a listing's readOtherwise), counted by encoding, in the order the
// control lists the encodings.
export function otherwiseCounts(readOtherwise) {
  const counts = new Map();
  for (const label of readOtherwise.values()) counts.set(label, (counts.get(label) ?? 0) + 1);
  return encodings.filter(({label}) => counts.has(label)).map(({label}) => ({label, count: counts.get(label)}));
}

export class EncodingView {
  #select;
  #used;
  #other;
  #scope;

  // `onChoose(label)`: an encoding chosen in the control, or the other reading's button pressed.
  constructor({select, used, other, scope}, onChoose) {
    this.#select = select;
    this.#used = used;
    this.#other = other;
    this.#scope = scope;
    for (const {label, name} of encodings) select.append(new Option(name, label));
    select.addEventListener('change', () => onChoose(select.value));
    other.addEventListener('click', () => onChoose(other.value));
  }

  draw(model, words) {
    this.#select.value = model.encodingChoice();
    const {listing} = model;
    const shown = listing !== null && listing.songs.titles.length > 0;
    const other = shown ? listing.otherReading : null;
    // Without titles there is nothing to read: the choice is not offered.
    this.#select.disabled = !shown;
    this.#used.replaceChildren();
    this.#other.hidden = other === null;
    this.#scope.textContent = shown && model.encodingChoice() !== 'auto'
      ? words.say('encodingForLetter', {letter: listing.letter})
      : '';
    if (!shown) return;
    // Its sentences one after the other, as the page's language sets them (no space after 。).
    const said = [words.say('encodingUsed', {encoding: encodingName(listing.encoding)})];
    if (other) {
      said.push(words.say('encodingAlso', {encoding: encodingName(other)}));
      this.#other.value = other;
      this.#other.textContent = words.say('readAs', {encoding: encodingName(other)});
    }
    for (const {label, count} of otherwiseCounts(listing.readOtherwise)) {
      said.push(words.say('encodingOtherwise', {count, encoding: encodingName(label)}));
    }
    this.#used.append(words.sentences(...said));
  }
}
