// The song catalogue file: a big-endian song count in the first four bytes, which alone
// identifies the edition and so where its song records begin, then the records back to back.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "big_endian.hpp"
#include "catalogue_stream.hpp"

namespace songlist {

struct CatalogueEdition {
  std::int32_t song_count;      // the count that identifies the edition
  std::int32_t records_offset;  // where its first song record starts; not stored in the file
};

inline constexpr std::array<CatalogueEdition, 2> edition_table{{
    {30534, 0x0025E0},
    {30926, 0x002640},
}};

inline constexpr std::size_t song_count_size = 4;

// A record's length byte counts every byte of it, so no record is longer than this.
inline constexpr std::size_t max_record_size = 255;

// Where the records of any edition end at the furthest: bytes after it never change what the
// tool writes, since the walk stops after the edition's last record.
inline constexpr std::uint64_t catalogue_size_limit = [] {
  std::uint64_t furthest = 0;
  for (const CatalogueEdition& edition : edition_table) {
    furthest =
        std::max(furthest, static_cast<std::uint64_t>(edition.records_offset) +
                               static_cast<std::uint64_t>(edition.song_count) * max_record_size);
  }
  return furthest;
}();

// The row of the first edition with exactly this song count, if any.
constexpr std::optional<std::size_t> find_edition_row(std::int32_t song_count) {
  const auto found = std::find_if(
      edition_table.begin(), edition_table.end(),
      [song_count](const CatalogueEdition& edition) { return edition.song_count == song_count; });
  if (found == edition_table.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - edition_table.begin());
}

// The records offset of the first edition with exactly this song count, if any.
constexpr std::optional<std::int32_t> find_records_offset(std::int32_t song_count) {
  const std::optional<std::size_t> row = find_edition_row(song_count);
  if (!row) {
    return std::nullopt;
  }
  return edition_table[*row].records_offset;
}

// The signed big-endian count in the first four bytes; none when the file holds fewer (or a
// read fails: the stream tells which). Leaves the stream after the fourth byte.
std::optional<std::int32_t> read_song_count(CatalogueStream& stream);

// The edition a catalogue is, by its song count: how many records it has and where they start.
// None when the file holds no count of a known edition, or a read fails first (the stream tells
// which). Leaves the stream after the song count.
std::optional<CatalogueEdition> identify_catalogue(CatalogueStream& stream);

// One song record, viewed in place: length byte, language byte, big-endian song index, title.
struct SongRecord {
  static constexpr std::size_t header_size = 4;  // length, language, song index

  std::span<const unsigned char> bytes;  // all of the record, its length byte included

  [[nodiscard]] std::uint8_t language() const { return bytes[1]; }
  [[nodiscard]] std::uint16_t song_index() const {
    return read_big_endian_16(bytes.subspan<2, 2>());
  }
  // Raw bytes in the catalogue's own encoding; no terminator or padding is looked for.
  [[nodiscard]] std::span<const unsigned char> title() const { return bytes.subspan(header_size); }
};

// The whole record that `bytes` start with: its length is at least the header's and `bytes`
// hold every byte it counts. None when the record is not whole within them.
inline std::optional<SongRecord> whole_record(std::span<const unsigned char> bytes) {
  if (bytes.empty() || bytes[0] < SongRecord::header_size || bytes[0] > bytes.size()) {
    return std::nullopt;
  }
  return SongRecord{bytes.first(bytes[0])};
}

// The record at the stream's position if it is whole, reading as far as it needs; nothing is
// consumed. None when the file ends before the record does, its length is too short to hold
// the header, or a read failed (the stream tells which).
inline std::optional<SongRecord> peek_record(CatalogueStream& stream) {
  const int length = stream.peek_byte();
  if (length < 0) {
    return std::nullopt;
  }
  return whole_record(stream.peek(static_cast<std::size_t>(length)));
}

}  // namespace songlist
