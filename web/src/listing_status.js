// What the status of a catalogue says, as data for the page to word: whether the tool knew the
// catalogue, its edition, the letter's songs, where it is damaged, why it cannot be read; and
// the tool's own text beside it, exactly as it writes it.

const utf8 = new TextDecoder();
// The numbers in the tool's summary line ("30534 songs (E), read from 0x0025e0") and damage
// message ("<name> damaged at 0x0d8f3a"). The letter and the name are whatever bytes were
// given, so the numbers are read from the line's start and end only.
const summary = /^(\d+) songs \(.*, read from 0x([0-9a-f]+)\n$/s;
const damage = / damaged at 0x([0-9a-f]+)\n$/;

// The status of the listing `result` (head, tail and exit status, from the core) of the
// catalogue `name` for `letter`; `counts`: the songs of every letter, null when the tool does
// not know the catalogue. `kind` is 'listed', 'damaged', 'unknown' (not a catalogue the tool
// knows, an empty file too) or, for a message this page does not expect, 'other'.
export function listingStatus(name, letter, {status, head, tail}, counts, letterCount) {
  // Each part is whole lines, so they decode apart as they would joined.
  const text = (utf8.decode(head) + utf8.decode(tail)).replace(/\n$/, '');
  const failed = status !== 0;
  const named = {name, letter, text, failed};
  if (counts === null) return {...named, kind: 'unknown'};
  const summed = summary.exec(utf8.decode(head));
  const edition = summed && {songCount: Number(summed[1]), recordsOffset: parseInt(summed[2], 16)};
  const tailText = utf8.decode(tail);
  if (tailText === '' && !failed) return {...named, kind: 'listed', edition, letterCount};
  const damaged = damage.exec(tailText);
  if (!damaged) return {...named, kind: 'other', edition, letterCount};
  return {...named, kind: 'damaged', edition, letterCount, damagedAt: parseInt(damaged[1], 16),
    songsBeforeDamage: counts.reduce((sum, count) => sum + count, 0)};
}

// The status of a file that cannot be read: by the browser, or for want of the module's memory.
export function readFailure(name, reason) {
  return {name, kind: 'unreadable', reason, failed: true, text: null};
}
