// accuracy.mjs and the page's detection as one classic script for a browser's page, bundled as
// the page bundles its modules: their exports in `accuracyWork`.
import {dirname} from 'node:path';
import {fileURLToPath} from 'node:url';

import {bundleModules} from '../bundle.mjs';

export const accuracyScript = async () => (await bundleModules({resolveDir: dirname(fileURLToPath(import.meta.url)), contents:
  "export {accuracyRows, accuracyShapes, measureAccuracy, pageLabels} from './accuracy.mjs';\nexport {detectEncoding, judgeEncoding} from '../src/text/title_encodings.js';\n"},
{globalName: 'accuracyWork'})).script;
