// The real texts that make_real_titles.py froze (real_titles.json), by group.
import {readFileSync} from 'node:fs';

export const realTitles = () => JSON.parse(readFileSync(new URL('./real_titles.json', import.meta.url), 'utf8'));
