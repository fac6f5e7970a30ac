// The tool's tables as the page's module gives them (the letters and their codes and bases, the
// editions, the size of the song count, the size limit, how a listing ends): the tests and
// benchmarks take them from here, as the page does, and write none of them again.
import {createRequire} from 'node:module';

import {loadCore} from '../src/core/wasm_core.js';
import {modulePath} from './builds.mjs';

// The module, loaded once for whoever asks: its facts and a core to list with.
export const core = await loadCore(createRequire(import.meta.url)(modulePath));
export const {facts} = core;
