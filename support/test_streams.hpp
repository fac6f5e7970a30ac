// The in-memory source and sink as the tests need them: a source that reads in chunks of any
// size, as a pipe does, and either can be made to fail at a given byte.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "byte_stream.hpp"
#include "memory_streams.hpp"

namespace songlist::support {

inline constexpr std::size_t never = static_cast<std::size_t>(-1);

// Catalogue bytes held in memory, delivered at most `chunk` bytes a read; optionally a read
// error once `fail_after` bytes have been delivered.
class TestSource final : public ByteSource {
 public:
  explicit TestSource(std::string_view bytes, std::size_t chunk = 4096,
                      std::size_t fail_after = never, int error = EIO)
      : bytes_(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())),
        chunk_(chunk),
        fail_after_(fail_after),
        error_(error) {}

  ReadResult read_some(std::span<unsigned char> into) override {
    ++reads_;
    if (delivered() >= fail_after_) {
      return {0, error_};
    }
    const ReadResult result =
        bytes_.read_some(into.first(std::min({into.size(), chunk_, fail_after_ - delivered()})));
    if (result.count == 0) {
      ++end_of_file_answers_;
    }
    return result;
  }

  [[nodiscard]] std::size_t reads() const { return reads_; }
  [[nodiscard]] std::size_t delivered() const { return bytes_.delivered(); }
  [[nodiscard]] std::size_t end_of_file_answers() const { return end_of_file_answers_; }

 private:
  MemorySource bytes_;
  std::size_t chunk_;
  std::size_t fail_after_;
  int error_;
  std::size_t reads_ = 0;
  std::size_t end_of_file_answers_ = 0;
};

// Collects output; optionally fails with `error` once `fail_after` bytes have arrived.
class TestSink final : public ByteSink {
 public:
  explicit TestSink(std::size_t fail_after = never, int error = ENOSPC)
      : fail_after_(fail_after), error_(error) {}

  int write_all(std::span<const char> bytes) override {
    ++writes_;
    if (text().size() + bytes.size() > fail_after_) {
      return error_;
    }
    return kept_.write_all(bytes);
  }

  [[nodiscard]] const std::string& text() const { return kept_.text(); }
  [[nodiscard]] std::size_t writes() const { return writes_; }

 private:
  MemorySink kept_;
  std::size_t fail_after_;
  int error_;
  std::size_t writes_ = 0;
};

}  // namespace songlist::support
