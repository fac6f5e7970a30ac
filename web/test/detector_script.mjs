// The page's encoding detection (and, for measuring it, the corpus and accuracy code) as one
// classic script, for a browser page that no module can be loaded into (about:blank, or the
// benchmark's page): each file's imports dropped, as the files come before those that use them,
// and its exports made plain declarations.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

import {repository} from './support.mjs';

export const detectorFiles = ['web/src/character_frequencies.js', 'web/src/reading_score.js', 'web/src/titles.js',
  'web/src/encoding.js'];
export const accuracyFiles = [...detectorFiles, 'web/test/corpus.mjs', 'web/test/accuracy.mjs'];

// `files` (from the repository's top) joined as one script.
export function asScript(files) {
  return files.map((file) => readFileSync(join(repository, file), 'utf8').split('\n')
    .filter((line) => !line.startsWith('import '))
    .map((line) => line.replace(/^export /, '')).join('\n')).join('\n');
}

export const realTitles = () => JSON.parse(readFileSync(join(repository, 'web/test/real_titles.json'), 'utf8'));
