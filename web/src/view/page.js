// The page's view, wired: each part owns its elements and draws one part of the page's model
// (model/page_model.js) in the page's language; this only binds them to the model and tells each
// what changed.
import {loadCore} from '../core/wasm_core.js';
import {PageModel} from '../model/page_model.js';
import {watchCatalogueChoice} from './catalogue_choice.js';
import {CatalogueView} from './catalogue_view.js';
import {EncodingView} from './encoding_view.js';
import {LettersView} from './letters_view.js';
import {PageWords} from './page_words.js';
import {SavesView} from './saves_view.js';
import {SongsView} from './songs_view.js';
import {StatusView} from './status_view.js';

// Runs `step` from the frame after the one that paints what is drawn now.
const afterPaint = (step) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(step)));

// Runs `step` in a task of its own as soon as the tasks before it, input among them, have run:
// a message, which no browser delays as it delays a chain of timeouts.
const tasks = new MessageChannel();
const queued = [];
tasks.port1.onmessage = () => queued.shift()();
const nextTask = (step) => {
  queued.push(step);
  tasks.port2.postMessage(null);
};

// Starts the page over the module that `createModule` makes. `measure(name, step)`, when given,
// runs each step of the model's work that it names, as a benchmark times them.
export async function startPage(createModule, {measure} = {}) {
  const core = await loadCore(createModule);
  const element = (id) => document.getElementById(id);

  const pageWords = new PageWords({control: element('page-language'), list: element('page-languages'),
    name: element('page-language-name')}, () => drawCatalogue());
  const words = () => pageWords.words;
  const model = new PageModel(core, {afterPaint, nextTask, onChange: (change) => draw(change), measure,
    readerScripts: () => words().scripts});

  const catalogue = new CatalogueView({line: element('shown-catalogue'), fileInput: element('catalogue')});
  const status = new StatusView({status: element('status'), toolOutput: element('tool-output'),
    fallback: element('letter-fallback')});
  const letters = new LettersView(element('languages'), model.letters, (letter) => model.pickLetter(letter));
  const encoding = new EncodingView({select: element('encoding'), used: element('encoding-used'),
    other: element('other-reading'), scope: element('encoding-scope')}, (label) => model.chooseEncoding(label));
  const songs = new SongsView({section: element('listing'), search: element('search'), matches: element('matches'),
    announced: element('matches-announced'), emptyState: element('empty-state'), emptyMessage: element('empty-message'),
    clearSearch: element('clear-search'), scroller: element('scroller'), table: element('songs')},
  {onSearch: (query) => model.search(query), onSort: (key, direction) => model.sortBy(key, direction), measure, words});
  const saves = new SavesView({listing: element('download-listing'), csv: element('download-csv'),
    spreadsheet: element('download-xlsx'), print: element('print'), order: element('songbook-order'),
    scope: element('songbook-scope'), progress: element('songbook-progress'), songbook: element('songbook')},
  model, {words, pageTitle: () => pageWords.title, nextTask});

  // The songs a search or a sort shows are drawn at once and laid out in the keystroke's own
  // task, which runs as the key comes: the frame after it only paints them. The more songs a
  // search finds as more become searchable are drawn in the next frame, where the table stands,
  // however many slices found them before it.
  let songsDrawn = 0;
  function drawSongsNow() {
    if (songsDrawn) cancelAnimationFrame(songsDrawn);
    songsDrawn = 0;
    if (!model.listing) return;
    songs.drawSongs(model, words());
    saves.drawCounts(model, words());
    void element('scroller').offsetHeight;
  }
  function drawMoreSongsSoon() {
    if (songsDrawn) return;
    songsDrawn = requestAnimationFrame(() => {
      songsDrawn = 0;
      if (!model.listing) return;
      songs.drawSongs(model, words(), {more: true});
      saves.drawCounts(model, words());
    });
  }

  // Draws what `change` (model/page_model.js) says has changed.
  function draw(change) {
    if (change === 'scripts') {
      letters.draw(model, words());
    } else if (change === 'songs') {
      drawSongsNow();
    } else if (change === 'more songs') {
      drawMoreSongsSoon();
    } else if (change === 'readings') {
      encoding.draw(model, words());
    } else if (change === 'catalogue') {
      document.body.classList.remove('first-screen');
      drawCatalogue();
    } else {
      // Another letter, or another encoding: the catalogue's name stays.
      drawListing();
    }
  }

  // Everything about the catalogue shown, from its name to its listing; the first screen too
  // (the page's language changed before any catalogue).
  function drawCatalogue() {
    if (!model.named) {
      letters.draw(model, words());
      saves.draw(model, words());
      return;
    }
    catalogue.draw(model, words());
    drawListing();
  }

  function drawListing() {
    letters.draw(model, words());
    status.draw(model, words());
    encoding.draw(model, words());
    saves.draw(model, words());
    songs.draw(model, words());
  }

  watchCatalogueChoice({
    fileInput: element('catalogue'),
    demoButton: element('demo'),
    demo: {name: core.facts.demoName, bytes: () => core.demo()},
    limit: core.facts.sizeLimit,
    open: (name, size, readBytes) => model.open(name, size, readBytes),
    openFolder: (name) => model.openFolder(name),
  });

  pageWords.apply();
  letters.draw(model, words());
  saves.draw(model, words());
  document.documentElement.dataset.ready = 'true';
}
