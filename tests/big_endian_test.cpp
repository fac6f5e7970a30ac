// The catalogue's numbers, most significant byte first, read and written with every byte in
// play: values whose top byte is not zero catch a shift that is one bit off.
#include "big_endian.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace songlist {
namespace {

TEST(BigEndian, ThirtyTwoBitsReadAndWrittenMostSignificantFirst) {
  struct Case {
    std::uint32_t value;
    std::array<unsigned char, 4> bytes;
  };
  const Case cases[] = {
      {0x00007746, {0x00, 0x00, 0x77, 0x46}}, {0xA1B2C3D4, {0xA1, 0xB2, 0xC3, 0xD4}},
      {0xFF000000, {0xFF, 0x00, 0x00, 0x00}}, {0x80000001, {0x80, 0x00, 0x00, 0x01}},
      {0x01020304, {0x01, 0x02, 0x03, 0x04}}, {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(big_endian_32(c.value), c.bytes);
    EXPECT_EQ(read_big_endian_32(c.bytes), c.value);
  }
}

TEST(BigEndian, SixteenBitsReadAndWrittenMostSignificantFirst) {
  struct Case {
    std::uint16_t value;
    std::array<unsigned char, 2> bytes;
  };
  const Case cases[] = {
      {0x0000, {0x00, 0x00}}, {0xFEDC, {0xFE, 0xDC}}, {0xFF00, {0xFF, 0x00}},
      {0x8001, {0x80, 0x01}}, {0x0102, {0x01, 0x02}}, {0xFFFF, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(big_endian_16(c.value), c.bytes);
    EXPECT_EQ(read_big_endian_16(c.bytes), c.value);
  }
}

}  // namespace
}  // namespace songlist
