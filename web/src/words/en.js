// The page's words in English. A message holds {placeholders}, filled by languages.js; one given
// as {one, other} is chosen by its {count} (Intl.PluralRules).
export const english = {
  // The page and its first screen.
  documentTitle: 'songlist: the songs of one language from a song catalogue',
  introduction: 'Lists the songs of one language from a song catalogue: search them, save them, print a songbook.',
  promise: 'Everything happens in this page: the catalogue is read here and never leaves your device.',
  firstHeading: 'Open a song catalogue',
  dropHere: 'Choose a catalogue file, or drop it here.',
  demoQuestion: 'No catalogue at hand?',
  tryDemo: 'Try the demo catalogue',
  pageLanguage: 'Page language',

  // Choosing a catalogue, and the one shown.
  controlsHeading: 'Catalogue and options',
  chooseCatalogue: 'Choose a catalogue…',
  fileControlName: 'Choose a catalogue (open now: {name})',
  dropHint: 'You can also drop a catalogue file anywhere on the page.',
  shownCatalogue: {one: 'Catalogue: {name} ({count} byte)', other: 'Catalogue: {name} ({count} bytes)'},
  shownFolder: 'Catalogue: {name}',

  // What happened, in sentences; the tool's own lines are one click away.
  statusListed: {
    one: 'A song catalogue, edition {edition}, of {total} songs. Language {letter} has {count} song.',
    other: 'A song catalogue, edition {edition}, of {total} songs. Language {letter} has {count} songs.',
  },
  statusLetterEmpty: 'A song catalogue, edition {edition}, of {total} songs. Language {letter} has no songs.',
  statusDamaged: {
    one: 'This catalogue is damaged at byte {offset}. Only the {count} song of language {letter} before the damage is listed, and none after it.',
    other: 'This catalogue is damaged at byte {offset}. Only the {count} songs of language {letter} before the damage are listed, and none after it.',
  },
  statusDamagedNone: 'This catalogue is damaged at byte {offset}, before any song of language {letter}: none can be listed.',
  statusNotCatalogue: '{name} is not a song catalogue that this page knows: its first four bytes are not one of the two song counts ({first} or {second}).',
  statusEmpty: '{name} is empty: it is not a song catalogue.',
  statusTooShort: {
    one: '{name} holds only {count} byte: too few for a song catalogue.',
    other: '{name} holds only {count} bytes: too few for a song catalogue.',
  },
  statusFolder: '{name} is a folder. Choose the catalogue file itself.',
  statusNoMemory: 'There is not enough memory to open {name}.',
  statusReadFailed: '{name} could not be read.',
  toolOutput: 'What the command-line tool prints',

  // The letters, each with its count and the script its titles are written in.
  lettersLegend: 'Song language',
  letterCount: '({count})',
  scriptJapanese: 'Japanese',
  scriptTraditionalChinese: 'Chinese (Traditional)',
  scriptSimplifiedChinese: 'Chinese (Simplified)',
  scriptChinese: 'Chinese',
  scriptKorean: 'Korean',
  scriptVietnamese: 'Vietnamese',
  scriptLatin: 'Latin script',
  letterFallback: 'Language {wanted} has no songs in this catalogue; showing {shown}, which has the most.',

  // How the titles are read.
  encodingLabel: 'Title encoding',
  encodingAuto: 'auto',
  encodingUsed: 'Titles read as {encoding}.',
  // Titles that the letter's encoding cannot read, each read in the one that reads it best.
  encodingOtherwise: {one: '{count} title read as {encoding}.', other: '{count} titles read as {encoding}.'},
  encodingAlso: 'They might be in {encoding}.',
  readAs: 'Read as {encoding}',
  encodingForLetter: 'For language {letter} only, until you open another file.',

  // Search, and what shows where the rows would be.
  searchLabel: 'Search',
  searchMatches: '{count} of {total} songs match',
  searchMatchesSoFar: {one: 'Searching… {count} song matches so far', other: 'Searching… {count} songs match so far'},
  searching: 'Searching…',
  noMatches: 'No songs match “{query}”.',
  clearSearch: 'Clear search',
  // What a sort says to a screen reader.
  sortedNumberAscending: 'Sorted by number, ascending.',
  sortedNumberDescending: 'Sorted by number, descending.',
  sortedTitleAscending: 'Sorted by title, ascending.',
  sortedTitleDescending: 'Sorted by title, descending.',
  sortedFileOrder: 'Back in file order.',
  emptyLetter: 'Language {letter} has no songs in this catalogue.',

  // The listing.
  listingHeading: 'Songs',
  rowHint: 'Click, tap or press Enter on a song to see its whole title.',
  numberHeading: 'Number',
  titleHeading: 'Title',
  // A row of such a title: the encoding's name shows before the title, the words around it are
  // for a screen reader.
  titleReadAs: 'Read as {encoding}:',

  // Saving and printing what is shown.
  downloadListing: 'Download listing',
  downloadListingSongs: {one: 'Download listing ({count} song)', other: 'Download listing (all {count} songs)'},
  downloadCsv: 'Download CSV',
  downloadCsvSongs: {one: 'Download CSV ({count} song)', other: 'Download CSV ({count} songs)'},
  downloadSpreadsheet: 'Download spreadsheet',
  downloadSpreadsheetSongs: {one: 'Download spreadsheet ({count} song)', other: 'Download spreadsheet ({count} songs)'},
  printSongbook: 'Print songbook',
  printSongbookSongs: {one: 'Print songbook ({count} song)', other: 'Print songbook ({count} songs)'},
  songbookOrder: 'Songbook order',
  orderByTitle: 'by title',
  orderByNumber: 'by number',
  orderAsShown: 'as shown',
  // Whose songs the songbook holds, and how far it is made before it prints.
  songbookScope: 'Languages in the songbook',
  scopeLetter: 'this language',
  scopeCatalogue: 'all languages',
  songbookPreparing: 'Preparing the songbook… {percent}',
  // The header row of the CSV file and the spreadsheet.
  csvNumber: 'number',
  csvTitle: 'title',
  // The top and the foot of every printed page.
  songbookHeading: {one: '{catalogue} · Language {letter} · {count} song', other: '{catalogue} · Language {letter} · {count} songs'},
  songbookPage: 'page {page} of {pages}',
  // The book of every language: the top of its pages, its contents and each chapter's heading.
  bookHeading: {one: '{catalogue} · All languages · {count} song', other: '{catalogue} · All languages · {count} songs'},
  bookContents: 'Contents',
  bookChapter: 'Language {letter} · {script}',
  bookChapterPlain: 'Language {letter}',
};
