// Which songs of a listing are shown, and in what order: those that Search matches, in the
// order of the column sorted (the file's order until one is).
import {matchingSongs, searchKey, searchTexts} from '../text/title_search.js';
import {songOrder} from '../text/table_sort.js';

export class ShownSongs {
  constructor() {
    this.songs = null; // {numbers, titles}, in file order
    this.sort = {key: 'number', direction: 'none'};
    this.sorted = null; // every song in the sort's order; null: file order
    this.query = '';
    this.texts = null; // what Search compares with, made when first needed
    this.matches = null; // the songs that `matchedKey` matches, in the sort's order; null: every song
    this.matchedKey = '';
  }

  // A new listing: the same query and sort, applied to its songs.
  setSongs(songs) {
    this.songs = songs;
    this.texts = null;
    this.sorted = songOrder(songs, this.sort.key, this.sort.direction);
    this.matches = null;
    this.search(this.query);
  }

  // Whether showing the songs takes every title: to sort them, or to search them.
  needsEveryTitle() {
    return this.sort.direction !== 'none' || searchKey(this.query) !== '';
  }

  // Makes what Search compares with ahead of the first keystroke.
  prepareSearch() {
    if (this.songs && !this.texts) this.texts = searchTexts(this.songs.numbers, this.songs.titles);
    return this.texts;
  }

  // Keeps the sort, and once there are songs, sorts them.
  sortBy(key, direction) {
    this.sort = {key, direction};
    if (!this.songs) return;
    this.sorted = songOrder(this.songs, key, direction);
    this.matches = null;
    this.search(this.query);
  }

  // Keeps `query`, and once there are songs, finds those it matches.
  search(query) {
    this.query = query;
    if (!this.songs) return;
    const key = searchKey(query);
    if (key === '') {
      this.matches = null;
    } else {
      // A query that holds the last one matches among the last one's matches only.
      const narrower = this.matches !== null && key.includes(this.matchedKey);
      const within = narrower ? this.matches : this.sorted ?? undefined;
      this.matches = matchingSongs(this.prepareSearch(), query, within);
    }
    this.matchedKey = key;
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
