// The tool's core as WebAssembly: lists a catalogue held in memory exactly as
// `songlist <name> <letter>` lists a file holding the same bytes.

const utf8 = new TextEncoder();

// Loads the module that `createModule` (emscripten's factory) makes, and wraps its calls.
export async function loadCore(createModule, options = {}) {
  const module = await createModule(options);

  // A zero-terminated string in the module's memory.
  function cString(pointer) {
    const heap = module.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) end += 1;
    return new TextDecoder().decode(heap.subarray(pointer, end));
  }

  // A copy of `size` bytes, or of `count` 32-bit numbers, at `pointer` in the module's memory.
  const bytesAt = (pointer, size) => module.HEAPU8.slice(pointer, pointer + size);
  const numbersAt = (pointer, count) => new Uint32Array(module.HEAPU8.buffer, pointer, count).slice();

  const letters = [...cString(module._songlist_letters())];
  const demoName = cString(module._songlist_demo_name());
  // Bytes of a file past this never change what the tool writes: they are not passed in.
  const sizeLimit = module._songlist_catalogue_size_limit();

  // The songs of the last listing, one array a field, in file order: the song's number, where
  // its title starts in the catalogue, and its title's size in bytes.
  function listedSongs() {
    const count = module._songlist_song_count();
    return {
      numbers: numbersAt(module._songlist_song_numbers(), count),
      titleOffsets: numbersAt(module._songlist_title_offsets(), count),
      titleSizes: numbersAt(module._songlist_title_sizes(), count),
    };
  }

  // The counts of the last call, listing or counting.
  const lastCounts = () => ({counted: Boolean(module._songlist_counted()),
    counts: Array.from(numbersAt(module._songlist_counts(), letters.length))});

  // Calls `call(input, size, extra)` with the bytes of `catalogue` that count, followed by
  // `extra`, in the module's memory; `input` is freed after. Throws when the module's memory
  // cannot hold them.
  function withCatalogue(catalogue, extra, call) {
    const usable = catalogue.subarray(0, sizeLimit);
    const input = module._malloc(usable.length + extra.length + 1);
    if (input === 0) throw new RangeError('Cannot allocate memory');
    module.HEAPU8.set(usable, input);
    module.HEAPU8.set(extra, input + usable.length);
    try {
      return call(input, usable.length, input + usable.length);
    } catch (error) {
      // The module stops only where it cannot allocate memory (its output grows with the
      // listing); it lists again on the next call.
      if (error instanceof WebAssembly.RuntimeError) throw new RangeError('Cannot allocate memory', {cause: error});
      throw error;
    } finally {
      module._free(input);
    }
  }

  // The songs of every letter, in table order, as list() counts them, and `counted`, whether
  // they hold (the catalogue is one the tool knows): without listing any song.
  function count(catalogue) {
    withCatalogue(catalogue, new Uint8Array(0), (input, size) => module._songlist_count(input, size));
    return lastCounts();
  }

  // Lists `catalogue` (a Uint8Array) under the file name `name` (a string, written in UTF-8
  // in messages) for the language argument `letter`, of which only the first byte counts.
  // Returns the tool's exit status and what it writes, in three parts: `head`, before the
  // listing lines (the summary line, or the whole message when nothing is listed); `lines`;
  // `tail`, after them (a damage or read-failure message, or nothing); and `output`, the three
  // joined: every byte the tool writes. For the page: the songs listed, the songs of every
  // letter in table order, and `counted`, whether those counts hold (whenever the summary line
  // was written). Throws when the module's memory cannot hold the catalogue.
  function list(catalogue, name, letter) {
    const nameBytes = utf8.encode(name);
    const letterByte = utf8.encode(letter)[0] ?? 0;
    const status = withCatalogue(catalogue, nameBytes, (input, size, namePointer) =>
      module._songlist_list(input, size, namePointer, nameBytes.length, letterByte));
    // Copied out of the module's memory once, into `output`; the three parts are views of it.
    const headSize = module._songlist_head_size();
    const linesSize = module._songlist_lines_size();
    const tailSize = module._songlist_tail_size();
    const output = new Uint8Array(headSize + linesSize + tailSize);
    output.set(module.HEAPU8.subarray(module._songlist_head(), module._songlist_head() + headSize));
    output.set(module.HEAPU8.subarray(module._songlist_lines(), module._songlist_lines() + linesSize),
      headSize);
    output.set(module.HEAPU8.subarray(module._songlist_tail(), module._songlist_tail() + tailSize),
      headSize + linesSize);
    const head = output.subarray(0, headSize);
    const lines = output.subarray(headSize, headSize + linesSize);
    const tail = output.subarray(headSize + linesSize);
    return {status, head, lines, tail, output, ...lastCounts(), songs: listedSongs()};
  }

  // The demo catalogue: the same bytes as the build's demo file.
  function demo() {
    return bytesAt(module._songlist_demo(), module._songlist_demo_size());
  }

  return {letters, demoName, sizeLimit, list, count, demo};
}
