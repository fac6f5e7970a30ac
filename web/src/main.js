// The page's script starts here, after the core's script, which defines createSonglistModule
// (emscripten's factory of the module).
import {startPage} from './page.js';

startPage(createSonglistModule);
