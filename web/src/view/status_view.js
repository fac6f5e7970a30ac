// What happened to the catalogue, in sentences, and the tool's own lines one click away, as it
// prints them; and the letter shown instead of the one picked, when a file lacks it.
import {showControls} from '../text/visible_text.js';
import {statusMessage} from '../words/status_messages.js';
import {dataElement, sayInto} from './page_words.js';

// Fills `target` with the tool's lines (the status's toolLines), each on a line of its own,
// shown as titles are: the file's name that starts a message set apart as the status sets it,
// and every hidden character of the name and of the rest made visible. The name is data in the
// tool's line: a line break in it shows as ␊, where it would make a line that the tool never
// wrote, and an override in it cannot reverse the tool's words. The listing saved keeps the
// bytes as the tool writes them.
function drawToolLines(target, {name, toolLines}) {
  const nodes = [];
  for (const {text, named} of toolLines) {
    if (nodes.length > 0) nodes.push('\n');
    if (named && text.startsWith(name)) nodes.push(dataElement(showControls(name)), showControls(text.slice(name.length)));
    else nodes.push(showControls(text));
  }
  target.replaceChildren(...nodes);
}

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
    if (message) {
      const values = {...message.values};
      if ('name' in values) values.name = showControls(values.name);
      sayInto(this.#status, words, message.key, values);
    } else {
      drawToolLines(this.#status, status);
    }
    this.#status.classList.toggle('failed', status.failed);
    drawToolLines(this.#toolOutput, status);
    if (fallback) sayInto(this.#fallback, words, 'letterFallback', fallback);
    else this.#fallback.replaceChildren();
  }
}
