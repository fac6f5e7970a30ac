#include "catalogue.hpp"

namespace songlist {

std::optional<std::int32_t> read_song_count(CatalogueStream& stream) {
  const std::span<const unsigned char> bytes = stream.take(song_count_size);
  if (bytes.size() != song_count_size) {
    return std::nullopt;
  }
  // Two's complement: a first byte of 0x80 or more is a negative count, in no edition.
  return static_cast<std::int32_t>(read_big_endian_32(bytes.first<song_count_size>()));
}

std::optional<CatalogueEdition> identify_catalogue(CatalogueStream& stream) {
  const std::optional<std::int32_t> song_count = read_song_count(stream);
  if (!song_count) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> records_offset = find_records_offset(*song_count);
  if (!records_offset) {
    return std::nullopt;
  }
  return CatalogueEdition{*song_count, *records_offset};
}

}  // namespace songlist
