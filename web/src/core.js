// The tool's core as WebAssembly: a catalogue opened once, then listed for any letter exactly as
// `songlist <name> <letter>` lists a file holding the same bytes. Each call's results are read
// from one record in the module's memory (web/songlist_wasm.cpp), through one view.

const utf8 = new TextEncoder();
const outOfMemory = () => new RangeError('Cannot allocate memory');

// Loads the module that `createModule` (emscripten's factory) makes, and wraps its calls.
export async function loadCore(createModule, options = {}) {
  const module = await createModule(options);

  // `count` 32-bit numbers at `pointer`: a view, valid until the module's memory next grows.
  const numbersAt = (pointer, count) => new Uint32Array(module.HEAPU8.buffer, pointer, count);
  const textAt = (pointer, size) => new TextDecoder().decode(module.HEAPU8.subarray(pointer, pointer + size));

  // Copies `bytes` into memory the module allocates; throws when it has no room for them.
  function copyIn(bytes) {
    const pointer = module._malloc(Math.max(bytes.length, 1));
    if (pointer === 0) throw outOfMemory();
    module.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  const [lettersAt, letterCount, demoNameAt, demoNameSize, sizeLimit] = numbersAt(module._songlist_facts(), 5);
  const letters = [...textAt(lettersAt, letterCount)];
  const demoName = textAt(demoNameAt, demoNameSize);

  // The demo catalogue: the same bytes as the build's demo file.
  function demo() {
    const [at, size] = numbersAt(module._songlist_demo(), 2);
    return module.HEAPU8.slice(at, at + size);
  }

  // Opens `bytes` (a Uint8Array), of which only the first sizeLimit bytes can change what the
  // tool writes: they are copied into the module once, for every count and listing of them.
  function open(bytes) {
    const usable = bytes.subarray(0, sizeLimit);
    const copy = copyIn(usable);
    const session = module._songlist_open(copy, usable.length);
    if (session === 0) {
      module._free(copy);
      throw outOfMemory();
    }
    let closed = false;
    let census = null;
    const live = () => {
      if (closed) throw new Error('The catalogue is closed');
    };

    // The songs of every letter, counted on the first read.
    function counted() {
      live();
      if (!census) {
        const [identified, ...counts] = numbersAt(module._songlist_count(session), 1 + letters.length);
        census = {counted: identified === 1, counts};
      }
      return census;
    }

    // What `songlist <name> <letter>` writes for a file of these bytes: the exit status, and
    // the output in three parts, `head` (the summary line, or the whole message when nothing
    // is listed), `lines` and `tail` (a damage or read message, or nothing), views of
    // `output`, every byte the tool writes. `songs`: the songs listed, in file order, one array
    // a field. `name` is written in UTF-8 in messages; only the first byte of `letter` counts.
    function list(name, letter) {
      live();
      const nameBytes = utf8.encode(name);
      const letterByte = utf8.encode(letter)[0] ?? 0;
      const namePointer = copyIn(nameBytes);
      let record;
      try {
        record = module._songlist_list(session, namePointer, nameBytes.length, letterByte);
      } finally {
        module._free(namePointer);
      }
      if (record === 0) throw outOfMemory();
      const [status, headAt, headSize, linesAt, linesSize, tailAt, tailSize, songCount, numbers,
        titleOffsets, titleSizes] = numbersAt(record, 11);
      // Copied out of the module's memory once, into `output`; the three parts are views of it.
      const heap = module.HEAPU8;
      const output = new Uint8Array(headSize + linesSize + tailSize);
      output.set(heap.subarray(headAt, headAt + headSize));
      output.set(heap.subarray(linesAt, linesAt + linesSize), headSize);
      output.set(heap.subarray(tailAt, tailAt + tailSize), headSize + linesSize);
      return {
        status,
        head: output.subarray(0, headSize),
        lines: output.subarray(headSize, headSize + linesSize),
        tail: output.subarray(headSize + linesSize),
        output,
        songs: {numbers: numbersAt(numbers, songCount).slice(), titleOffsets: numbersAt(titleOffsets, songCount).slice(),
          titleSizes: numbersAt(titleSizes, songCount).slice()},
      };
    }

    return {
      get counted() { return counted().counted; },
      get counts() { return [...counted().counts]; },
      list,
      // Frees the module's memory for the catalogue; closing it again does nothing.
      close() {
        if (closed) return;
        closed = true;
        module._songlist_close(session);
      },
    };
  }

  return {letters, demoName, sizeLimit, demo, open};
}
