// Which message of the page's words tells a catalogue's status (model/catalogue_status.js), and
// with what values: a lookup from the facts of how the listing ended to a sentence. The view
// words it in the page's language; the tool's own lines stay beside it, as the tool writes them.

// The message for `status`, with the core's `facts` (the editions, the size of the song count,
// the errors the page meets itself): {key, values}, or null for an end the page does not expect,
// which the tool's lines say alone.
export function statusMessage(status, facts) {
  const {end, name, size, letter} = status;
  switch (end) {
    case 'listed': {
      const edition = facts.editions[status.editionRow];
      const values = {edition: status.editionRow + 1, total: edition.songCount, letter, count: status.letterCount};
      return {key: status.letterCount > 0 ? 'statusListed' : 'statusLetterEmpty', values};
    }
    case 'damaged': {
      const values = {offset: status.damageOffset, letter, count: status.letterCount};
      return {key: status.letterCount > 0 ? 'statusDamaged' : 'statusDamagedNone', values};
    }
    case 'unknown_file':
      // The tool says "unknow file" both for a file too short to hold a song count and for a
      // song count it does not know.
      if (size === 0) return {key: 'statusEmpty', values: {name}};
      if (size !== null && size < facts.songCountSize) return {key: 'statusTooShort', values: {name, count: size}};
      return {key: 'statusNotCatalogue', values: {name, first: facts.editions[0].songCount,
        second: facts.editions[1].songCount}};
    case 'cannot_read':
      if (status.error === facts.errors.isADirectory) return {key: 'statusFolder', values: {name}};
      if (status.error === facts.errors.outOfMemory) return {key: 'statusNoMemory', values: {name}};
      return {key: 'statusReadFailed', values: {name}};
    default:
      return null;
  }
}

// The ends of a listing that statusMessage words: every other end is said by the tool's lines.
export const wordedEnds = ['listed', 'damaged', 'unknown_file', 'cannot_read'];
