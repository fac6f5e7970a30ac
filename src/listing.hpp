// The song listing, made with the walk over the record area: one line per record of the chosen
// language, in file order; and the songs of every language, counted as the listing lists them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "output.hpp"
#include "walk.hpp"

namespace songlist {

// One song as a listing shows it: the printed number and the title's raw bytes, viewed in
// place (valid only during the visit).
struct Song {
  std::uint32_t number;
  std::span<const unsigned char> title;
};

// Whether `record` is listed under `language`: its language byte is the row's code.
inline bool listed_under(const SongRecord& record, const LanguageEntry& language) {
  return record.language() == language.record_code;
}

// The song a record is listed as under `language` (which it must be listed under).
inline Song song_of(const SongRecord& record, const LanguageEntry& language) {
  return {static_cast<std::uint32_t>(language.number_base) + record.song_index(), record.title()};
}

// Takes each song a listing writes a line for, with where its title starts in the file: the
// page keeps them for its table, which shows the titles decoded from the catalogue's bytes.
class SongSink {
 public:
  // Returns false to stop the listing before the song's line, as a failed write stops it.
  virtual bool take(const Song& song, std::uint64_t title_offset) = 0;

 protected:
  SongSink() = default;
  SongSink(const SongSink&) = default;
  SongSink& operator=(const SongSink&) = default;
  ~SongSink() = default;
};

// Walks the records of `edition` (walk_records), writing into `lines` the listing line of each
// record listed under `language`, and handing its song to `songs` when there is one; ends with
// `stopped` when output fails or `songs` says stop. Stops at the first record that is not
// whole, so that no line is ever made up from a damaged catalogue.
WalkResult list_songs(CatalogueStream& stream, const CatalogueEdition& edition,
                      const LanguageEntry& language, OutputBuffer& lines,
                      SongSink* songs = nullptr);

// The songs of each row of the language table, in table order.
using SongCounts = std::array<std::uint32_t, language_table.size()>;

// A few of one letter's songs, spread evenly over all of them: where each title starts in the
// file and its size, in file order. The page tells a letter's script from them before it lists
// any letter. Every song is kept until `capacity` are; then every other one kept is let go and
// only every second song is kept from then on, and so on: the songs kept are every `every`-th
// song of the letter from its first, between half of `capacity` and `capacity` of them (all of
// a letter of fewer songs).
struct TitleSample {
  static constexpr std::uint32_t capacity = 64;

  // Takes the next song of the letter, whose title starts at `title_offset` in the file.
  void offer(std::uint32_t title_offset, std::uint32_t title_size) {
    if ((seen & (every - 1)) == 0) {
      if (kept == capacity) {
        for (std::uint32_t at = 0; at < capacity / 2; ++at) {
          const std::uint32_t from = 2 * at;
          title_offsets[at] = title_offsets[from];
          title_sizes[at] = title_sizes[from];
        }
        kept = capacity / 2;
        every *= 2;
      }
      title_offsets[kept] = title_offset;
      title_sizes[kept] = title_size;
      ++kept;
    }
    ++seen;
  }

  std::uint32_t kept = 0;   // the songs kept, at the start of the arrays
  std::uint32_t every = 1;  // a power of two: the kept songs are the letter's 0th, every-th...
  std::uint32_t seen = 0;   // the letter's songs offered
  std::array<std::uint32_t, capacity> title_offsets{};
  std::array<std::uint32_t, capacity> title_sizes{};
};

// The sample of each row of the language table, in table order.
using TitleSamples = std::array<TitleSample, language_table.size()>;

// Identifies the catalogue and counts the songs that a listing of each letter lists: those
// before the damage in a damaged catalogue, those before a failed read. None when the
// catalogue is not identified, as when a listing writes no summary line. With `samples`, also
// keeps a sample of each letter's songs counted (they start empty).
std::optional<SongCounts> count_songs(CatalogueStream& stream, TitleSamples* samples = nullptr);

}  // namespace songlist
