// The data the page's own tables are made from, whose notices the page carries (make_page.mjs
// writes each notice of a table the page bundles, once, and fails on a table not listed here):
// each generated module of src/data/, and the notices in notices/ of what it is made from.
export const dataSources = [
  {module: 'src/data/han_forms.js', notices: ['notices/unicode.txt']},
  {module: 'src/data/character_frequencies.js', notices: ['notices/unicode.txt']},
  {module: 'src/data/japanese_readings.js', notices: ['notices/ipadic.txt', 'notices/unicode.txt']},
  // The mappings of TCVN 5712, VISCII and VNI, as their standards and vendors publish them (read
  // from glibc's iconv and GNU recode, whose code none of it is), and counts of the characters
  // and syllables of Vietnamese program messages: facts, with no notice to carry.
  {module: 'src/data/vietnamese_tables.js', notices: []},
  {module: 'src/data/vietnamese_frequencies.js', notices: []},
];
