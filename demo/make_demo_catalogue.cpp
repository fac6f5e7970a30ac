// Writes a synthetic catalogue of the first edition: every language, invented UTF-8 titles.
// The same bytes every time, so the demo listing can be compared between builds.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "language_table.hpp"
#include "write_file.hpp"

namespace {

using WordList = std::array<std::string_view, 8>;

// Words to make titles from, one list for each row of the language table, in table order.
constexpr std::array<WordList, 8> words_by_language{{
    {"月亮", "代表", "我的", "心", "甜蜜蜜", "小城", "故事", "天涯"},
    {"moon", "river", "dancing", "heart", "midnight", "summer", "highway", "stars"},
    {"la", "nuit", "étoile", "chanson", "cœur", "été", "rivière", "mémoire"},
    {"さくら", "夜空", "ノ", "ムコウ", "君", "と", "夏", "祭り"},
    {"사랑", "별", "바다", "너의", "밤", "노래", "여름", "이야기"},
    {"la", "noche", "corazón", "canción", "mañana", "sueño", "río", "estrella"},
    {"em", "mùa", "thu", "hà", "nội", "trăng", "sông", "nhớ"},
    {"five", "takes", "encore", "medley", "remix", "live", "version", "duet"},
}};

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_demo_catalogue <output file>\n", stderr);
    return 2;
  }
  const songlist::CatalogueEdition& edition = songlist::edition_table[0];
  auto catalogue = songlist::support::CatalogueBuilder::edition(edition);
  Generator generator;
  std::array<std::uint16_t, songlist::language_table.size()> next_index{};
  for (std::int32_t song = 0; song < edition.song_count; ++song) {
    const std::size_t row = generator.next(songlist::language_table.size());
    const WordList& words = words_by_language[row];
    std::string title;
    const std::size_t word_count = 1 + generator.next(4);
    for (std::size_t word = 0; word < word_count; ++word) {
      if (word > 0) {
        title += ' ';
      }
      title += words[generator.next(words.size())];
    }
    catalogue.record(songlist::language_table[row].record_code, next_index[row]++, title);
  }
  if (!songlist::support::write_file(argv[1], catalogue.bytes())) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
