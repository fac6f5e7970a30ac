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

  const letters = [...cString(module._songlist_letters())];
  const demoName = cString(module._songlist_demo_name());
  // Bytes of a file past this never change what the tool writes: they are not passed in.
  const sizeLimit = module._songlist_catalogue_size_limit();

  // Lists `catalogue` (a Uint8Array) under the file name `name` (a string, written in UTF-8
  // in messages) for the language argument `letter`, of which only the first byte counts.
  // Returns the tool's exit status and every byte it writes, and for the page: the songs
  // listed (number, title offset in `catalogue` and title size, three numbers a song), the
  // songs of every letter in table order, and the message lines the tool writes besides the
  // listing, as bytes. `counted` says whether the counts hold: whenever the summary line was
  // written. Throws when the module's memory cannot hold the catalogue.
  function list(catalogue, name, letter) {
    const usable = catalogue.subarray(0, sizeLimit);
    const nameBytes = utf8.encode(name);
    const letterByte = utf8.encode(letter)[0] ?? 0;
    const input = module._malloc(usable.length + nameBytes.length + 1);
    if (input === 0) throw new RangeError('Cannot allocate memory');
    module.HEAPU8.set(usable, input);
    module.HEAPU8.set(nameBytes, input + usable.length);
    let status;
    try {
      status = module._songlist_list(input, usable.length, input + usable.length,
        nameBytes.length, letterByte);
    } catch (error) {
      // The module stops only where it cannot allocate memory (its output grows with the
      // listing); it lists again on the next call.
      if (error instanceof WebAssembly.RuntimeError) throw new RangeError('Cannot allocate memory', {cause: error});
      throw error;
    } finally {
      module._free(input);
    }
    const heap = module.HEAPU8;
    const words = new Uint32Array(heap.buffer);
    const outputAt = module._songlist_output();
    const output = heap.slice(outputAt, outputAt + module._songlist_output_size());
    const linesStart = module._songlist_lines_start();
    const linesEnd = module._songlist_lines_end();
    const countsAt = module._songlist_counts() >>> 2;
    const counts = Array.from(words.subarray(countsAt, countsAt + letters.length));
    const songsAt = module._songlist_songs() >>> 2;
    const songs = words.slice(songsAt, songsAt + 3 * module._songlist_song_count());
    let messages = output;
    if (linesStart >= 0) {
      messages = new Uint8Array(linesStart + output.length - linesEnd);
      messages.set(output.subarray(0, linesStart));
      messages.set(output.subarray(linesEnd), linesStart);
    }
    return {status, output, messages, counts, songs, counted: Boolean(module._songlist_counted())};
  }

  // The demo catalogue: the same bytes as the build's demo file.
  function demo() {
    const at = module._songlist_demo();
    const size = module._songlist_demo_size();
    return module.HEAPU8.slice(at, at + size);
  }

  return {letters, demoName, sizeLimit, list, demo};
}
