// A byte source over catalogue bytes held in memory and a sink that keeps output in memory, for
// a catalogue that is not a file: the page's, or bytes a test or the fuzzer holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

#include "byte_stream.hpp"

namespace songlist {

// Hands out the bytes in order, as many as each read has room for.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const unsigned char> bytes) noexcept : bytes_(bytes) {}

  ReadResult read_some(std::span<unsigned char> into) override {
    const std::size_t count = std::min(into.size(), bytes_.size() - delivered_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(delivered_), count, into.begin());
    delivered_ += count;
    return {count, 0};
  }

  [[nodiscard]] std::size_t delivered() const noexcept { return delivered_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t delivered_ = 0;
};

// Keeps every byte written, in order; a write fails only where memory runs out (it throws).
class MemorySink final : public ByteSink {
 public:
  int write_all(std::span<const char> bytes) override {
    text_.append(bytes.data(), bytes.size());
    return 0;
  }

  [[nodiscard]] const std::string& text() const noexcept { return text_; }

 private:
  std::string text_;
};

}  // namespace songlist
