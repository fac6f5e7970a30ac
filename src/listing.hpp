// The song listing, made with the walk over the record area: one line per record of the chosen
// language, in file order.
#pragma once

#include <cstdint>
#include <span>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "output.hpp"
#include "walk.hpp"

namespace songlist {

// One song as a listing shows it: the printed number and the title's raw bytes, viewed in
// place (valid only during the visit), and the file offset of the record.
struct Song {
  std::uint32_t number;
  std::span<const unsigned char> title;
  std::uint64_t record_offset;
};

// Whether `record` is listed under `language`: its language byte is the row's code.
inline bool listed_under(const SongRecord& record, const LanguageEntry& language) {
  return record.language() == language.record_code;
}

// The song a record is listed as under `language` (which it must be listed under).
inline Song song_of(const SongRecord& record, const LanguageEntry& language,
                    std::uint64_t record_offset) {
  return {static_cast<std::uint32_t>(language.number_base) + record.song_index(), record.title(),
          record_offset};
}

// The listing line of a song: its number right-aligned in six columns, a blank, its title
// bytes and a line break.
void write_listing_line(OutputBuffer& out, const Song& song);

// Walks the records of `edition` (walk_records), writing the listing line of each record
// listed under `language`; ends with `stopped` when output fails. Stops at the first record that is
// not whole, so that no line is ever made up from a damaged catalogue.
WalkResult list_songs(CatalogueStream& stream, const CatalogueEdition& edition,
                      const LanguageEntry& language, OutputBuffer& out);

}  // namespace songlist
