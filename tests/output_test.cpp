#include "output.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "first_difference.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using testing::TestSink;

TEST(OutputBuffer, DeliversLongOutputWholeAndInOrder) {
  TestSink sink;
  OutputBuffer out(sink);
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    const std::string piece = std::to_string(i) + (i % 3 == 0 ? std::string(300, 'x') : "\n");
    out.write(piece);
    out.put('|');
    expected += piece + '|';
  }
  ASSERT_TRUE(out.flush());
  EXPECT_SAME_BYTES(sink.text(), expected);
  EXPECT_LE(sink.writes(), expected.size() / OutputBuffer::capacity + 1);  // in large blocks
}

TEST(OutputBuffer, RemembersAFailedWriteAndDropsEverythingAfter) {
  TestSink sink(OutputBuffer::capacity + 10, ENOSPC);
  OutputBuffer out(sink);
  out.write(std::string(OutputBuffer::capacity, 'a'));
  out.write(std::string(OutputBuffer::capacity, 'b'));
  // The full buffer of a's has gone to the sink, which took it; the b's wait in the buffer.
  EXPECT_FALSE(out.failed());
  EXPECT_SAME_BYTES(sink.text(), std::string(OutputBuffer::capacity, 'a'));
  EXPECT_EQ(sink.writes(), 1U);
  out.write("c");  // makes room by handing over the b's, which the sink refuses
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(out.flush());
  EXPECT_SAME_BYTES(sink.text(), std::string(OutputBuffer::capacity, 'a'));
  EXPECT_EQ(sink.writes(), 2U);  // nothing is tried again after the failure
}

TEST(OutputNumbers, WriteDecimalAndPaddedHexadecimal) {
  struct Case {
    std::int64_t decimal;
    std::uint64_t hex;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "0 000000"},
      {30534, 0x25E0, "30534 0025e0"},
      {-257, 0xABCDEF, "-257 abcdef"},
      {2147483647, 0x1234567, "2147483647 1234567"},
  };
  for (const Case& c : cases) {
    TestSink sink;
    OutputBuffer out(sink);
    write_decimal(out, c.decimal);
    out.put(' ');
    write_hex(out, c.hex, 6);
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(sink.text(), c.expected);
  }
}

}  // namespace
}  // namespace songlist
