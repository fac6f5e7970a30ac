#include "file_io.hpp"

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

// A 32-bit off_t cannot open a catalogue of 2 GiB or more, nor ask fstat about a file whose
// inode number needs more than 32 bits; CMakeLists.txt asks every target for 64 bits.
static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with _FILE_OFFSET_BITS=64");

// What differs between the platforms: the calls that open, read, write and close a descriptor,
// what a directory does, and how a file is told from another. Each platform's block defines the
// same helpers; the loops after them are the same everywhere. Within the POSIX block, Linux
// alone says which file a loop device reads.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace songlist {
namespace {

// _read and _write take an unsigned count and return an int.
constexpr std::size_t largest_transfer = INT_MAX;

unsigned transfer_size(std::size_t size) {
  return static_cast<unsigned>(std::min(size, largest_transfer));
}

int close_descriptor(int fd) {
  return ::_close(fd);
}

int read_descriptor(int fd, void* into, std::size_t size) {
  return ::_read(fd, into, transfer_size(size));
}

int write_descriptor(int fd, const void* bytes, std::size_t size) {
  return ::_write(fd, bytes, transfer_size(size));
}

// The C library's descriptors do not refuse a write for want of room (EAGAIN): should one, the
// write fails with it, as there is nothing to wait on.
int wait_until_writable(int /*fd*/) {
  return EAGAIN;
}

// Windows refuses to open a directory as a file (EACCES). A directory handle, made into a
// descriptor, opens instead; reading it fails, and the failure is reported as EISDIR.
int open_directory(const char* path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return -1;
  }
  HANDLE handle = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
  }
  return fd;
}

bool is_directory(int fd) {
  BY_HANDLE_FILE_INFORMATION information;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE &&
         ::GetFileInformationByHandle(handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The errno value of a failed read; the C library does not say that a directory was read.
int read_error(int fd) {
  return is_directory(fd) ? EISDIR : errno;
}

}  // namespace

// The path is UTF-8: the manifest makes it the process's code page, so the arguments arrive in
// it and the narrow calls here take it.
OpenResult open_for_reading(const char* path) {
  const int fd = ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd >= 0) {
    return {FileDescriptor(fd), 0};
  }
  const int error = errno;
  if (error == EACCES) {
    if (const int directory = open_directory(path); directory >= 0) {
      return {FileDescriptor(directory), 0};
    }
  }
  return {FileDescriptor(), error};
}

int standard_output() {
  // Text mode would write every "\n" as "\r\n".
  static_cast<void>(::_setmode(1, _O_BINARY));
  return 1;
}

int standard_error() {
  static_cast<void>(::_setmode(2, _O_BINARY));
  return 2;
}

// No inode here: a file is named by the serial number of its volume and its index there.
// Wine, for a handle it made from a Unix descriptor (standard output that a Unix shell
// redirected), knows neither the volume nor the path, only the index; there the file's size and
// its change time, which moves at every change of the file, stand in for the volume.
namespace {

struct FileIdentity {
  FILE_ID_INFO id;  // VolumeSerialNumber is 0 where the volume is not known
  LARGE_INTEGER size;
  LARGE_INTEGER change_time;
};

bool identify_by_index(HANDLE handle, FileIdentity& identity) {
  FILE_STANDARD_INFO standard;
  FILE_BASIC_INFO basic;
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &identity.id, sizeof identity.id) == 0 ||
      ::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) == 0 ||
      ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
    return false;
  }
  identity.size = standard.EndOfFile;
  identity.change_time = basic.ChangeTime;
  return true;
}

bool same_index(const FILE_ID_INFO& first, const FILE_ID_INFO& second) {
  const ULONGLONG first_volume = first.VolumeSerialNumber;
  const ULONGLONG second_volume = second.VolumeSerialNumber;
  return (first_volume == 0 || second_volume == 0 || first_volume == second_volume) &&
         std::equal(std::begin(first.FileId.Identifier), std::end(first.FileId.Identifier),
                    std::begin(second.FileId.Identifier));
}

bool same_identity(const FileIdentity& first, const FileIdentity& second) {
  return same_index(first.id, second.id) && first.size.QuadPart == second.size.QuadPart &&
         first.change_time.QuadPart == second.change_time.QuadPart;
}

// Wine gives a Unix pipe or FIFO its inode number as its index, and nothing else (no size, no
// change time): the same index on both sides is one pipe, which would hand the listing back to
// be read. Windows's own pipes, Wine's too, give no index, and are never taken for one another.
bool same_pipe(HANDLE output, HANDLE catalogue) {
  FILE_ID_INFO first;
  FILE_ID_INFO second;
  if (::GetFileInformationByHandleEx(output, FileIdInfo, &first, sizeof first) == 0 ||
      ::GetFileInformationByHandleEx(catalogue, FileIdInfo, &second, sizeof second) == 0) {
    return false;
  }
  const auto& index = first.FileId.Identifier;
  return std::any_of(std::begin(index), std::end(index), [](BYTE b) { return b != 0; }) &&
         same_index(first, second);
}

}  // namespace

SameFile same_file(int output_fd, int catalogue_fd) {
  // To _get_osfhandle a negative descriptor is a caller's mistake, which may end the process.
  if (output_fd < 0 || catalogue_fd < 0) {
    return {false, 0};
  }
  const auto output = reinterpret_cast<HANDLE>(::_get_osfhandle(output_fd));
  const auto catalogue = reinterpret_cast<HANDLE>(::_get_osfhandle(catalogue_fd));
  if (output == INVALID_HANDLE_VALUE || catalogue == INVALID_HANDLE_VALUE) {
    return {false, 0};
  }
  // Only a file on disk keeps what is written, and only a pipe hands it back; a console or NUL
  // on both sides is harmless.
  const DWORD output_type = ::GetFileType(output);
  const DWORD catalogue_type = ::GetFileType(catalogue);
  if (output_type == FILE_TYPE_PIPE && catalogue_type == FILE_TYPE_PIPE) {
    return {same_pipe(output, catalogue), 0};
  }
  if (output_type != FILE_TYPE_DISK || catalogue_type != FILE_TYPE_DISK) {
    return {false, 0};
  }
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  if (::GetFileInformationByHandle(output, &first) != 0 &&
      ::GetFileInformationByHandle(catalogue, &second) != 0) {
    return {first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
                first.nFileIndexHigh == second.nFileIndexHigh &&
                first.nFileIndexLow == second.nFileIndexLow,
            0};
  }
  FileIdentity output_identity;
  FileIdentity catalogue_identity;
  if (!identify_by_index(catalogue, catalogue_identity)) {
    return {false, EIO};
  }
  // An output that does not give even its index cannot be told from another file.
  return {identify_by_index(output, output_identity) &&
              same_identity(output_identity, catalogue_identity),
          0};
}

}  // namespace songlist

#else

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/loop.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

namespace songlist {
namespace {

int close_descriptor(int fd) {
  return ::close(fd);
}

ssize_t read_descriptor(int fd, void* into, std::size_t size) {
  return ::read(fd, into, size);
}

ssize_t write_descriptor(int fd, const void* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

// Standard output may come non-blocking (O_NONBLOCK, which a parent process in node or Python
// may leave on a pipe it shares): a full pipe is a reason to wait, not a failure.
int wait_until_writable(int fd) {
  pollfd writable{fd, POLLOUT, 0};
  while (::poll(&writable, 1, -1) < 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  return 0;  // writable, or gone: the next write says which
}

int read_error(int /*fd*/) {
  return errno;
}

}  // namespace

OpenResult open_for_reading(const char* path) {
  int fd = -1;
  do {
    // Opening a FIFO blocks until a writer arrives, and a signal may interrupt that wait.
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return {FileDescriptor(), errno};
  }
  return {FileDescriptor(fd), 0};
}

int standard_output() {
  struct stat status {};
  return ::fstat(STDOUT_FILENO, &status) == 0 ? STDOUT_FILENO : no_descriptor;
}

int standard_error() {
  struct stat status {};
  return ::fstat(STDERR_FILENO, &status) == 0 ? STDERR_FILENO : no_descriptor;
}

namespace {

// What keeps the bytes written to a descriptor, where they could be read back: a file keeps
// them; a pipe or FIFO hands them to its reader, so the listing would wait for ever for lines
// it has not written yet; a disk keeps them whatever device node names it. A terminal or
// /dev/null keeps nothing that could be read back, and is none of these.
enum class Keeper { none, file, pipe, disk };

struct Storage {
  Keeper keeper;
  dev_t device;  // a file's or pipe's device, a disk's own device number
  ino_t inode;   // a file's or pipe's inode; 0 for a disk
  bool operator==(const Storage&) const = default;
};

#ifdef __linux__

// A loop device reads and writes the file it is attached to, so it is that file, known by the
// device and inode that the kernel gives for it. False for any other device, and for a loop
// device with no file attached.
bool attached_file(int fd, const struct stat& device, Storage& file) {
  loop_info64 attached{};
  if (major(device.st_rdev) != LOOP_MAJOR || ::ioctl(fd, LOOP_GET_STATUS64, &attached) != 0) {
    return false;
  }
  file = {Keeper::file, static_cast<dev_t>(attached.lo_device),
          static_cast<ino_t>(attached.lo_inode)};
  return true;
}

#else

bool attached_file(int /*fd*/, const struct stat& /*device*/, Storage& /*file*/) {
  return false;
}

#endif

Storage storage_of(int fd, const struct stat& status) {
  if (S_ISREG(status.st_mode)) {
    return {Keeper::file, status.st_dev, status.st_ino};
  }
  if (S_ISFIFO(status.st_mode)) {
    return {Keeper::pipe, status.st_dev, status.st_ino};
  }
  if (S_ISBLK(status.st_mode)) {
    if (Storage file{}; attached_file(fd, status, file)) {
      return file;
    }
    return {Keeper::disk, status.st_rdev, 0};
  }
  return {Keeper::none, 0, 0};
}

}  // namespace

SameFile same_file(int output_fd, int catalogue_fd) {
  if (output_fd < 0 || catalogue_fd < 0) {
    return {false, 0};
  }
  struct stat catalogue {};
  if (::fstat(catalogue_fd, &catalogue) != 0) {
    return {false, errno};
  }
  // standard_output() gives no descriptor for an output that cannot be asked, and an open
  // descriptor keeps answering.
  struct stat output {};
  if (::fstat(output_fd, &output) != 0) {
    return {false, 0};
  }
  const Storage kept = storage_of(catalogue_fd, catalogue);
  return {kept.keeper != Keeper::none && storage_of(output_fd, output) == kept, 0};
}

}  // namespace songlist

#endif

namespace songlist {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) {
    // Read-only: a failed close loses nothing.
    static_cast<void>(close_descriptor(fd_));
  }
}

ReadResult FileSource::read_some(std::span<unsigned char> into) {
  while (true) {
    const auto count = read_descriptor(fd_, into.data(), into.size());
    if (count >= 0) {
      return {static_cast<std::size_t>(count), 0};
    }
    if (errno != EINTR) {
      return {0, read_error(fd_)};
    }
  }
}

int FileSink::write_all(std::span<const char> bytes) {
  if (fd_ < 0) {
    return EBADF;  // a closed standard output: standard_output() gave no descriptor
  }
  while (!bytes.empty()) {
    const auto count = write_descriptor(fd_, bytes.data(), bytes.size());
    if (count < 0) {
      const int error = errno;
      if (error == EINTR) {
        continue;
      }
      if (error != EAGAIN && error != EWOULDBLOCK) {
        return error;
      }
      if (const int wait_error = wait_until_writable(fd_); wait_error != 0) {
        return wait_error;
      }
      continue;
    }
    if (count == 0) {
      return EIO;  // a device that takes nothing would otherwise be retried forever
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace songlist
