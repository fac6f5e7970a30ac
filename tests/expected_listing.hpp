// What a listing must hold, worked out independently of the tool with printf's own "%6d ".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "language_table.hpp"

namespace songlist::testing {

// Here language is the code stored in the record, the one compared with
// LanguageEntry::record_code, not the letter given on the command line.
struct Song {
  std::uint8_t language;
  std::uint16_t song_index;
  std::string title;
};

// Sixteen bytes hold the widest number, 11 characters, with its space and terminator. The title is
// joined as a string, since formatting it with %s would cut it at a zero byte.
inline std::string listing_line(std::int32_t number, const std::string& title) {
  char field[16];
  std::snprintf(field, sizeof field, "%6d ", number);
  return field + title + '\n';
}

// Keeps the order of the songs and leaves out other languages. With a number base of 700001, song
// index 1 is listed as 700002.
inline std::string expected_listing(const std::vector<Song>& songs, const LanguageEntry& language) {
  std::string listing;
  for (const Song& song : songs) {
    if (song.language == language.record_code) {
      listing += listing_line(language.number_base + song.song_index, song.title);
    }
  }
  return listing;
}

// The offset is padded to six lower-case hex digits, so 0x25E0 appears as 0x0025e0.
inline std::string expected_summary(const CatalogueEdition& edition, char letter) {
  char line[64];
  std::snprintf(line, sizeof line, "%d songs (%c), read from 0x%06x\n", edition.song_count, letter,
                static_cast<unsigned>(edition.records_offset));
  return line;
}

// Titles over 251 bytes make record throw std::length_error.
inline support::CatalogueBuilder& add_songs(support::CatalogueBuilder& catalogue,
                                            const std::vector<Song>& songs) {
  for (const Song& song : songs) {
    catalogue.record(song.language, song.song_index, song.title);
  }
  return catalogue;
}

// The header's count comes from the edition, not from songs.size(), so the caller must pass a
// matching list if the two are to agree.
inline support::CatalogueBuilder build_catalogue(const CatalogueEdition& edition,
                                                 const std::vector<Song>& songs) {
  auto catalogue = support::CatalogueBuilder::edition(edition);
  add_songs(catalogue, songs);
  return catalogue;
}

// One song of every language, repeated until the edition's count is reached, with titles that
// hold the bytes a careless writer would mangle: a zero byte, control characters, 0xFF, '%'.
inline std::vector<Song> songs_of_every_language(const CatalogueEdition& edition) {
  std::vector<Song> songs;
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    const LanguageEntry& row = language_table[static_cast<std::size_t>(i) % language_table.size()];
    std::string title(1, 't');
    title += std::to_string(i);
    switch (i % 5) {
      case 1:
        // The explicit length 5 is needed because the text starts with a zero byte.
        title += std::string("\0\t\r\x1b\xff", 5);
        break;
      case 2:
        title += " %s%n%d";
        break;
      case 3:
        title.clear();
        break;
      default:
        break;
    }
    // The cast wraps modulo 65536: song 9363 gives 65541, stored as 5. Indexes thus spread over
    // both bytes of the field and do not simply rise.
    songs.push_back({row.record_code, static_cast<std::uint16_t>(i * 7), title});
  }
  return songs;
}

}  // namespace songlist::testing
