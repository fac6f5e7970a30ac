// The synthetic demo catalogue: a first edition with every language and invented UTF-8 titles.
// The same bytes every time and everywhere, so the demo listing can be compared between
// builds; the build's demo file and the page's "Try the demo catalogue" are both made here.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "big_endian.hpp"
#include "catalogue.hpp"
#include "language_table.hpp"

namespace songlist::demo {

// The name the build gives the demo file, which the page gives it too.
inline constexpr std::string_view demo_file_name = "demo-catalogue.bin";

namespace detail {

using WordList = std::array<std::string_view, 8>;

// Words to make titles from, one list for each row of the language table, in table order.
inline constexpr WordList words_by_language[] = {
    {"月亮", "代表", "我的", "心", "甜蜜蜜", "小城", "故事", "天涯"},
    {"moon", "river", "dancing", "heart", "midnight", "summer", "highway", "stars"},
    {"la", "nuit", "étoile", "chanson", "cœur", "été", "rivière", "mémoire"},
    {"さくら", "夜空", "ノ", "ムコウ", "君", "と", "夏", "祭り"},
    {"사랑", "별", "바다", "너의", "밤", "노래", "여름", "이야기"},
    {"la", "noche", "corazón", "canción", "mañana", "sueño", "río", "estrella"},
    {"em", "mùa", "thu", "hà", "nội", "trăng", "sông", "nhớ"},
    {"five", "takes", "encore", "medley", "remix", "live", "version", "duet"},
};
static_assert(std::size(words_by_language) == language_table.size(),
              "one word list for each row of the language table");

// A small fixed linear congruential generator: the demo must be the same on every machine.
class Generator {
 public:
  std::size_t next(std::size_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((state_ >> 33) % bound);
  }

 private:
  std::uint64_t state_ = 2026;
};

// A whole record: its length counts the header and the title, which is never longer than four
// words of a list.
inline void append_record(std::string& catalogue, std::uint8_t language, std::uint16_t song_index,
                          std::string_view title) {
  catalogue += static_cast<char>(SongRecord::header_size + title.size());
  catalogue += static_cast<char>(language);
  for (const unsigned char byte : big_endian_16(song_index)) {
    catalogue += static_cast<char>(byte);
  }
  catalogue += title;
}

}  // namespace detail

// The demo catalogue's bytes. Made here rather than with the tests' catalogue builder, so the
// page's module is made of the tool's own pieces alone.
inline std::string make_demo_catalogue() {
  const CatalogueEdition& edition = edition_table[0];
  // The song count, then zero bytes up to the records.
  std::string catalogue(static_cast<std::size_t>(edition.records_offset), '\0');
  const auto song_count = big_endian_32(static_cast<std::uint32_t>(edition.song_count));
  std::copy(song_count.begin(), song_count.end(), catalogue.begin());
  detail::Generator generator;
  std::array<std::uint16_t, language_table.size()> next_index{};
  for (std::int32_t song = 0; song < edition.song_count; ++song) {
    const std::size_t row = generator.next(language_table.size());
    const detail::WordList& words = detail::words_by_language[row];
    std::string title;
    const std::size_t word_count = 1 + generator.next(4);
    for (std::size_t word = 0; word < word_count; ++word) {
      if (word > 0) {
        title += ' ';
      }
      title += words[generator.next(words.size())];
    }
    detail::append_record(catalogue, language_table[row].record_code, next_index[row]++, title);
  }
  return catalogue;
}

}  // namespace songlist::demo
