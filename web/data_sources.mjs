// The data the page's own tables are made from, whose notices the page carries (make_page.mjs
// writes each notice of a table the page bundles, once, and fails on a table not listed here):
// each generated module of src/data/, and the notices in notices/ of what it is made from.
export const dataSources = [
  {module: 'src/data/han_forms.js', notices: ['notices/unicode.txt']},
  {module: 'src/data/character_frequencies.js', notices: ['notices/unicode.txt']},
  {module: 'src/data/japanese_readings.js', notices: ['notices/ipadic.txt', 'notices/unicode.txt']},
];
