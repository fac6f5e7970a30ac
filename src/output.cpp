/*
 * Gathers bytes and hands them to the sink when room runs out or on a flush; numbers are formatted
 * in local arrays first, then take the same path.
 */
#include "output.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace songlist {

void OutputBuffer::drain() {
  if (error_ == 0 && used_ > 0) {
    error_ = sink_.write_all(std::span(buffer_).first(used_));
  }
  // Emptied even after a failure, so that a caller draining for room gets it and the loop in write
  // ends.
  used_ = 0;
}

void OutputBuffer::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == capacity) {
      drain();
    }
    const std::size_t count = std::min(bytes.size(), capacity - used_);
    std::memcpy(&buffer_[used_], bytes.data(), count);
    used_ += count;
    bytes.remove_prefix(count);
  }
}

void OutputBuffer::put(char byte) {
  if (used_ == capacity) {
    drain();
  }
  buffer_[used_++] = byte;
}

bool OutputBuffer::flush() {
  drain();
  return error_ == 0;
}

void write_decimal(OutputBuffer& out, std::int64_t value) {
  // Fits the longest value, the minimum: a minus sign and 19 digits.
  std::array<char, 20> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.write(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void write_hex(OutputBuffer& out, std::uint64_t value, int min_digits) {
  std::array<char, 16> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
  const std::string_view hex(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
  // Signed, so a number longer than min_digits gets no zeros; 0x1a2b with 6 gets two, 001a2b.
  for (auto padding = static_cast<std::ptrdiff_t>(min_digits) - std::ssize(hex); padding > 0;
       --padding) {
    out.put('0');
  }
  out.write(hex);
}

}  // namespace songlist
