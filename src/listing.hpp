// The walk over the record area, and the song listing made with it: one line per record of the
// chosen language, in file order. The walk alone says which records are whole, in what order
// they come and where a catalogue is damaged; the tool's text listing and the page's table are
// both made with it, so they always list the same songs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "output.hpp"

namespace songlist {

enum class WalkEnd {
  complete,      // every record was whole and read
  damaged,       // a record was not whole; nothing of it was handed on
  read_failed,   // the stream's error says why
  write_failed,  // the visitor stopped the walk (the listing: standard output failed)
};

struct WalkResult {
  WalkEnd end;
  std::uint64_t record_offset;  // with `damaged`: where the record that is not whole starts
};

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

// Walks `song_count` records from the stream's position, calling `visit(record, offset)` for
// each whole record in file order, `offset` being where it starts in the file. `visit` returns
// true to go on; false ends the walk with `write_failed`, and nothing more is read. Stops at
// the first record that is not whole, so that nothing is ever made up from a damaged catalogue.
template <typename Visit>
WalkResult walk_records(CatalogueStream& stream, std::int32_t song_count, Visit&& visit) {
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
        return {WalkEnd::write_failed, stream.position() + used};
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

// The same walk, calling `on_song(song)` for each record listed under `language`; `on_song`
// returns true to go on.
template <typename OnSong>
WalkResult walk_songs(CatalogueStream& stream, std::int32_t song_count,
                      const LanguageEntry& language, OnSong&& on_song) {
  // A copy of the row, so that its code and base stay in registers while songs are written.
  return walk_records(stream, song_count,
                      [row = language, &on_song](const SongRecord& record, std::uint64_t offset) {
                        return !listed_under(record, row) || on_song(song_of(record, row, offset));
                      });
}

// The listing line of a song: its number right-aligned in six columns, a blank, its title
// bytes and a line break.
void write_listing_line(OutputBuffer& out, const Song& song);

// Walks `song_count` records from the stream's position, writing the listing line of each
// record of `language`. Stops at the first record that is not whole, so that no line is ever
// made up from a damaged catalogue.
WalkResult list_songs(CatalogueStream& stream, std::int32_t song_count,
                      const LanguageEntry& language, OutputBuffer& out);

}  // namespace songlist
