// The catalogues the benchmarks measure on, built in memory the same way every time.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "language_table.hpp"

namespace songlist::bench {

struct BenchCatalogue {
  const char* name;
  char letter;  // the letter it is listed for
  std::string bytes;
  std::int32_t song_count;
};

// The second edition, every record 255 bytes long and English: every record is listed.
inline BenchCatalogue largest() {
  const CatalogueEdition& edition = edition_table[1];
  auto builder = support::CatalogueBuilder::edition(edition);
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    std::string title(251, static_cast<char>('a' + i % 26));
    builder.record(0x12, static_cast<std::uint16_t>(i), title);
  }
  return {"largest", 'E', std::move(builder).bytes(), edition.song_count};
}

// The first edition, titles of 10 to 40 bytes, the eight languages in turn; listed for C.
inline BenchCatalogue typical() {
  const CatalogueEdition& edition = edition_table[0];
  auto builder = support::CatalogueBuilder::edition(edition);
  std::uint32_t state = 1;
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    state = state * 1103515245U + 12345U;
    const std::size_t size = 10 + (state >> 16) % 31;
    const LanguageEntry& row = language_table[static_cast<std::size_t>(i) % language_table.size()];
    builder.record(row.record_code, static_cast<std::uint16_t>(i),
                   std::string(size, static_cast<char>('A' + i % 26)));
  }
  return {"typical", 'C', std::move(builder).bytes(), edition.song_count};
}

// The first edition, every record of length 4 (no title) and English.
inline BenchCatalogue many_empty() {
  const CatalogueEdition& edition = edition_table[0];
  auto builder = support::CatalogueBuilder::edition(edition);
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    builder.record(0x12, static_cast<std::uint16_t>(i), "");
  }
  return {"many-empty", 'E', std::move(builder).bytes(), edition.song_count};
}

}  // namespace songlist::bench
