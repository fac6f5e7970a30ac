// The one walk over a catalogue's record area. It alone says which records are whole, in what
// order they come and where a catalogue is damaged; the tool's listing and the page's table are
// both made with it, so they always list the same songs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"

namespace songlist {

enum class WalkEnd {
  complete,     // every record was whole and read
  damaged,      // a record was not whole; nothing of it was handed on
  read_failed,  // the stream's error says why
  stopped,      // the visitor said stop
};

struct WalkResult {
  WalkEnd end;
  // Where the walk ended: with `damaged`, where the record that is not whole starts (the
  // records offset when the file ends before it); with `read_failed`, where the record that
  // could not be read starts; with `stopped`, where the record whose visit said stop starts;
  // with `complete`, just past the last record.
  std::uint64_t record_offset;
};

// Walks the `song_count` records of `edition` from its records offset, calling
// `visit(record, offset)` for each whole record in file order, `offset` being where it starts
// in the file. `visit` returns true to go on; false ends the walk with `stopped`, and nothing
// more is read. Stops at the first record that is not whole, so that nothing is ever made up
// from a damaged catalogue; a file that ends before the records offset is damaged there.
template <typename Visit>
WalkResult walk_records(CatalogueStream& stream, const CatalogueEdition& edition, Visit&& visit) {
  const auto records_start = static_cast<std::uint64_t>(edition.records_offset);
  if (!stream.skip(records_start - stream.position())) {
    return {stream.failed() ? WalkEnd::read_failed : WalkEnd::damaged, records_start};
  }
  const std::int32_t song_count = edition.song_count;
  std::int32_t step = 0;
  while (step < song_count) {
    // Every record that lies whole in the buffer, walked with the position kept in locals.
    const std::span<const unsigned char> window = stream.buffered();
    std::size_t used = 0;
    for (; step < song_count; ++step) {
      const std::optional<SongRecord> record = whole_record(window.subspan(used));
      if (!record) {
        break;
      }
      if (!visit(*record, stream.position() + used)) {
        return {WalkEnd::stopped, stream.position() + used};
      }
      used += record->bytes.size();
    }
    stream.consume(used);
    // A record that runs past the end of the buffer: read on until it is there, or is found
    // not to be whole.
    if (step < song_count && !peek_record(stream)) {
      return {stream.failed() ? WalkEnd::read_failed : WalkEnd::damaged, stream.position()};
    }
  }
  return {WalkEnd::complete, stream.position()};
}

}  // namespace songlist
