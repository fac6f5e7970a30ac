#include "catalogue.hpp"

#include <numeric>

namespace songlist {

std::optional<std::int32_t> read_song_count(CatalogueStream& stream) {
  const std::span<const unsigned char> bytes = stream.take(song_count_size);
  if (bytes.size() != song_count_size) {
    return std::nullopt;
  }
  const std::uint32_t value =
      std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                      [](std::uint32_t high, unsigned char byte) { return (high << 8) | byte; });
  // Two's complement: a first byte of 0x80 or more is a negative count, in no edition.
  return static_cast<std::int32_t>(value);
}

}  // namespace songlist
