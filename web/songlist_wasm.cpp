// The page's way into the tool's core, compiled to WebAssembly. One call lists a catalogue held
// in memory exactly as `songlist <name> <letter>` lists the file: the same run sequence and
// messages (`list_catalogue`), the same walk (`walk_records`), the same listing lines. The walk
// also keeps, for the page's table, each listed song's number and where its title lies in the
// catalogue, and counts the songs of every language, all in the one pass.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "demo_catalogue.hpp"
#include "language_table.hpp"
#include "listing.hpp"
#include "memory_streams.hpp"
#include "output.hpp"
#include "run.hpp"

namespace {

using songlist::CatalogueStream;
using songlist::language_table;
using songlist::LanguageEntry;
using songlist::OutputBuffer;
using songlist::SongRecord;
using songlist::WalkResult;

// What the last listing produced, read by the page through the accessors below.
struct Listing {
  int status = 0;
  songlist::support::StringSink sink;  // every byte the tool would write
  // Where the listing lines start and end in the output: the rest is the summary line and the
  // message. -1 when the walk never ran (an unknown file, an unknown letter).
  std::int32_t lines_start = -1;
  std::int32_t lines_end = -1;
  std::array<std::uint32_t, language_table.size()> counts{};  // songs of each row, table order
  // Whether the summary line was written: the counts then hold, all zero when the
  // catalogue is damaged right where its records start.
  bool counted = false;
  // For each listed song: its number, the offset of its title in the catalogue, its size.
  std::vector<std::uint32_t> songs;
};

std::unique_ptr<Listing> last = std::make_unique<Listing>();
std::string demo;

// The tool's walk, which also keeps every listed song and counts every language.
class PageWalk final : public songlist::RecordAreaWalk {
 public:
  explicit PageWalk(Listing& listing) : listing_(listing) {}

  void summary_written() override { listing_.counted = true; }

  WalkResult walk(CatalogueStream& stream, std::int32_t song_count, const LanguageEntry& language,
                  OutputBuffer& out) override {
    out.flush();
    listing_.lines_start = static_cast<std::int32_t>(listing_.sink.text.size());
    listing_.songs.reserve(static_cast<std::size_t>(song_count) * 3);
    const WalkResult result = songlist::walk_records(
        stream, song_count,
        [this, &language, &out](const SongRecord& record, std::uint64_t offset) {
          for (std::size_t row = 0; row < language_table.size(); ++row) {
            if (songlist::listed_under(record, language_table[row])) {
              ++listing_.counts[row];
            }
          }
          if (!songlist::listed_under(record, language)) {
            return true;
          }
          const songlist::Song song = songlist::song_of(record, language, offset);
          songlist::write_listing_line(out, song);
          listing_.songs.push_back(song.number);
          listing_.songs.push_back(static_cast<std::uint32_t>(offset + SongRecord::header_size));
          listing_.songs.push_back(static_cast<std::uint32_t>(song.title.size()));
          return !out.failed();
        });
    out.flush();
    listing_.lines_end = static_cast<std::int32_t>(listing_.sink.text.size());
    return result;
  }

 private:
  Listing& listing_;
};

}  // namespace

extern "C" {

// Lists `size` catalogue bytes as `songlist <name> <letter>` lists a file of them, the letter
// being the first byte of the language argument. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int songlist_list(const unsigned char* catalogue, std::size_t size,
                                       const char* name, std::size_t name_size, char letter) {
  last = std::make_unique<Listing>();
  // The reader's and the output's fixed buffers are too large for the stack.
  const auto out = std::make_unique<OutputBuffer>(last->sink);
  const std::optional<LanguageEntry> language = songlist::find_language(letter);
  if (!language) {
    // As the tool does before it opens the file.
    songlist::write_unknown_language(*out, letter);
    last->status = songlist::failure_status;
  } else {
    const std::string_view bytes(reinterpret_cast<const char*>(catalogue), size);
    songlist::support::MemorySource source(bytes, CatalogueStream::buffer_size);
    const auto stream = std::make_unique<CatalogueStream>(source);
    PageWalk walk(*last);
    last->status =
        songlist::list_catalogue(std::string_view(name, name_size), *language, *stream, *out, walk);
  }
  if (!out->flush()) {
    last->status = songlist::failure_status;
  }
  return last->status;
}

EMSCRIPTEN_KEEPALIVE const char* songlist_output() {
  return last->sink.text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_output_size() {
  return last->sink.text.size();
}
EMSCRIPTEN_KEEPALIVE std::int32_t songlist_lines_start() {
  return last->lines_start;
}
EMSCRIPTEN_KEEPALIVE std::int32_t songlist_lines_end() {
  return last->lines_end;
}
EMSCRIPTEN_KEEPALIVE bool songlist_counted() {
  return last->counted;
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_counts() {
  return last->counts.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* songlist_songs() {
  return last->songs.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songlist_song_count() {
  return last->songs.size() / 3;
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
