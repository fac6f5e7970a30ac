// FileSink on a real file descriptor whose writes come back short or fail with EINTR: a pipe
// that a slow reader drains while it interrupts the writing thread with a signal whose handler
// was installed without SA_RESTART. Then a non-blocking pipe that is full, and a pipe whose
// reader is gone. POSIX only: CMake builds this file everywhere but Windows.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue.hpp"
#include "expected_listing.hpp"
#include "file_io.hpp"
#include "first_difference.hpp"
#include "full_pipe.hpp"
#include "output.hpp"
#include "run.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

std::atomic<int> interruptions{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler counts without locks");

extern "C" void count_interruption(int /*signal*/) {
  interruptions.fetch_add(1, std::memory_order_relaxed);
}

struct PipeRun {
  std::string received;  // every byte the reader got, in order
  int interruptions;     // signals that reached the writing thread
};

// Runs `write` on this thread, handing it the writing end of a pipe whose other end a reader
// thread drains a page at a time. Before each read the reader lets the pipe fill and the write
// block, then interrupts it twice: once while the write has moved bytes, so it returns short,
// and once while the next write has moved none, so it fails with EINTR.
template <typename Write>
PipeRun through_an_interrupted_pipe(Write write) {
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0) {
    ADD_FAILURE() << "pipe: " << errno;
    return {};
  }
#ifdef F_SETPIPE_SZ
  // As small as a pipe goes (a page), so that a write blocks, and is cut, every page.
  static_cast<void>(::fcntl(fds[1], F_SETPIPE_SZ, 4096));
#endif
  struct sigaction action {};
  action.sa_handler = count_interruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the interrupted write returns to the caller
  struct sigaction previous {};
  if (::sigaction(SIGUSR1, &action, &previous) != 0) {
    ADD_FAILURE() << "sigaction: " << errno;
    return {};
  }
  interruptions = 0;
  const pthread_t writer = ::pthread_self();
  std::atomic<bool> written{false};
  std::string received;
  std::thread reader([&] {
    std::array<char, 4096> buffer{};
    while (true) {
      for (int i = 0; i < 2 && !written; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::pthread_kill(writer, SIGUSR1);
      }
      const ssize_t count = ::read(fds[0], buffer.data(), buffer.size());
      if (count <= 0) {
        break;  // the writing end is closed: everything has been read
      }
      received.append(buffer.data(), static_cast<std::size_t>(count));
    }
  });
  write(fds[1]);
  written = true;
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  ::sigaction(SIGUSR1, &previous, nullptr);
  return {received, interruptions.load()};
}

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  }
  return bytes;
}

// Without this, the other tests here could pass on writes that were never cut.
TEST(InterruptedPipe, CutsAPlainWriteShort) {
  const std::string bytes = pattern(1024 * 1024);  // more than any pipe holds
  ssize_t result = 0;
  const PipeRun run = through_an_interrupted_pipe(
      [&](int fd) { result = ::write(fd, bytes.data(), bytes.size()); });
  EXPECT_GT(run.interruptions, 0);
  ASSERT_GT(result, 0) << "a first write that moved no byte";
  EXPECT_LT(static_cast<std::size_t>(result), bytes.size());
  EXPECT_EQ(run.received.size(), static_cast<std::size_t>(result));
}

TEST(FileSink, DeliversEveryByteThroughShortAndInterruptedWrites) {
  const std::string bytes = pattern(300 * 1024);
  int error = -1;
  const PipeRun run =
      through_an_interrupted_pipe([&](int fd) { error = FileSink(fd).write_all(bytes); });
  EXPECT_EQ(error, 0);
  EXPECT_GT(run.interruptions, 2);
  EXPECT_SAME_BYTES(run.received, bytes);
}

// The whole run writing standard output through FileSink, several buffers' worth: every line
// arrives and the status is success.
TEST(FileSink, ARunOverAnInterruptedPipeListsWhole) {
  const CatalogueEdition& edition = edition_table[1];
  std::vector<testing::Song> songs;
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    songs.push_back(
        {0x12, static_cast<std::uint16_t>(i),
         std::string(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26))});
  }
  const testing::TempFile file(testing::build_catalogue(edition, songs).bytes());
  const std::string expected = testing::expected_summary(edition, 'E') +
                               testing::expected_listing(songs, *find_language('E'));
  ASSERT_GT(expected.size(), 3 * OutputBuffer::capacity);
  const std::vector<const char*> args = {"songlist", file.path().c_str(), "E"};
  int status = -1;
  const PipeRun run = through_an_interrupted_pipe([&](int fd) {
    FileSink sink(fd);
    OutputBuffer out(sink);
    status = testing::run_tool(args, out);
  });
  EXPECT_EQ(status, 0);
  EXPECT_GT(run.interruptions, 2);
  EXPECT_SAME_BYTES(run.received, expected);
}

// A pipe with O_NONBLOCK set, as a parent process in node or Python may leave standard output,
// whose reader lets it fill before each read, so that the writer meets a full pipe (EAGAIN).
// `reader_leaves` makes the reader close its end the first time instead, while the writer waits.
template <typename Write>
std::string through_a_full_nonblocking_pipe(Write write, bool reader_leaves = false) {
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0 ||
      ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK) != 0) {
    ADD_FAILURE() << "pipe: " << errno;
    return {};
  }
  std::atomic<bool> written{false};
  std::string received;
  std::thread reader([&] {
    std::array<char, 4096> buffer{};
    while (true) {
      testing::wait_until_full(fds[0], [&] { return written.load(); });
      if (reader_leaves) {
        ::close(fds[0]);
        return;
      }
      // Everything the pipe holds, so that it fills up again from empty.
      int held = 0;
      ::ioctl(fds[0], FIONREAD, &held);
      do {
        const ssize_t count = ::read(fds[0], buffer.data(), buffer.size());
        if (count <= 0) {
          return;  // the writing end is closed: everything has been read
        }
        received.append(buffer.data(), static_cast<std::size_t>(count));
        held -= static_cast<int>(count);
      } while (held > 0);
    }
  });
  write(fds[1]);
  written = true;
  ::close(fds[1]);
  reader.join();
  if (!reader_leaves) {
    ::close(fds[0]);
  }
  return received;
}

TEST(FileSink, WaitsForAFullNonBlockingPipeAndDeliversEveryByte) {
  const std::string bytes = pattern(1024 * 1024);  // many pipes' worth
  int error = -1;
  const std::string received =
      through_a_full_nonblocking_pipe([&](int fd) { error = FileSink(fd).write_all(bytes); });
  EXPECT_EQ(error, 0);
  EXPECT_SAME_BYTES(received, bytes);
}

// Where SIGPIPE is ignored, a reader that has gone away makes the write fail with EPIPE
// instead of killing the process, and the run ends with the failure status.
TEST(FileSink, AReaderThatIsGoneWhereSigpipeIsIgnoredFailsTheRun) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  ::close(fds[0]);
  FileSink sink(fds[1]);
  EXPECT_EQ(sink.write_all(std::string_view("x")), EPIPE);
  OutputBuffer out(sink);
  EXPECT_EQ(testing::run_tool(std::vector<const char*>{"songlist"}, out), 1);
  ::close(fds[1]);

  // The same while the writer waits for a full non-blocking pipe: the wait ends, and so does
  // the write, with EPIPE.
  int error = -1;
  through_a_full_nonblocking_pipe(
      [&](int fd) { error = FileSink(fd).write_all(pattern(1024 * 1024)); }, true);
  EXPECT_EQ(error, EPIPE);
  ::sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace
}  // namespace songlist
