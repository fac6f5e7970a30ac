// Where the builds are that the page's tests and benchmarks use: the native tool and the demo
// catalogue (the Quick start's `build`), and the page and its module (`cmake --preset web`).
// Each may be given elsewhere by an environment variable.
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const fromRepository = (variable, path) => resolve(process.env[variable] || join(repository, path));
export const nativeBinary = fromRepository('SONGLIST_BINARY', 'build/songlist');
export const nativeDemo = fromRepository('SONGLIST_DEMO', 'build/demo-catalogue.bin');
export const webBuild = fromRepository('SONGLIST_WEB_BUILD', 'build-web');
export const pagePath = join(webBuild, 'songlist.html');
export const modulePath = join(webBuild, 'songlist_module.js');
