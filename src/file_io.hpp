// The system-call layer: opening the catalogue, reading it and writing standard output.
#pragma once

#include <span>

#include "byte_stream.hpp"

namespace songlist {

// Owns an open file descriptor and closes it on every path out of its scope.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  [[nodiscard]] int get() const noexcept { return fd_; }
  [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }
  int release() noexcept;

 private:
  int fd_ = -1;
};

struct OpenResult {
  FileDescriptor file;
  int error;  // errno value when the file could not be opened
};

// Opens a path for reading, bytes exactly as stored; a path is only ever a name, never a format.
OpenResult open_for_reading(const char* path);

class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) noexcept : fd_(fd) {}
  ReadResult read_some(std::span<unsigned char> into) override;

 private:
  int fd_;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(int fd) noexcept : fd_(fd) {}
  int write_all(std::span<const char> bytes) override;

 private:
  int fd_;
};

}  // namespace songlist
