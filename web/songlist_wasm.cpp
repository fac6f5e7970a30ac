// The page's way into the tool's core, compiled to WebAssembly: a catalogue opened once (its
// bytes copied into the module's memory once), its songs of every letter counted, and listed
// for any letter by the tool's own run sequence (list_catalogue_from), exactly as
// `songlist <name> <letter>` lists a file of these bytes. Each call leaves its results in one
// record of 32-bit numbers, which the page reads through one view: no call per song. The record
// says how the run ended as numbers (the end, the edition's row, where the damage is, the
// system's error), and songlist_facts gives the tables the page needs, so that the page words
// its status from facts and never reads the tool's lines back.
//
// The module never stops for want of memory: whatever a listing needs is taken from the heap,
// and a listing that cannot have it gives no record, so that the page reports it and the
// catalogue stays open.
#include <emscripten/emscripten.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
#include "messages.hpp"
#include "output.hpp"
#include "run.hpp"

namespace {

using songlist::CatalogueStream;
using songlist::language_table;
using songlist::OutputBuffer;
using songlist::SongCounts;
using songlist::TitleSample;
using songlist::TitleSamples;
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

// What a listing leaves for the page, read as 32-bit numbers in this order: the exit status
// and how the run ended (RunEnd, the edition's row or -1, where the damage is, the errno
// value), then where the head, the lines and the tail are and their sizes, then the songs.
struct ListingRecord {
  std::uint32_t status;
  std::uint32_t end;
  std::int32_t edition_row;
  std::uint32_t damage_offset;  // fits: the page passes no more than catalogue_size_limit bytes
  std::int32_t error;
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
static_assert(sizeof(ListingRecord) == 15 * 4);

ListingRecord listing_record(const songlist::RunOutcome& outcome, const HeapSink& head,
                             const HeapSink& lines, const HeapSink& tail, const TableSongs& songs) {
  return {static_cast<std::uint32_t>(outcome.status),
          static_cast<std::uint32_t>(outcome.end),
          outcome.edition_row,
          static_cast<std::uint32_t>(outcome.damage_offset),
          outcome.error,
          head.bytes().data(),
          head.bytes().size(),
          lines.bytes().data(),
          lines.bytes().size(),
          tail.bytes().data(),
          tail.bytes().size(),
          songs.numbers.size(),
          songs.numbers.data(),
          songs.title_offsets.data(),
          songs.title_sizes.data()};
}

// The songs of every letter, read as 32-bit numbers: whether the catalogue is identified (a
// listing writes its summary line), the counts in table order, then each letter's sample of
// titles in table order (TitleSample's fields in their order: kept, every, seen, the offsets,
// the sizes), which the page tells the letters' scripts from before it lists one.
struct CountRecord {
  std::uint32_t counted;
  SongCounts counts;
  TitleSamples samples;
};
static_assert(sizeof(TitleSample) == (3 + 2 * TitleSample::capacity) * 4);
static_assert(sizeof(CountRecord) ==
              (1 + language_table.size() * (1 + sizeof(TitleSample) / 4)) * 4);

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
      counts_ = {};
      const std::optional<SongCounts> counts = songlist::count_songs(stream, &counts_.samples);
      counts_.counted = counts ? 1U : 0U;
      counts_.counts = counts.value_or(SongCounts{});
      counted_ = true;
    }
    return counts_;
  }

  // The listing of `songlist <name> <letter>`, or none when the heap cannot hold it.
  const ListingRecord* list(std::string_view name, char letter) {
    clear_listing();
    Writers& out = writers.emplace(head_, lines_, tail_);
    songlist::MemorySource source(bytes_);
    const songlist::RunOutcome outcome = songlist::list_catalogue_from(
        source, name, letter, {out.head, out.lines, out.tail}, stream_buffer, songs_);
    writers.reset();
    if (head_.out_of_memory() || lines_.out_of_memory() || tail_.out_of_memory() ||
        songs_.out_of_memory()) {
      clear_listing();
      return nullptr;
    }
    listing_ = listing_record(outcome, head_, lines_, tail_, songs_);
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

// The reasons the page gives for a file it cannot read itself, in the words of the tool's C
// library on Linux (the module's own says "Out of memory"), so that the page's line for them is
// the line the tool writes.
std::string_view page_reason(int error) {
  switch (error) {
    case EISDIR:
      return "Is a directory";
    case ENOMEM:
      return "Cannot allocate memory";
    default:
      return std::strerror(error);
  }
}

template <typename Item, std::size_t size>
constexpr std::array<Item, size> each_language(Item (*field)(const songlist::LanguageEntry&)) {
  std::array<Item, size> all{};
  for (std::size_t row = 0; row < size; ++row) {
    all[row] = field(language_table[row]);
  }
  return all;
}
constexpr auto letters = each_language<char, language_table.size()>(
    [](const songlist::LanguageEntry& entry) { return entry.letter; });
constexpr auto record_codes = each_language<std::uint8_t, language_table.size()>(
    [](const songlist::LanguageEntry& entry) { return entry.record_code; });
constexpr auto number_bases = each_language<std::int32_t, language_table.size()>(
    [](const songlist::LanguageEntry& entry) { return entry.number_base; });

// The editions as the page reads them: song count and records offset, 32-bit numbers each.
static_assert(sizeof(songlist::CatalogueEdition) == 2 * 4);

// What the page needs before any catalogue, read as 32-bit numbers in this order: the language
// table a field at a time, the edition table, the size of the song count, the size limit, the
// names of the run's ends one a line, the errors the page reports itself, the demo's name, the
// size of a letter's sample of titles.
struct Facts {
  const char* letters;  // in table order
  std::uint32_t letter_count;
  const std::uint8_t* record_codes;
  const std::int32_t* number_bases;
  const songlist::CatalogueEdition* editions;
  std::uint32_t edition_count;
  std::uint32_t song_count_size;
  std::uint32_t size_limit;  // bytes of a file past this never change what the tool writes
  const char* run_end_names;
  std::uint32_t run_end_names_size;
  std::int32_t is_a_directory;  // a folder chosen as the catalogue
  std::int32_t out_of_memory;   // a catalogue or listing the module has no room for
  const char* demo_name;        // the demo file's name, which the page gives the demo in messages
  std::uint32_t demo_name_size;
  std::uint32_t sample_capacity;  // the most titles a letter's sample in the count's record holds
};
static_assert(sizeof(Facts) == 15 * 4);

// The demo catalogue's bytes, read as a pointer and a size.
struct DemoRecord {
  const char* bytes;
  std::uint32_t size;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const Facts* songlist_facts() {
  static const std::string end_names = [] {
    std::string joined;
    for (const std::string_view name : songlist::run_end_names) {
      joined.append(name).push_back('\n');
    }
    return joined;
  }();
  static const Facts facts{letters.data(),
                           static_cast<std::uint32_t>(letters.size()),
                           record_codes.data(),
                           number_bases.data(),
                           songlist::edition_table.data(),
                           static_cast<std::uint32_t>(songlist::edition_table.size()),
                           static_cast<std::uint32_t>(songlist::song_count_size),
                           static_cast<std::uint32_t>(songlist::catalogue_size_limit),
                           end_names.data(),
                           static_cast<std::uint32_t>(end_names.size()),
                           EISDIR,
                           ENOMEM,
                           songlist::demo::demo_file_name.data(),
                           static_cast<std::uint32_t>(songlist::demo::demo_file_name.size()),
                           TitleSample::capacity};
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

// The songs of every letter, as a listing of each lists them, and a sample of each letter's
// titles; counted on the first call.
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

// What the tool writes for the file `name` (`name_size` UTF-8 bytes) that cannot be read: for
// the errno value `error`, or when it is 0, for the `reason_size` bytes of `reason` (a browser's
// words). The record holds until the next such call; none when the heap cannot hold the line.
EMSCRIPTEN_KEEPALIVE const ListingRecord* songlist_unreadable(const char* name,
                                                              std::size_t name_size, int error,
                                                              const char* reason,
                                                              std::size_t reason_size) {
  static HeapSink head;
  static const HeapSink nothing;
  static const TableSongs no_songs;
  static ListingRecord record;
  // Static, as the listings' buffers are: too large for the stack.
  static std::optional<OutputBuffer> writer;
  head.clear();
  OutputBuffer& out = writer.emplace(head);
  const std::string_view path(name, name_size);
  const int status =
      error != 0 ? songlist::report_read_failure(out, path, page_reason(error))
                 : songlist::report_read_failure(out, path, std::string_view(reason, reason_size));
  const bool delivered = out.flush();
  writer.reset();
  if (!delivered) {
    head.clear();
    return nullptr;
  }
  record = listing_record({songlist::RunEnd::cannot_read, status, songlist::no_edition, 0, error},
                          head, nothing, nothing, no_songs);
  return &record;
}

// Frees the session, its catalogue's bytes and its listing.
EMSCRIPTEN_KEEPALIVE void songlist_close(Session* session) {
  session->~Session();
  std::free(session);
}

}  // extern "C"
