// The lines that end a run, as the tool and the page both write them, and the status each
// gives; the whole runs that lead to them are in run_test.cpp.
#include "messages.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "test_support.hpp"

namespace songlist {
namespace {

using testing::TestSink;

struct Written {
  int status;
  std::string text;
};

template <typename Write>
Written written(Write write) {
  TestSink sink;
  OutputBuffer out(sink);
  const int status = write(out);
  EXPECT_TRUE(out.flush());
  return {status, sink.text()};
}

TEST(Messages, HowAWalkEnded) {
  struct Case {
    WalkResult walked;
    int read_error;
    int status;
    std::string text;
  };
  const Case cases[] = {
      {{WalkEnd::complete, 0x2640}, 0, success_status, ""},
      {{WalkEnd::damaged, 0x25f7}, 0, failure_status, "c%s.bin damaged at 0x0025f7\n"},
      {{WalkEnd::damaged, 0x1234567}, 0, failure_status, "c%s.bin damaged at 0x1234567\n"},
      {{WalkEnd::read_failed, 9},
       EIO,
       failure_status,
       "c%s.bin cannot be read (Input/output error)\n"},
      // The listing stops only where output fails: there is nowhere to say so.
      {{WalkEnd::stopped, 9}, 0, failure_status, ""},
  };
  for (const Case& c : cases) {
    const Written message = written(
        [&](OutputBuffer& out) { return report_walk_end(out, "c%s.bin", c.walked, c.read_error); });
    EXPECT_EQ(message.status, c.status) << c.text;
    EXPECT_EQ(message.text, c.text);
  }
}

// The one message on standard error comes in one write, so that no other writer's bytes can
// fall between its path and its reason, for any path that Linux opens; a longer path still
// arrives whole.
TEST(Messages, ACatalogueThatIsStandardOutputIsSaidInOneWrite) {
  const std::string paths[] = {"", "c%s.bin", std::string(4096, 'p'), std::string(4097, 'q'),
                               std::string(70000, 'r')};
  for (const std::string& path : paths) {
    TestSink errors;
    EXPECT_EQ(report_catalogue_is_standard_output(errors, path), failure_status);
    EXPECT_EQ(errors.text(), path + " is also standard output\n") << path.size();
    if (path.size() <= 4096) {
      EXPECT_EQ(errors.writes(), 1U) << path.size();
    }
  }
}

TEST(Messages, ACatalogueNotIdentifiedIsUnknownUnlessAReadFailed) {
  const Written unknown =
      written([](OutputBuffer& out) { return report_unidentified(out, "x.bin", 0); });
  EXPECT_EQ(unknown.status, failure_status);
  EXPECT_EQ(unknown.text, "x.bin unknow file\n");
  const Written unread =
      written([](OutputBuffer& out) { return report_unidentified(out, "x.bin", EIO); });
  EXPECT_EQ(unread.status, failure_status);
  EXPECT_EQ(unread.text, "x.bin cannot be read (Input/output error)\n");
}

}  // namespace
}  // namespace songlist
