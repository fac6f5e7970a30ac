// The fixed table of languages a catalogue can be listed in.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace songlist {

struct LanguageEntry {
  char letter;               // what the user types on the command line
  std::uint8_t record_code;  // the language byte that records of this language carry
  std::int32_t number_base;  // added to a record's song index to give the printed song number
};

// Table order is the search order and the order of the letters in the usage line.
inline constexpr std::array<LanguageEntry, 8> language_table{{
    {'C', 0x03, 600001},
    {'E', 0x12, 700001},
    {'F', 0x14, 200001},
    {'J', 0x04, 400001},
    {'K', 0x00, 500001},
    {'S', 0x16, 300001},
    {'V', 0x13, 800001},
    {'5', 0x05, 0},
}};

// The first row whose letter is exactly this byte (case-sensitive), if any.
constexpr std::optional<LanguageEntry> find_language(char letter) {
  const auto found =
      std::find_if(language_table.begin(), language_table.end(),
                   [letter](const LanguageEntry& entry) { return entry.letter == letter; });
  if (found == language_table.end()) {
    return std::nullopt;
  }
  return *found;
}

// The largest song number any row can form: its base plus the largest 16-bit song index.
constexpr std::int32_t largest_song_number() {
  const auto largest = std::max_element(
      language_table.begin(), language_table.end(),
      [](const LanguageEntry& a, const LanguageEntry& b) { return a.number_base < b.number_base; });
  return largest->number_base + 0xFFFF;
}

}  // namespace songlist
