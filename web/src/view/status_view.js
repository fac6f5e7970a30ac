// What happened to the catalogue, in sentences, and the tool's own lines one click away, exactly
// as it prints them; and the letter shown instead of the one picked, when a file lacks it.
import {showControls} from '../text/visible_text.js';
import {statusMessage} from '../words/status_messages.js';
import {sayInto} from './page_words.js';

export class StatusView {
  #status;
  #toolOutput;
  #fallback;

  constructor({status, toolOutput, fallback}) {
    this.#status = status;
    this.#toolOutput = toolOutput;
    this.#fallback = fallback;
  }

  draw(model, words) {
    const {status, fallback} = model;
    const message = statusMessage(status, model.facts);
    const toolLines = status.toolLines ?? '';
    if (message) {
      const values = {...message.values};
      if ('name' in values) values.name = showControls(values.name);
      sayInto(this.#status, words, message.key, values);
    } else {
      this.#status.textContent = toolLines;
    }
    this.#status.classList.toggle('failed', status.failed);
    this.#toolOutput.textContent = toolLines;
    if (fallback) sayInto(this.#fallback, words, 'letterFallback', fallback);
    else this.#fallback.replaceChildren();
  }
}
