// Standard output through one fixed buffer, handed to the sink in large blocks. A failed write
// is remembered and everything after it is dropped, so the run can end with an honest status.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "byte_stream.hpp"

namespace songlist {

class OutputBuffer {
 public:
  // The buffer is part of the object, so that a line is written with no extra load of where it
  // is; the tool's one output is static, since a small stack (ulimit -s) could not hold it.
  static constexpr std::size_t capacity = std::size_t{128} * 1024;

  explicit OutputBuffer(ByteSink& sink) noexcept : sink_(sink) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() = default;

  // Room for `count` bytes (at most capacity) in one piece; `commit` says how far it was filled.
  char* reserve(std::size_t count) {
    if (capacity - used_ < count) {
      drain();
    }
    return &buffer_[used_];
  }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

  void write(std::string_view bytes);
  void put(char byte);

  // Hands everything buffered to the sink; true when all that was ever written arrived.
  bool flush();
  [[nodiscard]] bool failed() const noexcept { return error_ != 0; }

 private:
  void drain();

  ByteSink& sink_;
  std::array<char, capacity> buffer_;  // written before it is read: no need to clear it
  std::size_t used_ = 0;
  int error_ = 0;
};

void write_decimal(OutputBuffer& out, std::int64_t value);
// Lower-case hexadecimal, padded on the left with zeros to at least `min_digits` digits.
void write_hex(OutputBuffer& out, std::uint64_t value, int min_digits);

}  // namespace songlist
