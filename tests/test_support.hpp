// Files, the in-memory sources and sinks, and the record areas that the tests build their
// catalogues and runs on.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "file_io.hpp"
#include "run.hpp"
#include "stream_with_own_buffer.hpp"
#include "test_streams.hpp"
#include "write_file.hpp"

namespace songlist::testing {

using support::StreamWithOwnBuffer;
using support::TestSink;
using support::TestSource;

// The record codes of the languages that the tests name, written out rather than read from the
// language table, so that a wrong row in the table shows.
inline constexpr std::uint8_t chinese = 0x03;
inline constexpr std::uint8_t english = 0x12;
inline constexpr std::uint8_t korean = 0x00;
inline constexpr std::uint8_t vietnamese = 0x13;

// A record area alone, with no header: records from offset 0.
inline support::CatalogueBuilder records() {
  return {0, 0};
}

// Where a walk finds `song_count` records in such a record area alone.
inline CatalogueEdition records_from_start(std::int32_t song_count) {
  return {song_count, 0};
}

// The whole run, with a stream buffer of its own and no output descriptor. Standard error
// takes a message only when the catalogue is also the output's file, which an output with no
// descriptor never is; one that arrives anyway fails the test, as an exception.
inline int run_tool(std::span<const char* const> args, OutputBuffer& out) {
  const auto stream_buffer = std::make_unique<CatalogueStream::Buffer>();
  TestSink errors;
  const int status = run(args, out, no_descriptor, errors, *stream_buffer);
  if (!errors.text().empty()) {
    throw std::logic_error("written to standard error: " + errors.text());
  }
  return status;
}

// A file in the temporary directory holding given bytes, removed when the test is done.
class TempFile {
 public:
  explicit TempFile(std::string_view bytes) {
#ifdef _WIN32
    const char* dir = std::getenv("TEMP");
    const char* fallback = ".";
#else
    const char* dir = std::getenv("TMPDIR");
    const char* fallback = "/tmp";
#endif
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : fallback) + "/songlist-test-XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      throw std::runtime_error("cannot create a temporary file");
    }
    ::close(fd);
    if (!support::write_file(path_.c_str(), bytes)) {
      ::unlink(path_.c_str());
      throw std::runtime_error("cannot write a temporary file");
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    ::unlink(path_.c_str());
  }

  [[nodiscard]] const std::string& path() const {
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace songlist::testing
