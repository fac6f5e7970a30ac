/*
 * Pins the language table's contents and order to literal values, then checks the lookup by letter
 * against the table itself, and the largest song number against a literal.
 */
#include "language_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace songlist {
namespace {

TEST(LanguageTable, HoldsTheEightRowsInSearchOrder) {
  struct Row {
    char letter;
    int record_code;
    int number_base;
  };
  const Row expected[] = {{'C', 0x03, 600001}, {'E', 0x12, 700001}, {'F', 0x14, 200001},
                          {'J', 0x04, 400001}, {'K', 0x00, 500001}, {'S', 0x16, 300001},
                          {'V', 0x13, 800001}, {'5', 0x05, 0}};
  // Fatal on a mismatch: the loop runs to the table's size, so a longer table would read past the
  // end of `expected`.
  ASSERT_EQ(language_table.size(), std::size(expected));
  for (std::size_t i = 0; i < language_table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(language_table[i].letter, expected[i].letter);
    EXPECT_EQ(language_table[i].record_code, expected[i].record_code);
    EXPECT_EQ(language_table[i].number_base, expected[i].number_base);
  }
}

TEST(FindLanguage, SelectsEachRowByItsLetter) {
  for (const LanguageEntry& row : language_table) {
    const auto found = find_language(row.letter);
    ASSERT_TRUE(found.has_value()) << row.letter;
    EXPECT_EQ(found->record_code, row.record_code);
    EXPECT_EQ(found->number_base, row.number_base);
  }
}

TEST(FindLanguage, RejectsEveryOtherByte) {
  const std::string letters = "CEFJKSV5";
  // The counter is an int because an unsigned char would wrap before 256 and loop forever. Byte 0
  // counts as another byte, since std::string::find does not match the terminator.
  for (int byte = 0; byte < 256; ++byte) {
    const char letter = static_cast<char>(byte);
    if (letters.find(letter) == std::string::npos) {
      EXPECT_FALSE(find_language(letter).has_value()) << "byte " << byte;
    }
  }
}

TEST(LanguageTable, LargestSongNumberIsRowVWithTheLargestIndex) {
  // 800001 + 65535, the 16-bit maximum.
  EXPECT_EQ(largest_song_number(), 865536);
}

}  // namespace
}  // namespace songlist
