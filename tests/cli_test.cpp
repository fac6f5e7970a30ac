// The real binary, as scripts run it: what only a real process shows. The exit status and
// nothing ever on standard error, for a few representative runs whose exact bytes are checked
// too; signals, FIFOs and standard input, and /dev/full. What each message says, for every
// case, is tested on the run sequence in run_test.cpp, and how headers are read in
// catalogue_test.cpp.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.hpp"
#include "expected_listing.hpp"
#include "first_difference.hpp"
#include "process.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::run_process;
using testing::songlist_command;
using testing::TempFile;

const CatalogueEdition& first_edition = edition_table[0];
const CatalogueEdition& second_edition = edition_table[1];

std::string whole_catalogue(const CatalogueEdition& edition) {
  return testing::build_catalogue(edition, testing::songs_of_every_language(edition)).bytes();
}

std::string expected_output(const CatalogueEdition& edition, char letter) {
  const LanguageEntry language = *find_language(letter);
  return testing::expected_summary(edition, letter) +
         testing::expected_listing(testing::songs_of_every_language(edition), language);
}

struct CliCase {
  const char* name;
  std::string catalogue;           // written to a file whose path is the first argument
  std::vector<std::string> extra;  // further arguments
  int status;
  std::string out;  // "@" stands for the catalogue's path
};

void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.name;
}

class Cli : public ::testing::TestWithParam<CliCase> {};

TEST_P(Cli, ExitStatusAndExactOutput) {
  const CliCase& c = GetParam();
  const TempFile file(c.catalogue);
  std::vector<std::string> args = {file.path()};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  std::string expected = c.out;
  if (const auto at = expected.find('@'); at != std::string::npos) {
    expected.replace(at, 1, file.path());
  }
  const ProcessResult result = run_process(songlist_command(args));
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_SAME_BYTES(result.out, expected);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Cli,
    ::testing::Values(CliCase{"first_edition_c",
                              whole_catalogue(first_edition),
                              {"C"},
                              0,
                              expected_output(first_edition, 'C')},
                      CliCase{"second_edition_v",
                              whole_catalogue(second_edition),
                              {"V"},
                              0,
                              expected_output(second_edition, 'V')},
                      CliCase{"second_edition_5",
                              whole_catalogue(second_edition),
                              {"5"},
                              0,
                              expected_output(second_edition, '5')},
                      CliCase{"damaged",
                              support::CatalogueBuilder(30534, 0x1000).bytes(),
                              {"E"},
                              1,
                              "30534 songs (E), read from 0x0025e0\n@ damaged at 0x0025e0\n"}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(CliUsage, WithoutArguments) {
  const ProcessResult result = run_process(songlist_command({}));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "Usage: " SONGLIST_BINARY " <filename> C|E|F|J|K|S|V|5\n");
  EXPECT_EQ(result.err, "");
}

TEST(CliUsage, WithAnEmptyArgumentListNamesTheTool) {
  const ProcessResult result = run_process({});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "Usage: songlist <filename> C|E|F|J|K|S|V|5\n");
  EXPECT_EQ(result.err, "");
}

TEST(CliOutput, AFullDiskIsAFailureWithNothingOnStandardError) {
  const TempFile file(whole_catalogue(first_edition));
  ProcessOptions options;
  options.stdout_path = "/dev/full";
  for (const char* letter : {"E", "x"}) {
    const ProcessResult result = run_process(songlist_command({file.path(), letter}), options);
    EXPECT_EQ(result.exit_status, 1) << letter;
    EXPECT_EQ(result.err, "");
  }
  const ProcessResult usage = run_process(songlist_command({}), options);
  EXPECT_EQ(usage.exit_status, 1);
}

TEST(CliOutput, AReaderThatGoesAwayEndsTheToolQuietly) {
  std::vector<testing::Song> songs;
  for (int i = 0; i < first_edition.song_count; ++i) {
    songs.push_back({0x12, static_cast<std::uint16_t>(i), std::string(200, 'e')});
  }
  const TempFile file(testing::build_catalogue(first_edition, songs).bytes());
  ProcessOptions options;
  options.stop_reading_after = 100;
  const ProcessResult result = run_process(songlist_command({file.path(), "E"}), options);
  EXPECT_EQ(result.signal, SIGPIPE);
  EXPECT_EQ(result.err, "");
}

// A named pipe in a fresh temporary directory, fed by a thread.
class Fifo {
 public:
  explicit Fifo(std::string bytes) : bytes_(std::move(bytes)) {
    std::string dir = "/tmp/songlist-fifo-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
      throw std::runtime_error("mkdtemp");
    }
    dir_ = dir;
    path_ = dir_ + "/catalogue";
    if (::mkfifo(path_.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo");
    }
    writer_ = std::thread([this] {
      std::ofstream fifo(path_, std::ios::binary);
      fifo.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    });
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;
  ~Fifo() {
    writer_.join();
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string bytes_;
  std::string dir_;
  std::string path_;
  std::thread writer_;
};

TEST(CliPipes, AFifoAndStandardInputGiveTheFileOutput) {
  const std::string catalogue = whole_catalogue(second_edition);
  const TempFile file(catalogue);
  const ProcessResult from_file = run_process(songlist_command({file.path(), "J"}));
  ASSERT_EQ(from_file.exit_status, 0);
  ASSERT_SAME_BYTES(from_file.out, expected_output(second_edition, 'J'));
  {
    const Fifo fifo(catalogue);
    const ProcessResult from_fifo = run_process(songlist_command({fifo.path(), "J"}));
    EXPECT_EQ(from_fifo.exit_status, 0);
    EXPECT_SAME_BYTES(from_fifo.out, from_file.out);
    EXPECT_EQ(from_fifo.err, "");
  }
  {
    const Fifo fifo(catalogue);
    ProcessOptions options;
    options.stdin_path = fifo.path();
    const ProcessResult from_stdin = run_process(songlist_command({"/dev/stdin", "J"}), options);
    EXPECT_EQ(from_stdin.exit_status, 0);
    EXPECT_SAME_BYTES(from_stdin.out, from_file.out);
    EXPECT_EQ(from_stdin.err, "");
  }
  ProcessOptions redirected;
  redirected.stdin_path = file.path();
  const ProcessResult from_redirect =
      run_process(songlist_command({"/dev/stdin", "J"}), redirected);
  EXPECT_EQ(from_redirect.exit_status, 0);
  EXPECT_SAME_BYTES(from_redirect.out, from_file.out);
}

TEST(CliPipes, ADamagedCatalogueThroughAFifoIsReportedTheSame) {
  const std::string catalogue = whole_catalogue(first_edition);
  const std::string cut = catalogue.substr(0, catalogue.size() - 1);
  const TempFile file(cut);
  const Fifo fifo(cut);
  const ProcessResult from_file = run_process(songlist_command({file.path(), "K"}));
  const ProcessResult from_fifo = run_process(songlist_command({fifo.path(), "K"}));
  EXPECT_EQ(from_file.exit_status, 1);
  EXPECT_EQ(from_fifo.exit_status, 1);
  const std::string file_tail = from_file.out.substr(from_file.out.rfind(file.path()));
  const std::string fifo_tail = from_fifo.out.substr(from_fifo.out.rfind(fifo.path()));
  EXPECT_EQ(file_tail.substr(file.path().size()), fifo_tail.substr(fifo.path().size()));
  EXPECT_SAME_BYTES(from_file.out.substr(0, from_file.out.size() - file_tail.size()),
                    from_fifo.out.substr(0, from_fifo.out.size() - fifo_tail.size()));
}

}  // namespace
}  // namespace songlist
