// Byte sources and sinks over memory, so the reader and the output buffer can run on bytes a
// test, a benchmark or the fuzzer holds, read in chunks of any size.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "byte_stream.hpp"

namespace songlist::support {

// Catalogue bytes held in memory, delivered at most `chunk` bytes a read, as a pipe would;
// optionally a read error once `fail_after` bytes have been delivered.
class MemorySource final : public ByteSource {
 public:
  static constexpr std::size_t never = static_cast<std::size_t>(-1);

  explicit MemorySource(std::string_view bytes, std::size_t chunk = 4096,
                        std::size_t fail_after = never, int error = EIO)
      : bytes_(bytes), chunk_(chunk), fail_after_(fail_after), error_(error) {}

  ReadResult read_some(std::span<unsigned char> into) override {
    ++reads_;
    if (delivered_ >= fail_after_) {
      return {0, error_};
    }
    std::size_t count = std::min({into.size(), chunk_, bytes_.size() - delivered_});
    count = std::min(count, fail_after_ - delivered_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(delivered_), count, into.begin());
    delivered_ += count;
    if (count == 0) {
      ++end_of_file_answers_;
    }
    return {count, 0};
  }

  [[nodiscard]] std::size_t reads() const { return reads_; }
  [[nodiscard]] std::size_t delivered() const { return delivered_; }
  [[nodiscard]] std::size_t end_of_file_answers() const { return end_of_file_answers_; }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::size_t fail_after_;
  int error_;
  std::size_t delivered_ = 0;
  std::size_t reads_ = 0;
  std::size_t end_of_file_answers_ = 0;
};

// Collects output; optionally fails with `error` once `fail_after` bytes have arrived.
class StringSink final : public ByteSink {
 public:
  static constexpr std::size_t never = static_cast<std::size_t>(-1);

  explicit StringSink(std::size_t fail_after = never, int error = ENOSPC)
      : fail_after_(fail_after), error_(error) {}

  int write_all(std::span<const char> bytes) override {
    ++writes_;
    if (text.size() + bytes.size() > fail_after_) {
      return error_;
    }
    text.append(bytes.data(), bytes.size());
    return 0;
  }

  [[nodiscard]] std::size_t writes() const { return writes_; }

  std::string text;

 private:
  std::size_t fail_after_;
  int error_;
  std::size_t writes_ = 0;
};

}  // namespace songlist::support
