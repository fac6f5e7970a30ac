// The real binary, as scripts run it: what only a real process shows. The exit status and
// nothing ever on standard error, for a few representative runs whose exact bytes are checked
// too; signals, FIFOs and standard input, and /dev/full. What each message says, for every
// case, is tested on the run sequence in run_test.cpp, and how headers are read in
// catalogue_test.cpp.
#include <unistd.h>
#ifdef _POSIX_VERSION
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

using std::string_literals::operator""s;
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
                              "30534 songs (E), read from 0x0025e0\n@ damaged at 0x0025e0\n"},
                      // What a text-mode stream would change: line ends, 0x1A and zero bytes;
                      // and terminal escape sequences (clear the screen, retitle the window),
                      // which go out raw too.
                      CliCase{"titles_with_line_ends_end_of_file_zero_bytes_and_escapes",
                              support::CatalogueBuilder::edition(second_edition)
                                  .record(0x12, 1, "a\nb")
                                  .record(0x12, 2, "\r\n")
                                  .record(0x12, 3, "\x1a after")
                                  .record(0x12, 4, "\0\n\r\x1a\0"s)
                                  .record(0x12, 5, "")
                                  .record(0x12, 6, "\x1b[2J\x1b]0;x\x07")
                                  .raw("\x02\x12"s)  // a length below the header's
                                  .bytes(),
                              {"E"},
                              1,
                              "30926 songs (E), read from 0x002640\n"
                              "700002 a\nb\n700003 \r\n\n700004 \x1a after\n"
                              "700005 \0\n\r\x1a\0\n700006 \n"
                              "700007 \x1b[2J\x1b]0;x\x07\n@ damaged at 0x002673\n"s}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(CliUsage, WithoutArguments) {
  const ProcessResult result = run_process(songlist_command({}));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "Usage: " SONGLIST_BINARY " <filename> C|E|F|J|K|S|V|5\n");
  EXPECT_EQ(result.err, "");
}

TEST(CliUsage, WithAnEmptyArgumentListNamesTheTool) {
#ifdef _WIN32
  // Windows gives a program no empty argument list (an empty command line is replaced by the
  // program's path); an empty argument zero is as near as it comes.
  const ProcessResult result = run_process({""});
#else
  const ProcessResult result = run_process({});
#endif
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "Usage: songlist <filename> C|E|F|J|K|S|V|5\n");
  EXPECT_EQ(result.err, "");
}

// A catalogue whose name is not ASCII opens, and messages show the name as it was typed (on
// Windows through the UTF-8 code page that the manifest sets).
TEST(CliPaths, ANonAsciiNameOpensAndIsShownAsTyped) {
  const TempFile file(whole_catalogue(first_edition));
  const std::string dir = file.path() + "-dir";
  const auto u8 = [](std::string_view bytes) {
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
  };
  std::filesystem::create_directory(u8(dir));
  const std::string path = dir + "/\xe6\x9b\xb2\xe7\x9b\xae.bin";  // 曲目.bin
  std::filesystem::copy_file(u8(file.path()), u8(path));
  const ProcessResult listed = run_process(songlist_command({path, "J"}));
  const ProcessResult missing = run_process(songlist_command({path + "x", "J"}));
  std::filesystem::remove_all(u8(dir));
  EXPECT_EQ(listed.exit_status, 0);
  EXPECT_SAME_BYTES(listed.out, expected_output(first_edition, 'J'));
  EXPECT_EQ(missing.out, path + "x cannot be opened (No such file or directory)\n");
}

// A catalogue of 3 GiB: a catalogue's bytes, then a hole. A 32-bit build with 32-bit file
// offsets cannot open it (EOVERFLOW); the records end long before the hole, so it lists as the
// catalogue alone does.
TEST(CliPaths, ACatalogueOfThreeGibibytesListsAsItsFirstBytesDo) {
  const TempFile file(whole_catalogue(first_edition));
  std::error_code error;
  std::filesystem::resize_file(file.path(), std::uintmax_t{3} << 30, error);
  if (error) {
    GTEST_SKIP() << "the temporary folder holds no sparse file of 3 GiB: " << error.message();
  }
  const ProcessResult result = run_process(songlist_command({file.path(), "K"}));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_SAME_BYTES(result.out, expected_output(first_edition, 'K'));
  EXPECT_EQ(result.err, "");
}

// Whether /dev/full is here and refuses what is written to it, as a full disk does.
bool full_device_refuses_writes() {
  std::FILE* device = std::fopen("/dev/full", "wb");
  if (device == nullptr) {
    return false;
  }
  const bool refused = std::fputc('x', device) == EOF || std::fflush(device) != 0;
  std::fclose(device);
  return refused;
}

TEST(CliOutput, AFullDiskIsAFailureWithNothingOnStandardError) {
  if (!full_device_refuses_writes()) {
    GTEST_SKIP() << "no /dev/full that refuses writes";
  }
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

std::string file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Standard output that is the catalogue file itself, appended to (>>) or open for reading and
// writing (1<>): listing would read back its own lines as records, or write over the records
// still to be read. The tool refuses at once and says why on standard error, the one message
// it writes there, since standard output is the file; the file keeps every byte. A copy of the
// catalogue as standard output is another file, and is written to as usual.
TEST(CliOutput, ACatalogueThatIsAlsoStandardOutputIsRefusedAndKeptIntact) {
  const std::string catalogue = whole_catalogue(second_edition);
  for (const testing::OutputMode mode :
       {testing::OutputMode::append, testing::OutputMode::read_write}) {
    SCOPED_TRACE(mode == testing::OutputMode::append ? ">>" : "1<>");
    const TempFile file(catalogue);
    ProcessOptions options;
    options.stdout_path = file.path();
    options.stdout_mode = mode;
    const ProcessResult result = run_process(songlist_command({file.path(), "E"}), options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, file.path() + " is also standard output\n");
    EXPECT_SAME_BYTES(file_bytes(file.path()), catalogue);

    const TempFile copy(catalogue);
    options.stdout_path = copy.path();
    const ProcessResult listed = run_process(songlist_command({file.path(), "E"}), options);
    EXPECT_EQ(listed.exit_status, 0);
    EXPECT_EQ(listed.err, "");
    const std::string expected = expected_output(second_edition, 'E');
    const std::string written = file_bytes(copy.path());
    EXPECT_SAME_BYTES(mode == testing::OutputMode::append ? written.substr(catalogue.size())
                                                          : written.substr(0, expected.size()),
                      expected);
  }
}

// Where standard output and standard error go in one of the cases below: the catalogue itself,
// a hard link of it, or (for standard error) a pipe the test reads.
struct StandardErrorCase {
  const char* redirections;  // as a shell writes them, c.bin being the catalogue
  std::optional<testing::OutputMode> stdout_into_catalogue;  // else captured
  bool stderr_to_stdout;                                     // 2>&1
  std::optional<testing::OutputMode> stderr_into_catalogue;  // else captured, or 2>&1
  bool stderr_through_a_hard_link;
  bool listed;  // status 0 and the listing on standard output; else status 1 and nothing
};

// Standard error may be the catalogue too, as after `2>&1` or `&>>`, or an alias of it by the
// rules that standard output is held to (a hard link here): the message that refuses the
// catalogue would be written into it, so it is written nowhere and the status alone says it.
// Standard error alone the catalogue (`2>> c.bin`) is no reason to refuse: nothing is ever
// written there unless standard output is the catalogue, so the listing goes out as usual.
// Either way the catalogue keeps every byte.
TEST(CliOutput, ACatalogueThatIsAlsoStandardErrorIsNeverWrittenInto) {
  using testing::OutputMode;
  const StandardErrorCase cases[] = {
      {"1<> c.bin 2>&1", OutputMode::read_write, true, std::nullopt, false, false},
      {"&>> c.bin", OutputMode::append, true, std::nullopt, false, false},
      {">> c.bin 2>> c.bin", OutputMode::append, false, OutputMode::append, false, false},
      {"1<> c.bin 2>> hard-link", OutputMode::read_write, false, OutputMode::append, true, false},
      {"2>> c.bin", std::nullopt, false, OutputMode::append, false, true},
      {"2<> c.bin", std::nullopt, false, OutputMode::read_write, false, true},
  };
  const std::string catalogue = whole_catalogue(second_edition);
  for (const StandardErrorCase& c : cases) {
    SCOPED_TRACE(std::string("songlist c.bin E ") + c.redirections);
    const TempFile file(catalogue);
    const std::string link = file.path() + "-link";
    if (c.stderr_through_a_hard_link) {
      std::error_code error;
      std::filesystem::create_hard_link(file.path(), link, error);
      ASSERT_FALSE(error) << error.message();
    }
    ProcessOptions options;
    if (c.stdout_into_catalogue) {
      options.stdout_path = file.path();
      options.stdout_mode = *c.stdout_into_catalogue;
    }
    options.stderr_to_stdout = c.stderr_to_stdout;
    if (c.stderr_into_catalogue) {
      options.stderr_path = c.stderr_through_a_hard_link ? link : file.path();
      options.stderr_mode = *c.stderr_into_catalogue;
    }
    const ProcessResult result = run_process(songlist_command({file.path(), "E"}), options);
    if (c.stderr_through_a_hard_link) {
      std::filesystem::remove(link);
    }
    EXPECT_EQ(result.exit_status, c.listed ? 0 : 1);
    EXPECT_SAME_BYTES(result.out, c.listed ? expected_output(second_edition, 'E') : "");
    EXPECT_EQ(result.err, "");
    EXPECT_SAME_BYTES(file_bytes(file.path()), catalogue);
  }
}

// A device on both sides keeps nothing that could be read back, so it is no reason to refuse:
// /dev/null as the catalogue and as standard output is an unknown file, said to /dev/null.
TEST(CliOutput, ADeviceThatIsAlsoStandardOutputIsReadAsUsual) {
  if (!std::filesystem::exists("/dev/null")) {
    GTEST_SKIP() << "no /dev/null here";
  }
  ProcessOptions options;
  options.stdout_path = "/dev/null";
  options.stdout_mode = testing::OutputMode::append;
  const ProcessResult result = run_process(songlist_command({"/dev/null", "E"}), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "");
}

// Every buffer of the tool lives outside the stack, so a small stack does not end it: 64 KiB,
// less than either of its 128 KiB buffers would need.
TEST(CliStack, TheToolRunsOnASmallStack) {
  if (!testing::stack_can_be_limited()) {
    GTEST_SKIP() << "no shell here sets the stack of the program it starts (Windows sets it in "
                    "the executable; an emulator gives the program a stack of its own)";
  }
  ProcessOptions options;
  options.stack_limit_kib = 64;
  const ProcessResult usage = run_process(songlist_command({}), options);
  EXPECT_EQ(usage.signal, 0);
  EXPECT_EQ(usage.exit_status, 0);
  EXPECT_EQ(usage.out, "Usage: " SONGLIST_BINARY " <filename> C|E|F|J|K|S|V|5\n");
  const TempFile file(whole_catalogue(first_edition));
  const ProcessResult listed = run_process(songlist_command({file.path(), "C"}), options);
  EXPECT_EQ(listed.signal, 0);
  EXPECT_EQ(listed.exit_status, 0);
  EXPECT_SAME_BYTES(listed.out, expected_output(first_edition, 'C'));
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
#ifdef _WIN32
  // No SIGPIPE: the failed write makes the status 1, and nothing more is written.
  EXPECT_EQ(result.exit_status, 1);
#else
  EXPECT_EQ(result.signal, SIGPIPE);
#endif
  EXPECT_EQ(result.err, "");
}

#ifdef _POSIX_VERSION

// Whether named pipes can be made in the temporary directory.
bool fifos_can_be_made() {
  std::string dir = "/tmp/songlist-fifo-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    return false;
  }
  const std::string path = dir + "/probe";
  const bool made = ::mkfifo(path.c_str(), 0600) == 0;
  ::unlink(path.c_str());
  ::rmdir(dir.c_str());
  return made;
}

// A named pipe in a fresh temporary directory, fed by a thread. The writer waits for a reader
// without blocking, so it gives up when the child never opens the pipe (it failed to start),
// at the latest when the test is done with the pipe.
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
    writer_ = std::thread([this] { feed(); });
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;
  ~Fifo() {
    done_ = true;
    writer_.join();
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void feed() {
    // A reader that goes away mid-catalogue makes write fail with EPIPE, not end the test.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int fd = -1;
    while ((fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      if (done_ || std::chrono::steady_clock::now() > give_up) {
        return;  // no reader came
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string_view rest = bytes_;
    while (!rest.empty()) {
      const ssize_t count = ::write(fd, rest.data(), rest.size());
      if (count <= 0) {
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(count));
    }
    ::close(fd);
  }

  std::string bytes_;
  std::string dir_;
  std::string path_;
  std::atomic<bool> done_ = false;
  std::thread writer_;
};

// A pipe or FIFO that is also standard output hands the tool back what it writes: listing it
// would wait for ever for lines it has not written. It is refused as a file is, and what the
// pipe already held stays there unread: an unknown song count, which the tool would otherwise
// read and report as an unknown file.
TEST(CliPipes, APipeOrFifoThatIsAlsoStandardOutputIsRefusedUnread) {
  const std::string held = "\x00\x00\x00\x01"s;
  if (std::filesystem::exists("/dev/stdout")) {
    SCOPED_TRACE("songlist /dev/stdout E | cat");
    ProcessOptions options;
    options.stdout_pipe_holds = held;
    const ProcessResult result = run_process(songlist_command({"/dev/stdout", "E"}), options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "/dev/stdout is also standard output\n");
    EXPECT_EQ(result.out, held);
  }
  if (!fifos_can_be_made()) {
    GTEST_SKIP() << "no FIFOs";
  }
  SCOPED_TRACE("mkfifo f; songlist f E 1<> f");
  const TempFile dir_name("");
  const std::string fifo = dir_name.path() + "-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  // Open for reading and writing, so that neither this open nor the tool's waits for the other.
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(::write(fd, held.data(), held.size()), static_cast<ssize_t>(held.size()));
  ProcessOptions options;
  options.stdout_path = fifo;
  options.stdout_mode = testing::OutputMode::read_write;
  const ProcessResult result = run_process(songlist_command({fifo, "E"}), options);
  std::array<char, 64> left{};
  const ssize_t count = ::read(fd, left.data(), left.size());
  ::close(fd);
  ::unlink(fifo.c_str());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, fifo + " is also standard output\n");
  EXPECT_EQ(std::string(left.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0))), held);
}

// A closed standard output is a failed write, whatever then takes descriptor 1: the catalogue
// does, and is not taken for standard output. A closed standard input is no concern: the
// catalogue takes descriptor 0 and lists as usual.
TEST(CliOutput, AClosedStandardOutputFailsQuietlyAndAClosedStandardInputListsAsUsual) {
  const TempFile file(whole_catalogue(first_edition));
  ProcessOptions no_output;
  no_output.close_stdout = true;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{file.path(), "E"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(std::to_string(args.size()) + " arguments, >&-");
    const ProcessResult result = run_process(songlist_command(args), no_output);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "");
  }
  ProcessOptions no_input;
  no_input.close_stdin = true;
  const ProcessResult listed = run_process(songlist_command({file.path(), "E"}), no_input);
  EXPECT_EQ(listed.exit_status, 0);
  EXPECT_SAME_BYTES(listed.out, expected_output(first_edition, 'E'));
  EXPECT_EQ(listed.err, "");
}

// Standard output may come with O_NONBLOCK set, as a parent process in node or Python may leave
// a pipe: a full pipe is waited for, and the listing, many pipes long, arrives whole.
TEST(CliOutput, ANonBlockingStandardOutputGetsTheWholeListing) {
  std::vector<testing::Song> songs;
  for (int i = 0; i < first_edition.song_count; ++i) {
    songs.push_back(
        {0x12, static_cast<std::uint16_t>(i), std::string(30, static_cast<char>('a' + i % 26))});
  }
  const TempFile file(testing::build_catalogue(first_edition, songs).bytes());
  const std::string expected = testing::expected_summary(first_edition, 'E') +
                               testing::expected_listing(songs, *find_language('E'));
  ProcessOptions options;
  options.stdout_nonblocking = true;
  const ProcessResult result = run_process(songlist_command({file.path(), "E"}), options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_SAME_BYTES(result.out, expected);
  EXPECT_EQ(result.err, "");
}

TEST(CliPipes, AFifoAndStandardInputGiveTheFileOutput) {
  if (!fifos_can_be_made() || !std::filesystem::exists("/dev/stdin")) {
    GTEST_SKIP() << "no FIFOs, or no /dev/stdin";
  }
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
  if (!fifos_can_be_made()) {
    GTEST_SKIP() << "no FIFOs";
  }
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

#else

TEST(CliPipes, AFifoAndStandardInputGiveTheFileOutput) {
  GTEST_SKIP() << "no FIFOs on a system that is not POSIX";
}

TEST(CliPipes, APipeOrFifoThatIsAlsoStandardOutputIsRefusedUnread) {
  GTEST_SKIP() << "no FIFOs and no /dev/stdout on a system that is not POSIX";
}

TEST(CliOutput, AClosedStandardOutputFailsQuietlyAndAClosedStandardInputListsAsUsual) {
  GTEST_SKIP() << "a program is started with no closed descriptors on a system that is not POSIX";
}

TEST(CliOutput, ANonBlockingStandardOutputGetsTheWholeListing) {
  GTEST_SKIP() << "no O_NONBLOCK on a system that is not POSIX";
}

#endif

#ifdef __linux__

// A loop device over a file: a disk, to the tool, whose bytes are the file's. Attaching one needs
// root; attached() says whether it was done, error() why not.
class LoopDevice {
 public:
  explicit LoopDevice(const std::string& backing) {
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    const int file = ::open(backing.c_str(), O_RDWR | O_CLOEXEC);
    error_ = control < 0 || file < 0 ? errno : 0;
    // Another program may take the free device between the two calls: then ask again.
    for (int attempt = 0; error_ == 0 && fd_ < 0 && attempt < 100; ++attempt) {
      const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
      if (number < 0) {
        error_ = errno;
        break;
      }
      path_ = "/dev/loop" + std::to_string(number);
      const int device = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
      if (device < 0) {
        error_ = errno;
      } else if (::ioctl(device, LOOP_SET_FD, file) == 0) {
        fd_ = device;
      } else if (errno == EBUSY) {
        ::close(device);
      } else {
        error_ = errno;
        ::close(device);
      }
    }
    if (fd_ < 0 && error_ == 0) {
      error_ = EBUSY;
    }
    for (const int fd : {control, file}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;
  ~LoopDevice() {
    if (fd_ >= 0) {
      ::ioctl(fd_, LOOP_CLR_FD, 0);
      ::close(fd_);
    }
  }

  // What was written through the device, written on to the file, so that reading the file
  // shows it.
  void flush() const { ::fsync(fd_); }
  [[nodiscard]] bool attached() const { return fd_ >= 0; }
  [[nodiscard]] int error() const { return error_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] dev_t device() const {
    struct stat status {};
    return ::fstat(fd_, &status) == 0 ? status.st_rdev : 0;
  }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

// Two device nodes of one disk are one disk, though each node has its own inode: with standard
// output open on the second (`1<> alias`, after `mknod alias b 7 0`), the tool refuses to read
// the first, and the disk keeps every byte.
TEST(CliOutput, ADiskReachedThroughAnotherDeviceNodeIsRefusedAndKeptIntact) {
  std::string catalogue = whole_catalogue(second_edition);
  catalogue.resize((catalogue.size() + 511) / 512 * 512, '\0');  // a disk holds whole sectors
  const TempFile file(catalogue);
  const LoopDevice disk(file.path());
  if (!disk.attached()) {
    GTEST_SKIP() << "no loop device can be attached here (it needs root): "
                 << std::strerror(disk.error());
  }
  const std::string alias = file.path() + "-alias";
  if (::mknod(alias.c_str(), S_IFBLK | 0600, disk.device()) != 0) {
    GTEST_SKIP() << "no device node can be made here (it needs root): " << std::strerror(errno);
  }
  ProcessOptions options;
  options.stdout_path = alias;
  options.stdout_mode = testing::OutputMode::read_write;
  const ProcessResult result = run_process(songlist_command({disk.path(), "E"}), options);
  ::unlink(alias.c_str());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, disk.path() + " is also standard output\n");
  EXPECT_SAME_BYTES(file_bytes(disk.path()), catalogue);
}

// A loop device reads and writes the file it is attached to, so the two are one file: the
// listing would go into the catalogue through the device, or be read back through it. Each way
// round is refused, through `>>` or `1<>`, and so are two loop devices over one file; with
// standard error the catalogue too, nothing is said. The file keeps every byte. A loop device
// over another file is listed as usual.
TEST(CliOutput, ALoopDeviceAndTheFileItIsAttachedToAreOneFile) {
  enum class Side { file, loop, second_loop, other_file };
  struct LoopCase {
    const char* shell;
    Side catalogue;
    Side output;
    testing::OutputMode mode;
    bool stderr_to_stdout;
  };
  using testing::OutputMode;
  const LoopCase cases[] = {
      {"songlist $loop E 1<> c.bin", Side::loop, Side::file, OutputMode::read_write, false},
      {"songlist $loop E >> c.bin", Side::loop, Side::file, OutputMode::append, false},
      {"songlist c.bin E 1<> $loop", Side::file, Side::loop, OutputMode::read_write, false},
      {"songlist c.bin E 1<> $loop 2>&1", Side::file, Side::loop, OutputMode::read_write, true},
      {"songlist $loop E 1<> $second_loop", Side::loop, Side::second_loop, OutputMode::read_write,
       false},
      {"songlist $loop E 1<> other.bin", Side::loop, Side::other_file, OutputMode::read_write,
       false},
  };
  std::string catalogue = whole_catalogue(second_edition);
  catalogue.resize((catalogue.size() + 511) / 512 * 512, '\0');  // a disk holds whole sectors
  // Each case on a file and devices of its own, so that one written over leaves the next intact.
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.shell);
    const TempFile file(catalogue);
    const TempFile other(catalogue);
    const LoopDevice loop(file.path());
    if (!loop.attached()) {
      GTEST_SKIP() << "no loop device can be attached here (it needs root): "
                   << std::strerror(loop.error());
    }
    const LoopDevice second_loop(file.path());
    ASSERT_TRUE(second_loop.attached()) << std::strerror(second_loop.error());
    const auto path_of = [&](Side side) -> const std::string& {
      switch (side) {
        case Side::file:
          return file.path();
        case Side::loop:
          return loop.path();
        case Side::second_loop:
          return second_loop.path();
        case Side::other_file:
          break;
      }
      return other.path();
    };
    ProcessOptions options;
    options.stdout_path = path_of(c.output);
    options.stdout_mode = c.mode;
    options.stderr_to_stdout = c.stderr_to_stdout;
    const ProcessResult result =
        run_process(songlist_command({path_of(c.catalogue), "E"}), options);
    loop.flush();
    second_loop.flush();
    EXPECT_SAME_BYTES(file_bytes(file.path()), catalogue);
    if (c.output == Side::other_file) {
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(result.err, "");
      const std::string expected = expected_output(second_edition, 'E');
      EXPECT_SAME_BYTES(file_bytes(other.path()).substr(0, expected.size()), expected);
      continue;
    }
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              c.stderr_to_stdout ? "" : path_of(c.catalogue) + " is also standard output\n");
  }
}

#else

TEST(CliOutput, ADiskReachedThroughAnotherDeviceNodeIsRefusedAndKeptIntact) {
  GTEST_SKIP() << "loop devices are Linux's";
}

TEST(CliOutput, ALoopDeviceAndTheFileItIsAttachedToAreOneFile) {
  GTEST_SKIP() << "loop devices are Linux's";
}

#endif

}  // namespace
}  // namespace songlist
