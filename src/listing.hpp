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

// Identifies the catalogue and counts the songs that a listing of each letter lists: those
// before the damage in a damaged catalogue, those before a failed read. None when the
// catalogue is not identified, as when a listing writes no summary line.
std::optional<SongCounts> count_songs(CatalogueStream& stream);

}  // namespace songlist
