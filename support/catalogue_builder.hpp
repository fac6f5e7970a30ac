// Builds song catalogue bytes in memory, for the demo catalogue, tests and benchmarks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "big_endian.hpp"
#include "catalogue.hpp"

namespace songlist::support {

class CatalogueBuilder {
 public:
  // A header holding `song_count`, then zero bytes up to `records_offset`, where records go.
  CatalogueBuilder(std::uint32_t song_count, std::size_t records_offset) {
    append(big_endian_32(song_count));
    bytes_.resize(records_offset, '\0');
  }

  // A builder for a known edition, records to follow at its offset.
  static CatalogueBuilder edition(const CatalogueEdition& edition) {
    return {static_cast<std::uint32_t>(edition.song_count),
            static_cast<std::size_t>(edition.records_offset)};
  }

  // A well-formed record: its length counts the four header bytes and the title.
  CatalogueBuilder& record(std::uint8_t language, std::uint16_t song_index,
                           std::string_view title) {
    if (title.size() > 255 - SongRecord::header_size) {
      throw std::length_error("a record holds at most 251 title bytes");
    }
    return raw_record(static_cast<std::uint8_t>(title.size() + SongRecord::header_size), language,
                      song_index, title);
  }

  // A record whose length byte says whatever the caller wants, for damaged catalogues.
  CatalogueBuilder& raw_record(std::uint8_t length, std::uint8_t language, std::uint16_t song_index,
                               std::string_view title) {
    bytes_.push_back(static_cast<char>(length));
    bytes_.push_back(static_cast<char>(language));
    append(big_endian_16(song_index));
    bytes_.append(title);
    return *this;
  }

  CatalogueBuilder& raw(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
  }

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] const std::string& bytes() const& { return bytes_; }
  [[nodiscard]] std::string bytes() && { return std::move(bytes_); }

 private:
  template <std::size_t size>
  void append(const std::array<unsigned char, size>& number) {
    bytes_.append(reinterpret_cast<const char*>(number.data()), size);
  }

  std::string bytes_;
};

}  // namespace songlist::support
