// The page's script starts here, after the core's script, which defines createSonglistModule
// (emscripten's factory of the module). A page that measures itself (the page benchmark) sets
// songlistMeasure before it loads: see PageModel's `measure`.
import {warmUp} from './text/title_encodings.js';
import {startPage} from './view/page.js';

await startPage(createSonglistModule, {measure: globalThis.songlistMeasure});
// The tables that judge a letter's encoding, made while the page waits for a catalogue.
(globalThis.requestIdleCallback ?? setTimeout)(warmUp);
