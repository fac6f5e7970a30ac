// Which songs of a listing are shown, and in what order: those that Search matches, in the
// order of the column sorted (the file's order until one is). What Search compares with is made
// a part at a time, in file order, after the first rows are on screen: until it is whole, a
// search matches among the songs made so far, and says so.
import {joinedKeys, matchingJoined, matchingSongs, searchKey, searchTexts} from '../text/title_search.js';
import {songOrder} from '../text/table_sort.js';

export class ShownSongs {
  constructor() {
    this.songs = null; // {numbers, titles}, in file order
    this.script = null; // the script of their titles, for the sort by title
    this.sort = {key: 'number', direction: 'none'};
    this.sorted = null; // every song in the sort's order; null: file order
    this.query = '';
    // What Search compares with ({numbers, titles}, searchTexts'), made for the songs before
    // `searchable`, in file order.
    this.texts = null;
    this.searchable = 0;
    // The same, joined a part at a time ({titles, numbers}: matchingJoined's), for a search among
    // every song searchable in file order.
    this.joined = null;
    this.matches = null; // the songs that `matchedKey` matches, in the sort's order; null: every song
    this.matchedKey = '';
    this.matchedWhole = true; // whether `matches` were found among every song
  }

  // A new listing: the same query and sort, applied to its songs. `titles` may be decoded later
  // (makeSearchable says how far they are). `script`: the script they are written in
  // (writing_systems.js's codes), whose collation sorts them by title; needed only when they are
  // sorted (needsEveryTitle).
  setSongs(songs, script = null) {
    this.songs = songs;
    this.script = script;
    const count = songs.numbers.length;
    this.texts = {numbers: new Array(count), titles: new Array(count)};
    this.searchable = 0;
    this.joined = {titles: [], numbers: []};
    this.sorted = songOrder(songs, this.sort.key, this.sort.direction, script);
    this.matches = null;
    this.search(this.query);
  }

  // Whether showing the songs in this order takes every title: to sort them.
  needsEveryTitle() {
    return this.sort.direction !== 'none';
  }

  // Whether a search looks among every song.
  get searchWhole() {
    return this.songs === null || this.searchable === this.songs.numbers.length;
  }

  // Makes what Search compares with for the songs from `searchable` up to `to` (file order),
  // whose titles are decoded. Says whether any was made.
  makeSearchable(to) {
    const from = this.searchable;
    if (!this.songs || to <= from) return false;
    const made = searchTexts(this.songs.numbers.slice(from, to), this.songs.titles.slice(from, to));
    for (let song = from; song < to; song += 1) {
      this.texts.numbers[song] = made.numbers[song - from];
      this.texts.titles[song] = made.titles[song - from];
    }
    this.joined.titles.push(joinedKeys(made.titles, from));
    this.joined.numbers.push(joinedKeys(made.numbers, from));
    this.searchable = to;
    return true;
  }

  // Keeps the sort, and once there are songs, sorts them; by title in the collation of
  // `script`, the script of their titles.
  sortBy(key, direction, script = this.script) {
    this.sort = {key, direction};
    this.script = script;
    if (!this.songs) return;
    this.sorted = songOrder(this.songs, key, direction, script);
    this.matches = null;
    this.search(this.query);
  }

  // Keeps `query`, and once there are songs, finds those it matches among those searchable.
  search(query) {
    this.query = query;
    if (!this.songs) return;
    const key = searchKey(query);
    if (key === '') {
      this.matches = null;
    } else {
      // A query that holds the last one matches among the last one's matches only, when those
      // were found among every song.
      const narrower = this.matches !== null && this.matchedWhole && key.includes(this.matchedKey);
      const within = narrower ? this.matches : this.sorted;
      this.matches = within ? matchingSongs(this.texts, query, within, this.searchable) : matchingJoined(this.joined, query);
    }
    this.matchedKey = key;
    this.matchedWhole = this.searchWhole;
  }

  // Whether a search is on: the songs shown are those it matches.
  get searching() {
    return this.matches !== null;
  }

  // The indexes of the songs shown, in the order shown; null: every song, in file order.
  order() {
    return this.matches ?? this.sorted;
  }

  get count() {
    return (this.matches ?? this.sorted ?? this.songs.titles).length;
  }

  get total() {
    return this.songs.titles.length;
  }
}
