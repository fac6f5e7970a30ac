// The one walk over the record area (walk_records) that the tool's listing and the page's table
// are both made with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue_builder.hpp"
#include "test_support.hpp"
#include "walk.hpp"

namespace songlist {
namespace {

using std::string_literals::operator""s;
using support::CatalogueBuilder;
using testing::chinese;
using testing::english;
using testing::records;
using testing::TestSource;

struct Visited {
  std::uint8_t language;
  std::uint16_t song_index;
  std::string title;
  std::uint64_t offset;
};

// Every record `walk_records` hands on, read in chunks of `chunk` bytes.
std::vector<Visited> visit_all(const std::string& bytes, std::int32_t song_count,
                               WalkResult& result, std::size_t chunk = 7,
                               std::size_t stop_after = 1000) {
  TestSource source(bytes, chunk);
  testing::StreamWithOwnBuffer stream(source);
  std::vector<Visited> seen;
  result = walk_records(
      stream, testing::records_from_start(song_count),
      [&](const SongRecord& record, std::uint64_t offset) {
        seen.push_back({record.language(), record.song_index(),
                        std::string(record.title().begin(), record.title().end()), offset});
        return seen.size() < stop_after;
      });
  return seen;
}

TEST(WalkRecords, HandsOnEveryWholeRecordInFileOrderWithItsOffset) {
  const std::string bytes = records()
                                .record(english, 7, "Yesterday")
                                .record(chinese, 2, "月亮")
                                .record(english, 3, "")
                                .record(0x77, 9, "a\nb\0c"s)
                                .bytes();
  for (const std::size_t chunk : {1U, 3U, 4096U}) {
    WalkResult result{};
    const auto seen = visit_all(bytes, 4, result, chunk);
    EXPECT_EQ(result.end, WalkEnd::complete);
    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].offset, 0U);
    EXPECT_EQ(seen[1].offset, 13U);
    EXPECT_EQ(seen[2].offset, 13U + 4 + 6);
    EXPECT_EQ(seen[3].offset, 13U + 4 + 6 + 4);
    EXPECT_EQ(seen[1].title, "月亮");
    EXPECT_EQ(seen[3].title, "a\nb\0c"s);  // a record of a language outside the table too
    EXPECT_EQ(seen[3].language, 0x77);
    EXPECT_EQ(seen[3].song_index, 9);
  }
}

TEST(WalkRecords, StopsAtTheFirstRecordThatIsNotWholeHandingOnNothingOfIt) {
  const std::string bytes = records()
                                .record(english, 1, "one")
                                .record(chinese, 2, "two")
                                .raw("\x09\x12\x00\x01x")
                                .bytes();
  WalkResult result{};
  const auto seen = visit_all(bytes, 3, result);
  EXPECT_EQ(result.end, WalkEnd::damaged);
  EXPECT_EQ(result.record_offset, 14U);
  EXPECT_EQ(seen.size(), 2U);
}

TEST(WalkRecords, AVisitorThatSaysStopEndsTheWalkThere) {
  const std::string bytes =
      records().record(english, 1, "one").record(english, 2, "two").record(english, 3, "x").bytes();
  WalkResult result{};
  const auto seen = visit_all(bytes, 3, result, 4096, 2);
  EXPECT_EQ(result.end, WalkEnd::stopped);
  EXPECT_EQ(result.record_offset, 7U);  // the record whose visit said stop
  EXPECT_EQ(seen.size(), 2U);
}

// The walk starts where the edition's records do, whatever lies before them; a file that ends
// first is damaged there, and a read that fails on the way ends the walk with the error.
TEST(WalkRecords, StartsAtTheRecordsOffset) {
  const std::string bytes =
      CatalogueBuilder(2, 9).record(english, 1, "one").record(chinese, 2, "two").bytes();
  for (const std::size_t chunk : {1U, 4096U}) {
    TestSource source(bytes, chunk);
    testing::StreamWithOwnBuffer stream(source);
    ASSERT_EQ(read_song_count(stream), 2);  // the walk goes on from wherever the stream is
    std::vector<std::uint64_t> offsets;
    const WalkResult result =
        walk_records(stream, CatalogueEdition{2, 9}, [&](const SongRecord&, std::uint64_t offset) {
          offsets.push_back(offset);
          return true;
        });
    EXPECT_EQ(result.end, WalkEnd::complete);
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{9, 16}));
  }
  struct Case {
    std::size_t fail_after;
    WalkEnd end;
  };
  for (const Case c : {Case{support::never, WalkEnd::damaged}, Case{6, WalkEnd::read_failed}}) {
    const std::string cut = bytes.substr(0, 8);  // ends before the records offset
    TestSource source(cut, 1, c.fail_after);
    testing::StreamWithOwnBuffer stream(source);
    int visits = 0;
    const WalkResult result =
        walk_records(stream, CatalogueEdition{2, 9},
                     [&](const SongRecord&, std::uint64_t) { return ++visits > 0; });
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(visits, 0);
    if (c.end == WalkEnd::damaged) {
      EXPECT_EQ(result.record_offset, 9U);
    }
  }
}

}  // namespace
}  // namespace songlist
