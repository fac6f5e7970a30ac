// Every number in a catalogue is big-endian, most significant byte first: read (and, for the
// programs that make catalogues, written) here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace songlist {

constexpr std::uint16_t read_big_endian_16(std::span<const unsigned char, 2> bytes) {
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

constexpr std::uint32_t read_big_endian_32(std::span<const unsigned char, 4> bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

constexpr std::array<unsigned char, 2> big_endian_16(std::uint16_t value) {
  return {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFFU)};
}

constexpr std::array<unsigned char, 4> big_endian_32(std::uint32_t value) {
  return {
      static_cast<unsigned char>(value >> 24), static_cast<unsigned char>((value >> 16) & 0xFFU),
      static_cast<unsigned char>((value >> 8) & 0xFFU), static_cast<unsigned char>(value & 0xFFU)};
}

}  // namespace songlist
