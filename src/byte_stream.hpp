// Where catalogue bytes come from and where output bytes go, so that the reader and the
// output buffer work the same over a file descriptor and over bytes a test holds in memory.
#pragma once

#include <cstddef>
#include <span>

namespace songlist {

// Stands for a descriptor where there is none, as an output in memory has none.
inline constexpr int no_descriptor = -1;

struct ReadResult {
  std::size_t count;  // bytes delivered; 0 with no error means end of file
  int error;          // errno value of a failed read, 0 otherwise
};

class ByteSource {
 public:
  // Delivers at least one byte into `into` (which is never empty), or reports end of file or
  // an error.
  virtual ReadResult read_some(std::span<unsigned char> into) = 0;

 protected:
  ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;
  ~ByteSource() = default;
};

class ByteSink {
 public:
  // Delivers every byte, or returns the errno value of the failure (0 on success).
  virtual int write_all(std::span<const char> bytes) = 0;

  // The file descriptor the bytes go into, so that a file that is also this sink's can be told;
  // no_descriptor for a sink that writes into no file, such as memory.
  [[nodiscard]] virtual int descriptor() const noexcept { return no_descriptor; }

 protected:
  ByteSink() = default;
  ByteSink(const ByteSink&) = default;
  ByteSink& operator=(const ByteSink&) = default;
  ~ByteSink() = default;
};

}  // namespace songlist
