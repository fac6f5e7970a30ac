// Real Vietnamese titles (vietnamese_titles.json, which tools/make_vietnamese_titles.py froze
// from Debian's gettext catalogues), and Spanish, French and Portuguese ones of the same
// programs, each in a part the page's scoring is counted and tuned on and a part held out.
import {readFileSync} from 'node:fs';

// {vi: {tuning, heldOut, tuningWords, tuningCharacters}, latin: {tuning, heldOut}, sources, parts}.
export const vietnameseTitles = () =>
  JSON.parse(readFileSync(new URL('./vietnamese_titles.json', import.meta.url), 'utf8'));
