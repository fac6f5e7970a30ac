// The tool's core as WebAssembly: a catalogue opened once, then listed for any letter exactly as
// `songlist <name> <letter>` lists a file holding the same bytes. Each call's results are read
// from one record of numbers in the module's memory (web/songlist_wasm.cpp), through one view;
// the tables the page needs (the letters, the editions, the size limit...) come from the module
// too, so that none is written twice.

const utf8 = new TextEncoder();


// A catalogue or a listing that the module's memory has no room for.
export class OutOfMemory extends RangeError {
  constructor() {
    super('the module has no memory left');
    this.name = 'OutOfMemory';
  }
}

// Loads the module that `createModule` (emscripten's factory) makes, and wraps its calls.
export async function loadCore(createModule, options = {}) {
  const module = await createModule(options);

  // `count` 32-bit numbers at `pointer`: a view, valid until the module's memory next grows.
  const numbersAt = (pointer, count) => new Uint32Array(module.HEAPU8.buffer, pointer, count);
  const signedAt = (pointer, count) => new Int32Array(module.HEAPU8.buffer, pointer, count);
  const textAt = (pointer, size) => new TextDecoder().decode(module.HEAPU8.subarray(pointer, pointer + size));

  // Copies `bytes` into memory the module allocates; throws when it has no room for them.
  function copyIn(bytes) {
    const pointer = module._malloc(Math.max(bytes.length, 1));
    if (pointer === 0) throw new OutOfMemory();
    module.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  const facts = readFacts();

  // The facts record of web/songlist_wasm.cpp, field by field (`| 0` reads a signed field).
  function readFacts() {
    const [lettersAt, letterCount, codesAt, basesAt, editionsAt, editionCount, songCountSize, sizeLimit, endsAt,
      endsSize, isADirectory, outOfMemory, demoNameAt, demoNameSize, sampleCapacity] = numbersAt(module._songlist_facts(), 15);
    const letters = [...textAt(lettersAt, letterCount)];
    const codes = module.HEAPU8.slice(codesAt, codesAt + letterCount);
    const bases = signedAt(basesAt, letterCount);
    const editions = signedAt(editionsAt, 2 * editionCount);
    return Object.freeze({
      // The language table, in table order.
      languages: Object.freeze(letters.map((letter, row) => Object.freeze({letter, recordCode: codes[row],
        numberBase: bases[row]}))),
      letters: Object.freeze(letters),
      // The edition table: the song count that identifies an edition and where its records start.
      editions: Object.freeze(Array.from({length: editionCount}, (_, row) => Object.freeze({
        songCount: editions[2 * row], recordsOffset: editions[2 * row + 1]}))),
      // The bytes of the song count at the start of a catalogue.
      songCountSize,
      // No byte of a file past this changes what the tool writes.
      sizeLimit,
      // How a listing ends, by the number the record gives: 'listed', 'damaged'...
      runEnds: Object.freeze(textAt(endsAt, endsSize).split('\n').slice(0, -1)),
      // The errno values of the failures the page meets itself: a folder, no memory.
      errors: Object.freeze({isADirectory: isADirectory | 0, outOfMemory: outOfMemory | 0}),
      demoName: textAt(demoNameAt, demoNameSize),
      // The most titles of a letter that the count keeps as its sample.
      sampleCapacity,
    });
  }

  // The demo catalogue: the same bytes as the build's demo file.
  function demo() {
    const [at, size] = numbersAt(module._songlist_demo(), 2);
    return module.HEAPU8.slice(at, at + size);
  }

  // A listing record: the exit status and how the run ended (`end`, a name of facts.runEnds;
  // `editionRow`, the edition table's row or -1; `damageOffset`, where the record that is not
  // whole starts; `error`, the errno value of a failed read), and the output in three parts,
  // `head` (the summary line, or the whole message when nothing is listed), `lines` and `tail`
  // (a damage or read message, or nothing), views of `output`, every byte the tool writes.
  // `songs`: the songs listed, in file order, one array a field.
  function listingAt(record) {
    const [status, end, editionRow, damageOffset, error, headAt, headSize, linesAt, linesSize, tailAt, tailSize,
      songCount, numbers, titleOffsets, titleSizes] = numbersAt(record, 15);
    // Copied out of the module's memory once, into `output`; the three parts are views of it.
    const heap = module.HEAPU8;
    const output = new Uint8Array(headSize + linesSize + tailSize);
    output.set(heap.subarray(headAt, headAt + headSize));
    output.set(heap.subarray(linesAt, linesAt + linesSize), headSize);
    output.set(heap.subarray(tailAt, tailAt + tailSize), headSize + linesSize);
    return {
      status,
      end: facts.runEnds[end],
      editionRow: editionRow | 0,
      damageOffset,
      error: error | 0,
      head: output.subarray(0, headSize),
      lines: output.subarray(headSize, headSize + linesSize),
      tail: output.subarray(headSize + linesSize),
      output,
      songs: {numbers: numbersAt(numbers, songCount).slice(), titleOffsets: numbersAt(titleOffsets, songCount).slice(),
        titleSizes: numbersAt(titleSizes, songCount).slice()},
    };
  }

  // Calls `call(pointer, size)` with `text` copied into the module as UTF-8, and frees it after.
  function withText(text, call) {
    const bytes = utf8.encode(text);
    const pointer = copyIn(bytes);
    try {
      return call(pointer, bytes.length);
    } finally {
      module._free(pointer);
    }
  }

  // What the tool writes for the file `name` that cannot be read: for `error` (an errno value of
  // facts.errors), or else for `reason`, a browser's words. A listing record without songs.
  function unreadable(name, {error = 0, reason = ''}) {
    const record = withText(name, (nameAt, nameSize) => withText(reason, (reasonAt, reasonSize) =>
      module._songlist_unreadable(nameAt, nameSize, error, reasonAt, reasonSize)));
    if (record === 0) throw new OutOfMemory();
    return listingAt(record);
  }

  // Opens `bytes` (a Uint8Array), of which only the first sizeLimit bytes can change what the
  // tool writes: they are copied into the module once, for every count and listing of them.
  function open(bytes) {
    const usable = bytes.subarray(0, facts.sizeLimit);
    const copy = copyIn(usable);
    const session = module._songlist_open(copy, usable.length);
    if (session === 0) {
      module._free(copy);
      throw new OutOfMemory();
    }
    let closed = false;
    let census = null;
    const live = () => {
      if (closed) throw new Error('The catalogue is closed');
    };

    // The songs of every letter, and a sample of each letter's titles, counted on the first read.
    function counted() {
      live();
      if (!census) {
        // Each letter's sample: how many titles are kept, two more numbers, then the capacity's
        // offsets and as many sizes (TitleSample in src/listing.hpp).
        const letterCount = facts.letters.length;
        const {sampleCapacity} = facts;
        const sampleFields = 3 + 2 * sampleCapacity;
        const record = numbersAt(module._songlist_count(session), 1 + letterCount * (1 + sampleFields));
        const counts = [...record.subarray(1, 1 + letterCount)];
        const samples = counts.map((_, row) => {
          const at = 1 + letterCount + row * sampleFields;
          const kept = record[at];
          const offsets = at + 3;
          return Object.freeze({titleOffsets: record.slice(offsets, offsets + kept),
            titleSizes: record.slice(offsets + sampleCapacity, offsets + sampleCapacity + kept)});
        });
        census = {counted: record[0] === 1, counts, samples: Object.freeze(samples)};
      }
      return census;
    }

    // The listing record of `songlist <name> <letter>` for a file of these bytes. `name` is
    // written in UTF-8 in messages; only the first byte of `letter` counts.
    function list(name, letter) {
      live();
      const letterByte = utf8.encode(letter)[0] ?? 0;
      const record = withText(name, (nameAt, nameSize) => module._songlist_list(session, nameAt, nameSize, letterByte));
      if (record === 0) throw new OutOfMemory();
      return listingAt(record);
    }

    return {
      get counted() { return counted().counted; },
      get counts() { return [...counted().counts]; },
      // Per letter in table order, a few of its titles spread over it ({titleOffsets, titleSizes},
      // in file order), as the count kept them: every song of a small letter, from half the
      // sample's capacity to all of it of a larger one. Empty when nothing is counted.
      get samples() { return counted().samples; },
      list,
      // Frees the module's memory for the catalogue; closing it again does nothing.
      close() {
        if (closed) return;
        closed = true;
        module._songlist_close(session);
      },
    };
  }

  return {facts, demo, open, unreadable};
}
