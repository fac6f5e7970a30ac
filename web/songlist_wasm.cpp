// The page's way into the tool's core, compiled to WebAssembly: a catalogue opened once (its
// bytes copied into the module's memory once), its songs of every letter counted, and listed
// for any letter by the tool's own run sequence (list_catalogue_from), exactly as
// `songlist <name> <letter>` lists a file of these bytes. Each call leaves its results in one
// record of 32-bit numbers, which the page reads through one view: no call per song.
//
// The module never stops for want of memory: whatever a listing needs is taken from the heap,
// and a listing that cannot have it gives no record, so that the page reports it and the
// catalogue stays open.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "demo_catalogue.hpp"
#include "heap_storage.hpp"
#include "language_table.hpp"
#include "listing.hpp"
#include "memory_streams.hpp"
#include "output.hpp"
#include "run.hpp"

namespace {

using songlist::CatalogueStream;
using songlist::language_table;
using songlist::OutputBuffer;
using songlist::SongCounts;
using songlist::wasm::HeapArray;
using songlist::wasm::HeapSink;

// The page reads every record below as 32-bit numbers: pointers are 32-bit in the module.
static_assert(sizeof(void*) == 4 && sizeof(std::size_t) == 4);

// The songs of a listing as the page's table takes them: one array a field, in file order.
class TableSongs final : public songlist::SongSink {
 public:
  bool take(const songlist::Song& song, std::uint64_t title_offset) override {
    // Offsets fit: the page passes no more than catalogue_size_limit bytes.
    const std::uint32_t offset = static_cast<std::uint32_t>(title_offset);
    const auto size = static_cast<std::uint32_t>(song.title.size());
    if (!numbers.append({&song.number, 1}) || !title_offsets.append({&offset, 1}) ||
        !title_sizes.append({&size, 1})) {
      out_of_memory_ = true;
    }
    return !out_of_memory_;
  }
  void clear() {
    numbers.clear();
    title_offsets.clear();
    title_sizes.clear();
    out_of_memory_ = false;
  }
  [[nodiscard]] bool out_of_memory() const { return out_of_memory_; }

  HeapArray<std::uint32_t> numbers;
  HeapArray<std::uint32_t> title_offsets;  // where each title starts in the catalogue
  HeapArray<std::uint32_t> title_sizes;

 private:
  bool out_of_memory_ = false;
};

// What a listing leaves for the page, read as 32-bit numbers in this order: the exit status,
// then where the head, the lines and the tail are and their sizes, then the songs.
struct ListingRecord {
  std::uint32_t status;
  const char* head;  // the summary line, or the message when nothing is listed
  std::uint32_t head_size;
  const char* lines;
  std::uint32_t lines_size;
  const char* tail;  // the damage or read message after the lines, if any
  std::uint32_t tail_size;
  std::uint32_t song_count;
  const std::uint32_t* numbers;
  const std::uint32_t* title_offsets;
  const std::uint32_t* title_sizes;
};
static_assert(sizeof(ListingRecord) == 11 * 4);

// The songs of every letter, read as 32-bit numbers: whether the catalogue is identified (a
// listing writes its summary line), then the counts in table order.
struct CountRecord {
  std::uint32_t counted;
  SongCounts counts;
};
static_assert(sizeof(CountRecord) == (1 + language_table.size()) * 4);

// The output buffers a listing writes through, and the stream's buffer: too large for the
// stack, and a listing runs to its end before the next begins.
struct Writers {
  Writers(HeapSink& head_sink, HeapSink& lines_sink, HeapSink& tail_sink)
      : head(head_sink), lines(lines_sink), tail(tail_sink) {}
  OutputBuffer head;
  OutputBuffer lines;
  OutputBuffer tail;
};
std::optional<Writers> writers;
CatalogueStream::Buffer stream_buffer;

// A catalogue the page opened: its bytes, its counts once asked for, and its last listing.
class Session {
 public:
  // Takes the bytes, which the page allocated with malloc; they are freed with the session.
  Session(unsigned char* bytes, std::size_t size) : bytes_(bytes, size) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    clear_listing();
    std::free(bytes_.data());
  }

  const CountRecord& count() {
    if (!counted_) {
      songlist::MemorySource source(bytes_);
      CatalogueStream stream(source, stream_buffer);
      const std::optional<SongCounts> counts = songlist::count_songs(stream);
      counts_ = {counts ? 1U : 0U, counts.value_or(SongCounts{})};
      counted_ = true;
    }
    return counts_;
  }

  // The listing of `songlist <name> <letter>`, or none when the heap cannot hold it.
  const ListingRecord* list(std::string_view name, char letter) {
    clear_listing();
    Writers& out = writers.emplace(head_, lines_, tail_);
    songlist::MemorySource source(bytes_);
    const int status = songlist::list_catalogue_from(
        source, name, letter, {out.head, out.lines, out.tail}, stream_buffer, songs_);
    writers.reset();
    if (head_.out_of_memory() || lines_.out_of_memory() || tail_.out_of_memory() ||
        songs_.out_of_memory()) {
      clear_listing();
      return nullptr;
    }
    listing_ = {static_cast<std::uint32_t>(status),
                head_.bytes().data(),
                head_.bytes().size(),
                lines_.bytes().data(),
                lines_.bytes().size(),
                tail_.bytes().data(),
                tail_.bytes().size(),
                songs_.numbers.size(),
                songs_.numbers.data(),
                songs_.title_offsets.data(),
                songs_.title_sizes.data()};
    return &listing_;
  }

 private:
  void clear_listing() {
    head_.clear();
    lines_.clear();
    tail_.clear();
    songs_.clear();
    listing_ = {};
  }

  std::span<unsigned char> bytes_;
  bool counted_ = false;
  CountRecord counts_{};
  HeapSink head_;
  HeapSink lines_;
  HeapSink tail_;
  TableSongs songs_;
  ListingRecord listing_{};
};

// What the page needs before any catalogue, read as 32-bit numbers in this order.
struct Facts {
  const char* letters;  // the language table's letters, in table order
  std::uint32_t letter_count;
  const char* demo_name;  // the demo file's name, which the page gives the demo in messages
  std::uint32_t demo_name_size;
  std::uint32_t size_limit;  // bytes of a file past this never change what the tool writes
};
static_assert(sizeof(Facts) == 5 * 4);

constexpr std::array<char, language_table.size()> letters = [] {
  std::array<char, language_table.size()> all{};
  for (std::size_t row = 0; row < language_table.size(); ++row) {
    all[row] = language_table[row].letter;
  }
  return all;
}();

// The demo catalogue's bytes, read as a pointer and a size.
struct DemoRecord {
  const char* bytes;
  std::uint32_t size;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const Facts* songlist_facts() {
  static const Facts facts{letters.data(), static_cast<std::uint32_t>(letters.size()),
                           songlist::demo::demo_file_name.data(),
                           static_cast<std::uint32_t>(songlist::demo::demo_file_name.size()),
                           static_cast<std::uint32_t>(songlist::catalogue_size_limit)};
  return &facts;
}

// Makes the demo catalogue on the first call: the same bytes as the build's demo file.
EMSCRIPTEN_KEEPALIVE const DemoRecord* songlist_demo() {
  static const std::string demo = songlist::demo::make_demo_catalogue();
  static const DemoRecord record{demo.data(), static_cast<std::uint32_t>(demo.size())};
  return &record;
}

// Opens the `size` catalogue bytes at `bytes`, which the page allocated with malloc and filled:
// the session takes them. None, with the bytes not taken, when the heap has no room for it.
EMSCRIPTEN_KEEPALIVE Session* songlist_open(unsigned char* bytes, std::size_t size) {
  void* memory = std::malloc(sizeof(Session));
  if (memory == nullptr) {
    return nullptr;
  }
  return new (memory) Session(bytes, size);
}

// The songs of every letter, as a listing of each lists them; counted on the first call.
EMSCRIPTEN_KEEPALIVE const CountRecord* songlist_count(Session* session) {
  return &session->count();
}

// Lists the session's catalogue as `songlist <name> <letter>` lists a file of its bytes, the
// name being `name_size` UTF-8 bytes and the letter the first byte of the language argument.
// The record holds until the next listing or the close; none when the heap cannot hold it.
EMSCRIPTEN_KEEPALIVE const ListingRecord* songlist_list(Session* session, const char* name,
                                                        std::size_t name_size, char letter) {
  return session->list(std::string_view(name, name_size), letter);
}

// Frees the session, its catalogue's bytes and its listing.
EMSCRIPTEN_KEEPALIVE void songlist_close(Session* session) {
  session->~Session();
  std::free(session);
}

}  // extern "C"
