// The system-call layer: opening the catalogue, reading it, writing standard output and error,
// and telling whether two descriptors are one file. What differs between POSIX systems and
// Windows lives here, in one block for each in file_io.cpp, and nowhere else.
#pragma once

#include <span>

#include "byte_stream.hpp"

namespace songlist {

// Owns an open file descriptor and closes it on every path out of its scope.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  [[nodiscard]] int get() const noexcept { return fd_; }
  [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }

 private:
  int fd_ = no_descriptor;
};

struct OpenResult {
  FileDescriptor file;
  int error;  // errno value when the file could not be opened
};

// Opens a path for reading, bytes exactly as stored; a path is only ever a name, never a format.
// On Windows the file is opened in binary mode (no line-end translation, 0x1A is data), and a
// directory opens, as on Linux, so that reading it fails with EISDIR.
OpenResult open_for_reading(const char* path);

// The descriptor of standard output, ready to carry bytes exactly as written: on Windows it is
// switched to binary mode first. Call it before anything is written, and before the catalogue is
// opened: on POSIX systems a standard output that is closed (or cannot be asked what it is)
// gives no_descriptor, so that the catalogue, which then takes descriptor 1, is not taken for
// it, and every write fails.
int standard_output();

// The descriptor of standard error, for the one message that cannot go to standard output; on
// Windows it is switched to binary mode, as standard output is. As with standard output, a
// closed standard error gives no_descriptor, so that a catalogue that takes descriptor 2 is not
// taken for it.
int standard_error();

struct SameFile {
  bool same;
  int error;  // errno value when the catalogue could not be asked what it is; `same` is false then
};

// Whether the open catalogue is the file that standard output writes into, so that listing it
// would read back its own lines or write over records not yet read: one regular file (the same
// device and inode on POSIX systems; on Windows the same volume and file index), one disk
// through any of its device nodes, or one pipe or FIFO. A terminal or a null device on both
// sides is not: it keeps nothing to read back. Never the same when either is no_descriptor.
SameFile same_file(int output_fd, int catalogue_fd);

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
  [[nodiscard]] int descriptor() const noexcept override { return fd_; }

 private:
  int fd_;
};

}  // namespace songlist
