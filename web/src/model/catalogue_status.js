// The status of a catalogue as the page tells it: how its listing ended, as the module's record
// says it in numbers (the end, the edition's row, where the damage is, the system's error), never
// read back out of the tool's lines; and those lines beside it, exactly as the tool writes them.

const utf8 = new TextDecoder();

// The tool's own lines for a listing `result` of the core (its head and tail: the summary line
// and the message that ends the run, without the listing lines), one by one, each {text, named}:
// the head, then the tail, each one of the tool's lines (its line break left off; a line break
// inside it is the file's name's). A line is `named` when it is a message, which starts with the
// file's name as the tool writes it: the head when the tool found no edition (and the letter is
// one it knows), and the tail always; never the summary line.
function toolLines({head, tail, editionRow, end}) {
  const lines = [];
  const line = (bytes) => utf8.decode(bytes).replace(/\n$/, '');
  if (head.length > 0) lines.push({text: line(head), named: editionRow < 0 && end !== 'unknown_language'});
  if (tail.length > 0) lines.push({text: line(tail), named: true});
  return lines;
}

// The status of the file `named` ({name, size}: its size in bytes, null for a folder) listed
// for `letter`, from the core's `result` (a listing record, or the record of a file that cannot
// be read). `end` names how the run ended (the core's facts.runEnds); `letterCount`: the songs
// listed; `toolLines`: what the tool prints besides them, none when even that could not be made
// (no memory left to write it).
export function catalogueStatus(named, letter, result) {
  return {
    ...named,
    letter,
    end: result.end,
    failed: result.status !== 0,
    editionRow: result.editionRow,
    damageOffset: result.damageOffset,
    error: result.error,
    letterCount: result.songs.numbers.length,
    toolLines: toolLines(result),
  };
}

// The status of a file whose failure the page cannot even have the tool word: the module has no
// memory left. `error` is the core's facts.errors.outOfMemory.
export function unwordedFailure(named, error) {
  return {...named, letter: null, end: 'cannot_read', failed: true, editionRow: -1, damageOffset: 0, error,
    letterCount: 0, toolLines: []};
}
