// ShownSongs: the songs a search matches, in the order of the sort, as either changes, as
// another listing comes, and as more of a listing is made searchable.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ShownSongs} from '../src/model/shown_songs.js';

const listing = (titles) => ({numbers: titles.map((_, at) => 100 + at), titles});
// A listing of `titles` given to `shown`, every song made searchable.
function showAll(shown, titles) {
  shown.setSongs(listing(titles));
  shown.makeSearchable(titles.length);
  shown.search(shown.query);
}

test('a query is looked for among all the songs when it is not the last one made longer', () => {
  const shown = new ShownSongs();
  showAll(shown, ['a', 'ab', 'b', 'abc']);
  // The songs shown in the order shown; none (null) is every song in file order.
  const steps = [['ab', [1, 3]], ['abc', [3]], ['a', [0, 1, 3]], ['b', [1, 2, 3]], ['', [0, 1, 2, 3]]];
  for (const [query, order] of steps) {
    shown.search(query);
    assert.deepEqual(shown.order() ?? [0, 1, 2, 3], order, query);
  }
});

test('a sort reorders the songs matched, and a search after a sort keeps its order', () => {
  const shown = new ShownSongs();
  showAll(shown, ['apple', 'cherry', 'apricot', 'banana']);
  shown.search('ap');
  assert.deepEqual(shown.order(), [0, 2]);
  shown.sortBy('title', 'descending');
  assert.deepEqual(shown.order(), [2, 0]);
  shown.search('');
  shown.sortBy('title', 'ascending');
  shown.search('a');
  assert.deepEqual(shown.order(), [0, 2, 3]);
  assert.equal(shown.count, 3);
  assert.equal(shown.total, 4);
});

test('another listing is searched in its own titles, with the same query and sort', () => {
  const shown = new ShownSongs();
  shown.sortBy('number', 'descending');
  shown.search('kiwi');
  showAll(shown, ['apple', 'kiwi']);
  assert.deepEqual(shown.order(), [1]);
  showAll(shown, ['kiwi', 'apple', 'kiwi 2']);
  assert.deepEqual(shown.order(), [2, 0]);
});

test('until every song is searchable, a search matches among those that are, and says so', () => {
  const shown = new ShownSongs();
  shown.setSongs(listing(['ab', 'b', 'abc', 'xab']));
  shown.search('ab');
  assert.deepEqual([shown.order(), shown.searchWhole, shown.searching], [[], false, true]);
  shown.makeSearchable(2);
  shown.search('ab');
  assert.deepEqual([shown.order(), shown.searchWhole], [[0], false]);
  // A longer query after matches found among some songs looks among them all once they are
  // searchable, not among those matches alone.
  shown.makeSearchable(4);
  shown.search('abc');
  assert.deepEqual([shown.order(), shown.searchWhole], [[2], true]);
  shown.search('ab');
  shown.search('xab');
  assert.deepEqual(shown.order(), [3]);
  // Made searchable no further than it was, nothing is made again.
  assert.equal(shown.makeSearchable(3), false);
});
