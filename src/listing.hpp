// The song listing: one line per record of the chosen language, in file order.
#pragma once

#include <cstdint>

#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "output.hpp"

namespace songlist {

enum class WalkEnd {
  complete,      // every record was whole and read
  damaged,       // a record was not whole; nothing of it was written
  read_failed,   // the stream's error says why
  write_failed,  // standard output failed; nothing more was read
};

struct WalkResult {
  WalkEnd end;
  std::uint64_t record_offset;  // with `damaged`: where the record that is not whole starts
};

// Walks `song_count` records from the stream's position, writing for each record of `language`
// its song number in six columns, a blank, its title bytes and a line break. Stops at the first
// record that is not whole, so that no line is ever made up from a damaged catalogue.
WalkResult list_songs(CatalogueStream& stream, std::int32_t song_count,
                      const LanguageEntry& language, OutputBuffer& out);

}  // namespace songlist
