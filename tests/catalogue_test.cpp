/*
 * Checks how a catalogue is read from its start: the four-byte song count, the edition that count
 * selects, and the view of a single record. The header cases run through read_song_count and
 * find_records_offset, then on a new stream through identify_catalogue, which must agree with the
 * two steps. Sources that deliver one byte a read make the code gather each header and record from
 * many reads, and the stream position shows what was consumed.
 */
#include "catalogue.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "test_support.hpp"

namespace songlist {
namespace {

using std::string_literals::operator""s;
using testing::TestSource;

// An empty song_count means the file is shorter than the count field. An empty records_offset
// beside a present song_count means the count was read but belongs to no known edition.
struct HeaderCase {
  const char* name;
  std::string bytes;
  std::optional<std::int32_t> song_count;
  std::optional<std::int32_t> records_offset;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase. Failures then show the case's name instead of a dump of the object.
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class Identification : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Identification, ReadsTheBigEndianCountAndFindsItsEdition) {
  const HeaderCase& header = GetParam();
  for (const std::size_t chunk : {1U, 4096U}) {
    TestSource source(header.bytes, chunk);
    CatalogueStream stream(source);
    const auto song_count = read_song_count(stream);
    EXPECT_EQ(song_count, header.song_count);
    EXPECT_FALSE(stream.failed());
    // A short header leaves the optional empty, and dereferencing it would be undefined.
    if (song_count) {
      EXPECT_EQ(stream.position(), song_count_size);
      EXPECT_EQ(find_records_offset(*song_count), header.records_offset);
    }
    // The two steps in one: the edition when both are found, and nothing otherwise.
    TestSource again(header.bytes, chunk);
    CatalogueStream identified(again);
    const std::optional<CatalogueEdition> edition = identify_catalogue(identified);
    ASSERT_EQ(edition.has_value(), header.records_offset.has_value());
    if (edition) {
      EXPECT_EQ(edition->song_count, header.song_count);
      EXPECT_EQ(edition->records_offset, header.records_offset);
      EXPECT_EQ(identified.position(), song_count_size);
    }
  }
}

// The s suffix keeps the zero bytes, where a plain literal would end at the first one. 0x7746 is
// 119 * 256 + 70 = 30534, and the match is exact: 30535 finds no edition.
INSTANTIATE_TEST_SUITE_P(
    Headers, Identification,
    ::testing::Values(
        HeaderCase{"empty", "", std::nullopt, std::nullopt},
        HeaderCase{"one_byte", "\x00"s, std::nullopt, std::nullopt},
        HeaderCase{"three_bytes_of_first_edition", "\x00\x00\x77"s, std::nullopt, std::nullopt},
        HeaderCase{"first_edition", "\x00\x00\x77\x46"s, 30534, 0x25E0},
        HeaderCase{"second_edition", "\x00\x00\x78\xCE rest"s, 30926, 0x2640},
        HeaderCase{"one_more_than_first", "\x00\x00\x77\x47"s, 30535, std::nullopt},
        HeaderCase{"little_endian_first", "\x46\x77\x00\x00"s, 0x46770000, std::nullopt},
        HeaderCase{"negative_first_byte", "\x80\x00\x77\x46"s, INT32_MIN + 0x7746, std::nullopt},
        HeaderCase{"all_ones", "\xFF\xFF\xFF\xFF"s, -1, std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

// The source fails after two of the four count bytes. The result is empty, as for a short file, so
// only the stream's error tells the two apart.
TEST(ReadSongCount, TellsAReadErrorFromAShortFile) {
  const std::string bytes = "\x00\x00\x77\x46"s;
  TestSource source(bytes, 1, 2, EIO);
  CatalogueStream stream(source);
  EXPECT_FALSE(read_song_count(stream).has_value());
  EXPECT_EQ(stream.error(), EIO);
  TestSource again(bytes, 1, 2, EIO);
  CatalogueStream identified(again);
  EXPECT_FALSE(identify_catalogue(identified).has_value());
  EXPECT_EQ(identified.error(), EIO);
}

// Read a byte at a time, the record must still come out whole, and nothing be consumed.
TEST(PeekRecord, ViewsAWholeRecordInPlace) {
  // Length 7 is four header bytes plus abc, so the title must stop before next. The literal is
  // split because a hex escape would otherwise take in the a, b and c as digits.
  TestSource source(
      "\x07\x12\x01\x02"
      "abc"
      "next",
      1);
  CatalogueStream stream(source);
  const auto record = peek_record(stream);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->language(), 0x12);
  EXPECT_EQ(record->song_index(), 0x0102);
  const auto title = record->title();
  EXPECT_EQ(std::string(title.begin(), title.end()), "abc");
  EXPECT_EQ(stream.position(), 0U);
}

TEST(PeekRecord, RefusesARecordThatIsNotWhole) {
  const std::string not_whole[] = {
      ""s,                  // no record at all
      "\x00\x12\x00\x01"s,  // lengths 0 to 3 cannot hold the header
      "\x01\x12\x00\x01"s,
      "\x03\x12\x00\x01"s,
      "\x09\x12\x00\x01"
      "abc"s,   // runs past the end of the file
      "\xFF"s,  // only the length byte is there
  };
  for (const std::string& bytes : not_whole) {
    // PrintToString escapes the zero and control bytes, so the trace shows which case failed.
    SCOPED_TRACE(::testing::PrintToString(bytes));
    TestSource source(bytes, 1);
    CatalogueStream stream(source);
    EXPECT_FALSE(peek_record(stream).has_value());
    EXPECT_EQ(stream.position(), 0U);
  }
}

}  // namespace
}  // namespace songlist
