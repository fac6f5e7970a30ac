// Waiting until a pipe is full, so that the next write into it finds no room: the way a slow
// reader meets a writer. POSIX only.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>

#include <chrono>
#include <functional>
#include <thread>

namespace songlist::testing {

// How many bytes the pipe holds at most (Linux says; 64 KiB elsewhere, as on Linux by default).
inline int pipe_capacity(int fd) {
#ifdef F_GETPIPE_SZ
  return ::fcntl(fd, F_GETPIPE_SZ);
#else
  static_cast<void>(fd);
  return 65536;
#endif
}

// Until the pipe whose reading end is `read_end` holds all it can take, or `stop_waiting` says
// to stop. Nothing signals a full pipe: what it holds is looked at every millisecond.
inline void wait_until_full(int read_end, const std::function<bool()>& stop_waiting) {
  const int capacity = pipe_capacity(read_end);
  int held = 0;
  while (capacity > 0 && !stop_waiting() && ::ioctl(read_end, FIONREAD, &held) == 0 &&
         held < capacity) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace songlist::testing
