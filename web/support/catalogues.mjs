// Catalogue bytes made in memory, for the page's tests and benchmarks: the editions, the
// language codes, records laid out as the tool reads them. The tables are the module's.
import {facts} from './module_facts.mjs';

// The editions: the song count that identifies each, and where its records start.
export const editions = facts.editions.map(({songCount, recordsOffset}) => ({count: songCount, offset: recordsOffset}));
// The letters in table order, and the language byte of each letter's records.
export const {letters} = facts;
export const codes = Object.fromEntries(facts.languages.map(({letter, recordCode}) => [letter, recordCode]));

// Catalogue bytes: `count` big-endian, zeros up to `offset`, then the records, each
// {code, index, title: bytes or string (UTF-8)} and optionally `length` to damage it.
export function makeCatalogue({count, offset}, records) {
  const parts = [];
  const header = new Uint8Array(offset);
  new DataView(header.buffer).setUint32(0, count);
  parts.push(header);
  for (const record of records) {
    const title = typeof record.title === 'string' ? new TextEncoder().encode(record.title) : record.title;
    parts.push(Uint8Array.of(record.length ?? title.length + 4, record.code, record.index >> 8,
      record.index & 0xff), title);
  }
  const bytes = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// A first-edition catalogue that starts with `records` and goes on with `filler(index)` to the
// edition's count, each record indexed by its place: by default K, titled 'x'.
export function filledCatalogue(records, filler = (index) => ({code: codes.K, index, title: 'x'})) {
  const all = [...records];
  for (let index = records.length; index < editions[0].count; index += 1) all.push(filler(index));
  return makeCatalogue(editions[0], all);
}

// The offset of the record `step` records after `offset` in `bytes`.
export function recordOffset(bytes, offset, step) {
  let at = offset;
  for (let record = 0; record < step; record += 1) at += bytes[at];
  return at;
}

// The largest catalogue: the second edition, 30926 records of 255 bytes, all E (as bench/).
export function largestCatalogue() {
  const records = [];
  for (let index = 0; index < editions[1].count; index += 1) {
    records.push({code: codes.E, index, title: String.fromCharCode(97 + (index % 26)).repeat(251)});
  }
  return makeCatalogue(editions[1], records);
}
