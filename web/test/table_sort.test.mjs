// songOrder: the table's orders, by number and by title, either way; equal songs in file order.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {songOrder} from '../src/text/table_sort.js';

test('by title as a reader expects, with runs of digits as numbers; by number; either way', () => {
  const songs = {numbers: [30, 10, 20, 40], titles: ['Track 10', 'Track 9', 'track 1', 'Ábaco']};
  const cases = [
    ['title', 'ascending', [3, 2, 1, 0]],
    ['title', 'descending', [0, 1, 2, 3]],
    ['number', 'ascending', [1, 2, 0, 3]],
    ['number', 'descending', [3, 0, 2, 1]],
  ];
  for (const [key, direction, order] of cases) assert.deepEqual(songOrder(songs, key, direction), order, `${key} ${direction}`);
});

test('songs that compare equal keep their file order, either way', () => {
  const songs = {numbers: [2, 1, 2, 1], titles: ['b', 'a', 'b', 'a']};
  assert.deepEqual(songOrder(songs, 'title', 'ascending'), [1, 3, 0, 2]);
  assert.deepEqual(songOrder(songs, 'title', 'descending'), [0, 2, 1, 3]);
  assert.deepEqual(songOrder(songs, 'number', 'descending'), [0, 2, 1, 3]);
});
