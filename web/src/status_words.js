// The status of a catalogue (listing_status.js) said in sentences: which message of the page's
// words says it, and what fills it. The view words it in the page's language; the tool's own
// lines stay beside it, exactly as the tool writes them.

// The song counts of the two editions the tool knows, in the order they came: the first
// edition holds 30534 songs, the second 30926.
export const editionSongCounts = [30534, 30926];

// The message for `status`, of a catalogue of `size` bytes (null for a folder): {key, values},
// or null for a message that the page does not expect, which the tool's lines say alone.
export function statusMessage(status, size) {
  const {kind, name, letter} = status;
  switch (kind) {
    case 'listed': {
      const values = {edition: editionSongCounts.indexOf(status.edition.songCount) + 1,
        total: status.edition.songCount, letter, count: status.letterCount};
      return {key: status.letterCount > 0 ? 'statusListed' : 'statusLetterEmpty', values};
    }
    case 'damaged': {
      const values = {offset: status.damagedAt, letter, count: status.letterCount};
      return {key: status.letterCount > 0 ? 'statusDamaged' : 'statusDamagedNone', values};
    }
    case 'unknown':
      // The tool says "unknow file" both for a file too short to hold a song count and for
      // a song count it does not know.
      if (size === 0) return {key: 'statusEmpty', values: {name}};
      if (size !== null && size < 4) return {key: 'statusTooShort', values: {name, count: size}};
      return {key: 'statusNotCatalogue', values: {name, first: editionSongCounts[0], second: editionSongCounts[1]}};
    case 'unreadable':
      // The reasons the page gives itself (catalogue_choice.js, core.js); a browser's own
      // reason is its words, shown with the tool's line.
      if (status.reason === 'Is a directory') return {key: 'statusFolder', values: {name}};
      if (status.reason === 'Cannot allocate memory') return {key: 'statusNoMemory', values: {name}};
      return {key: 'statusReadFailed', values: {name}};
    default:
      return null;
  }
}

// The tool's own line for `status`: what it writes besides the listing, or for a file the
// page cannot read, the message the tool gives such a file.
export const toolLines = ({kind, name, reason, text}) => (kind === 'unreadable' ? `${name} cannot be read (${reason})` : text);
