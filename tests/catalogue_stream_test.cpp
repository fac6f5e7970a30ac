/*
 * Checks that CatalogueStream gives out a source's bytes in order, keeps its position exact, and
 * holds to its rules at end of file and after a read error. The tests wrap a TestSource, which
 * limits the bytes per read and can fail at a chosen byte, and drive the stream with peek_byte,
 * take and skip. The source's own counters then show how often the stream went back to it.
 */
#include "catalogue_stream.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "test_support.hpp"

namespace songlist {
namespace {

using testing::TestSource;

// The step 131 is odd, so the 256 bytes of a block all differ, and i / 256 shifts the next block
// by one: byte 0 is 0, byte 256 is 1. A view misplaced by a whole block therefore shows.
std::string counting_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  }
  return bytes;
}

std::string as_string(std::span<const unsigned char> view) {
  return {reinterpret_cast<const char*>(view.data()), view.size()};
}

// Views of every size up to a record's longest, across read chunks of awkward sizes and across
// the end of the fixed buffer, must hold exactly the file's bytes in order.
TEST(CatalogueStream, TakeViewsTheBytesInOrderWhateverTheChunking) {
  const std::string bytes = counting_bytes(CatalogueStream::buffer_size * 2 + 777);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{255},
                                  std::size_t{4096}, CatalogueStream::buffer_size}) {
    SCOPED_TRACE(chunk);
    TestSource source(bytes, chunk);
    CatalogueStream stream(source);
    std::size_t offset = 0;
    // Sizes run from 1 to 255 and start again, since 255 % 255 + 1 is 1. The loop stops once fewer
    // than 255 bytes are left, so no take here may come back short.
    for (std::size_t size = 1; offset + 255 <= bytes.size(); size = size % 255 + 1) {
      ASSERT_EQ(stream.position(), offset);
      ASSERT_EQ(stream.peek_byte(), static_cast<unsigned char>(bytes[offset]));
      const auto view = stream.take(size);
      ASSERT_EQ(view.size(), size);
      ASSERT_EQ(as_string(view), bytes.substr(offset, size)) << "at " << offset;
      offset += size;
    }
  }
}

TEST(CatalogueStream, ShortTakeAtEndConsumesNothing) {
  TestSource source("abcdef", 2);
  CatalogueStream stream(source);
  ASSERT_EQ(as_string(stream.take(4)), "abcd");
  EXPECT_TRUE(stream.take(3).empty());
  EXPECT_EQ(stream.position(), 4U);
  EXPECT_EQ(as_string(stream.take(2)), "ef");
  EXPECT_EQ(stream.peek_byte(), -1);
  EXPECT_FALSE(stream.failed());
}

TEST(CatalogueStream, AsksForEndOfFileOnlyOnce) {
  TestSource source("xy");
  CatalogueStream stream(source);
  ASSERT_TRUE(stream.skip(2));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(stream.peek_byte(), -1);
    EXPECT_TRUE(stream.take(1).empty());
    EXPECT_FALSE(stream.skip(1));
  }
  EXPECT_EQ(source.end_of_file_answers(), 1U);
}

TEST(CatalogueStream, SkipPassesOverBytesAndStopsAtTheEnd) {
  const std::string bytes = counting_bytes(CatalogueStream::buffer_size + 100);
  TestSource source(bytes, 1000);
  CatalogueStream stream(source);
  ASSERT_TRUE(stream.skip(CatalogueStream::buffer_size + 10));
  EXPECT_EQ(stream.position(), CatalogueStream::buffer_size + 10);
  EXPECT_EQ(stream.peek_byte(),
            static_cast<unsigned char>(bytes[CatalogueStream::buffer_size + 10]));
  // Ninety bytes are left, so this skip fails, yet it moves to the end, where a short take stays
  // put.
  EXPECT_FALSE(stream.skip(91));
  EXPECT_EQ(stream.position(), bytes.size());
}

TEST(CatalogueStream, KeepsTheFirstReadErrorAndStopsReading) {
  // The reads bring abc, then de, then the error. The first take uses both chunks and leaves e in
  // the buffer.
  TestSource source("abcdefgh", 3, 5, EIO);
  CatalogueStream stream(source);
  EXPECT_EQ(as_string(stream.take(4)), "abcd");
  EXPECT_TRUE(stream.take(2).empty());
  EXPECT_EQ(stream.error(), EIO);
  const std::size_t reads = source.reads();
  EXPECT_EQ(stream.peek_byte(), 'e');  // delivered before the error, still there to read
  EXPECT_TRUE(stream.take(2).empty());
  EXPECT_FALSE(stream.skip(5));
  EXPECT_EQ(source.reads(), reads);
}

}  // namespace
}  // namespace songlist
