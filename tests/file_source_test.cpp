// FileSource on descriptors whose reads really fail: a directory, whose first read fails, and
// (on Linux) memory read through /proc/self/mem up to a page that is not mapped, where the bytes
// before the page arrive and the read after them fails. The in-memory source shows how the run
// reports a failed read; these show that the file source reports one at all, with no byte.
#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "expected_listing.hpp"
#include "file_io.hpp"
#include "first_difference.hpp"
#include "output.hpp"
#include "run.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using testing::TestSink;

TEST(FileSource, AFailedReadDeliversNoByteAndTheReason) {
  const testing::TempFile file("");
  const std::string dir = file.path() + "-dir";
  std::filesystem::create_directory(dir);
  {
    const OpenResult opened = open_for_reading(dir.c_str());
    ASSERT_TRUE(opened.file.is_open()) << opened.error;
    FileSource source(opened.file.get());
    std::array<unsigned char, 64> into{};
    for (int attempt = 0; attempt < 2; ++attempt) {
      const ReadResult result = source.read_some(into);
      EXPECT_EQ(result.count, 0U);
      EXPECT_EQ(result.error, EISDIR);
    }
  }
  std::filesystem::remove(dir);
}

#ifdef __linux__

// `size` bytes of memory that end where an unmapped page begins.
class MemoryBeforeAHole {
 public:
  explicit MemoryBeforeAHole(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    mapped_ = (size + page - 1) / page * page;
    void* start =
        ::mmap(nullptr, mapped_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
      throw std::runtime_error("mmap");
    }
    start_ = static_cast<unsigned char*>(start);
    ::munmap(start_ + mapped_, page);
    data_ = start_ + (mapped_ - size);
  }
  MemoryBeforeAHole(const MemoryBeforeAHole&) = delete;
  MemoryBeforeAHole& operator=(const MemoryBeforeAHole&) = delete;
  ~MemoryBeforeAHole() { ::munmap(start_, mapped_); }

  [[nodiscard]] unsigned char* data() const { return data_; }
  [[nodiscard]] const unsigned char* hole() const { return start_ + mapped_; }

 private:
  unsigned char* start_ = nullptr;
  std::size_t mapped_ = 0;
  unsigned char* data_ = nullptr;
};

// /proc/self/mem positioned at `at`; lseek64, since addresses may pass the largest 32-bit off_t.
bool seek_to(int fd, const void* at) {
  const auto offset = static_cast<off64_t>(reinterpret_cast<std::uintptr_t>(at));
  return ::lseek64(fd, offset, SEEK_SET) == offset;
}

// A catalogue whose bytes end in the third stream buffer, read from memory where the next page
// is not mapped: every record read whole is listed, then the failed read is reported with its
// reason. A source that took the failure for the end of the file would report damage instead.
TEST(FileSource, AReadThatFailsMidCatalogueIsReportedAfterTheWholeRecords) {
  const CatalogueEdition& edition = edition_table[0];
  const auto songs = testing::songs_of_every_language(edition);
  const std::string catalogue = testing::build_catalogue(edition, songs).bytes();
  const std::size_t readable = 2 * CatalogueStream::buffer_size + 1000;
  ASSERT_LT(readable, catalogue.size());
  const MemoryBeforeAHole memory(readable);
  std::memcpy(memory.data(), catalogue.data(), readable);

  const OpenResult opened = open_for_reading("/proc/self/mem");
  if (!opened.file.is_open()) {
    GTEST_SKIP() << "/proc/self/mem cannot be opened: " << std::strerror(opened.error);
  }
  const int fd = opened.file.get();
  std::array<unsigned char, 16> probe{};
  if (!seek_to(fd, memory.data()) || ::read(fd, probe.data(), probe.size()) != 16 ||
      std::memcmp(probe.data(), catalogue.data(), probe.size()) != 0 ||
      !seek_to(fd, memory.hole()) || ::read(fd, probe.data(), probe.size()) >= 0) {
    GTEST_SKIP() << "this system does not read its own memory through /proc/self/mem, or "
                    "reads unmapped memory";
  }

  ASSERT_TRUE(seek_to(fd, memory.data()));
  FileSource source(fd);
  testing::StreamWithOwnBuffer stream(source);
  TestSink sink;
  OutputBuffer out(sink);
  EXPECT_EQ(list_catalogue("c.bin", *find_language('K'), stream, RunOutput{out, out, out}).status,
            1);
  ASSERT_TRUE(out.flush());

  std::vector<testing::Song> whole;
  for (std::size_t end = static_cast<std::size_t>(edition.records_offset);
       const testing::Song& song : songs) {
    end += SongRecord::header_size + song.title.size();
    if (end > readable) {
      break;
    }
    whole.push_back(song);
  }
  EXPECT_SAME_BYTES(sink.text(), testing::expected_summary(edition, 'K') +
                                     testing::expected_listing(whole, *find_language('K')) +
                                     "c.bin cannot be read (" + std::strerror(EIO) + ")\n");
}

#else

TEST(FileSource, AReadThatFailsMidCatalogueIsReportedAfterTheWholeRecords) {
  GTEST_SKIP() << "only Linux reads a process's memory through /proc/self/mem";
}

#endif

}  // namespace
}  // namespace songlist
