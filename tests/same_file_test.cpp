// same_file on real descriptors where one side cannot be asked what it is. POSIX only: CMake
// builds this file everywhere but Windows, whose C library may end a process that names a
// closed descriptor. The cases that the real binary meets (the catalogue as its own output
// through a file, a disk, a pipe or a FIFO, and a closed standard output) are in cli_test.cpp.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "file_io.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

// A catalogue that fstat cannot describe (a 32-bit inode number or size did that once) cannot
// be told from standard output: that is a failure to report, never "another file".
TEST(SameFile, ACatalogueThatCannotBeAskedIsAFailureNotAnotherFile) {
  const testing::TempFile file("catalogue");
  const OpenResult output = open_for_reading(file.path().c_str());
  ASSERT_TRUE(output.file.is_open());
  int closed = -1;
  {
    const OpenResult catalogue = open_for_reading(file.path().c_str());
    closed = catalogue.file.get();
  }
  const SameFile result = same_file(output.file.get(), closed);
  EXPECT_FALSE(result.same);
  EXPECT_EQ(result.error, EBADF);
}

}  // namespace
}  // namespace songlist
