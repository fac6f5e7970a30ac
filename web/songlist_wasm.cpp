// The page's way into the tool's core, compiled to WebAssembly. One call lists a catalogue held
// in memory exactly as `songlist <name> <letter>` lists the file, made of the tool's own pieces:
// the same identification, summary line, walk, listing lines and messages. The messages before
// the listing, the listing lines and the message after them are kept apart, so the page shows
// the messages without cutting them out of the listing. The walk also keeps, for the page's
// table, each listed song's number and where its title lies in the catalogue, and counts the
// songs of every language, all in the one pass. Another call only counts, for the page to pick
// the letter to list before it lists.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "demo_catalogue.hpp"
#include "language_table.hpp"
#include "listing.hpp"
#include "memory_streams.hpp"
#include "messages.hpp"
#include "output.hpp"
#include "walk.hpp"

namespace {

using songlist::CatalogueEdition;
using songlist::CatalogueStream;
using songlist::language_table;
using songlist::LanguageEntry;
using songlist::MemorySink;
using songlist::OutputBuffer;
using songlist::SongRecord;

// The songs of a listing as the page's table takes them: one array a field, in file order, so
// that the page reads each field by its name.
struct ListedSongs {
  std::vector<std::uint32_t> numbers;
  std::vector<std::uint32_t> title_offsets;  // where each title starts in the catalogue
  std::vector<std::uint32_t> title_sizes;

  void reserve(std::size_t count) {
    numbers.reserve(count);
    title_offsets.reserve(count);
    title_sizes.reserve(count);
  }
  void add(const songlist::Song& song) {
    numbers.push_back(song.number);
    title_offsets.push_back(
        static_cast<std::uint32_t>(song.record_offset + SongRecord::header_size));
    title_sizes.push_back(static_cast<std::uint32_t>(song.title.size()));
  }
};

// What the last listing produced, read by the page through the accessors below.
struct Listing {
  int status = 0;
  MemorySink head;   // before the listing lines: the summary line, or the message
  MemorySink lines;  // the listing lines
  MemorySink tail;   // after them: the message of a damaged or unreadable catalogue, if any
  std::array<std::uint32_t, language_table.size()> counts{};  // songs of each row, table order
  // Whether the summary line was written: the counts then hold, all zero when the catalogue is
  // damaged right where its records start.
  bool counted = false;
  ListedSongs songs;
};

// The output buffers and the reader, whose fixed buffers are too large for the stack.
struct Writers {
  explicit Writers(Listing& listing)
      : head(listing.head), lines(listing.lines), tail(listing.tail) {}
  OutputBuffer head;
  OutputBuffer lines;
  OutputBuffer tail;
};

std::unique_ptr<Listing> last = std::make_unique<Listing>();
std::string demo;

// Adds `record` to the count of every row of the language table it is listed under.
void count_record(Listing& listing, const SongRecord& record) {
  for (std::size_t row = 0; row < language_table.size(); ++row) {
    if (songlist::listed_under(record, language_table[row])) {
      ++listing.counts[row];
    }
  }
}

// The counts of every language's songs, as a listing of any letter counts them, with nothing
// written and no song kept.
void count(Listing& listing, std::span<const unsigned char> catalogue) {
  songlist::MemorySource source(catalogue);
  const auto stream_buffer = std::make_unique<CatalogueStream::Buffer>();
  const auto stream = std::make_unique<CatalogueStream>(source, *stream_buffer);
  const std::optional<CatalogueEdition> edition = songlist::identify_catalogue(*stream);
  if (!edition) {
    return;
  }
  listing.counted = true;
  songlist::walk_records(*stream, *edition, [&](const SongRecord& record, std::uint64_t) {
    count_record(listing, record);
    return true;
  });
}

// The tool's run sequence from the language letter on, on bytes instead of an open file.
int list(Listing& listing, Writers& out, std::span<const unsigned char> catalogue,
         std::string_view name, char letter) {
  const std::optional<LanguageEntry> language = songlist::find_language(letter);
  if (!language) {
    return songlist::report_unknown_language(out.head, letter);
  }
  songlist::MemorySource source(catalogue);
  const auto stream_buffer = std::make_unique<CatalogueStream::Buffer>();
  const auto stream = std::make_unique<CatalogueStream>(source, *stream_buffer);
  const std::optional<CatalogueEdition> edition = songlist::identify_catalogue(*stream);
  if (!edition) {
    return songlist::report_unidentified(out.head, name, stream->error());
  }
  songlist::write_summary_line(out.head, *edition, language->letter);
  listing.counted = true;
  listing.songs.reserve(static_cast<std::size_t>(edition->song_count));
  const songlist::WalkResult walked = songlist::walk_records(
      *stream, *edition, [&](const SongRecord& record, std::uint64_t offset) {
        count_record(listing, record);
        if (!songlist::listed_under(record, *language)) {
          return true;
        }
        const songlist::Song song = songlist::song_of(record, *language, offset);
        songlist::write_listing_line(out.lines, song);
        listing.songs.add(song);
        return !out.lines.failed();
      });
  return songlist::report_walk_end(out.tail, name, walked, stream->error());
}

}  // namespace

extern "C" {

// Lists `size` catalogue bytes as `songlist <name> <letter>` lists a file of them, the letter
// being the first byte of the language argument. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int songlist_list(const unsigned char* catalogue, std::size_t size,
                                       const char* name, std::size_t name_size, char letter) {
  last = std::make_unique<Listing>();
  const auto out = std::make_unique<Writers>(*last);
  const int status =
      list(*last, *out, std::span(catalogue, size), std::string_view(name, name_size), letter);
  // As the tool, a status of failure when any output did not arrive.
  bool delivered = true;
  for (OutputBuffer* buffer : {&out->head, &out->lines, &out->tail}) {
    delivered = buffer->flush() && delivered;
  }
  last->status = delivered ? status : songlist::failure_status;
  return last->status;
}

// Counts the songs of every language in `size` catalogue bytes, as songlist_list does, without
// listing any: only songlist_counted and songlist_counts then hold.
EMSCRIPTEN_KEEPALIVE void songlist_count(const unsigned char* catalogue, std::size_t size) {
  last = std::make_unique<Listing>();
  count(*last, std::span(catalogue, size));
}

EMSCRIPTEN_KEEPALIVE const char* songlist_head() {
  return last->head.text().data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_head_size() {
  return last->head.text().size();
}
EMSCRIPTEN_KEEPALIVE const char* songlist_lines() {
  return last->lines.text().data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_lines_size() {
  return last->lines.text().size();
}
EMSCRIPTEN_KEEPALIVE const char* songlist_tail() {
  return last->tail.text().data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_tail_size() {
  return last->tail.text().size();
}
EMSCRIPTEN_KEEPALIVE bool songlist_counted() {
  return last->counted;
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_counts() {
  return last->counts.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_song_count() {
  return last->songs.numbers.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_song_numbers() {
  return last->songs.numbers.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_title_offsets() {
  return last->songs.title_offsets.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_title_sizes() {
  return last->songs.title_sizes.data();
}

// How many bytes of a file can change what the tool writes: the page passes no more.
EMSCRIPTEN_KEEPALIVE std::size_t songlist_catalogue_size_limit() {
  return static_cast<std::size_t>(songlist::catalogue_size_limit);
}

// The letters of the language table, in table order, as a string.
EMSCRIPTEN_KEEPALIVE const char* songlist_letters() {
  static const std::array<char, language_table.size() + 1> letters = [] {
    std::array<char, language_table.size() + 1> all{};
    for (std::size_t row = 0; row < language_table.size(); ++row) {
      all[row] = language_table[row].letter;
    }
    return all;
  }();
  return letters.data();
}

// Makes the demo catalogue, the same bytes as the build's demo file.
EMSCRIPTEN_KEEPALIVE const char* songlist_demo() {
  if (demo.empty()) {
    demo = songlist::demo::make_demo_catalogue();
  }
  return demo.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_demo_size() {
  songlist_demo();
  return demo.size();
}

// The demo file's name, which the page gives the demo in messages.
EMSCRIPTEN_KEEPALIVE const char* songlist_demo_name() {
  return songlist::demo::demo_file_name.data();
}

}  // extern "C"
