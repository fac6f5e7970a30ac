#include "run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "expected_listing.hpp"
#include "file_io.hpp"
#include "first_difference.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using std::string_literals::operator""s;
using testing::TempFile;
using testing::TestSink;

struct Outcome {
  int status;
  std::string output;
};

Outcome run_with(const std::vector<const char*>& args) {
  TestSink sink;
  OutputBuffer out(sink);
  const int status = testing::run_tool(args, out);
  return {status, sink.text()};
}

Outcome run_on(const std::string& path, const char* letter) {
  return run_with({"songlist", path.c_str(), letter});
}

const std::string usage_tail = " <filename> C|E|F|J|K|S|V|5\n";

TEST(Usage, AnyOtherArgumentCountGivesTheUsageLineAndSuccess) {
  const std::vector<std::vector<const char*>> argument_lists = {
      {"./songlist"},
      {"./songlist", "catalogue.bin"},
      {"./songlist", "catalogue.bin", "E", "extra"},
      {"./songlist", "a", "b", "c", "d"},
  };
  for (const auto& args : argument_lists) {
    const Outcome outcome = run_with(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "Usage: ./songlist" + usage_tail) << args.size() << " arguments";
  }
}

TEST(Usage, TheNameIsWrittenAsDataAndNeverMissing) {
  EXPECT_EQ(run_with({"/opt/%s%n/songlist"}).output, "Usage: /opt/%s%n/songlist" + usage_tail);
  EXPECT_EQ(run_with({}).output, "Usage: songlist" + usage_tail);
  EXPECT_EQ(run_with({""}).output, "Usage: songlist" + usage_tail);
}

TEST(Language, IsCheckedBeforeTheFileIsOpened) {
  struct Case {
    const char* letter;
    std::string output;
  };
  const Case cases[] = {
      {"c", "Unknown language c\n"},
      {"x", "Unknown language x\n"},
      {"", "Unknown language \0\n"s},
      {"\xff", "Unknown language \xff\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_on("/nonexistent/catalogue", c.letter);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, c.output);
  }
}

TEST(Language, OnlyTheFirstByteOfTheArgumentCounts) {
  const TempFile file(support::CatalogueBuilder::edition(edition_table[0]).bytes());
  EXPECT_EQ(run_on(file.path(), "Chinese").output.substr(0, 21), "30534 songs (C), read");
}

// The two ways to be unknown: too short to hold a song count, or a count of no edition. How
// the count is read from the bytes is tested in catalogue_test.cpp.
TEST(Catalogue, AFileOfAnyOtherSongCountIsUnknown) {
  const std::string headers[] = {"", "\x00\x00\x77"s, "\x00\x00\x77\x47 and more"s};
  for (const std::string& header : headers) {
    const TempFile file(header);
    const Outcome outcome = run_on(file.path(), "E");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, file.path() + " unknow file\n");
  }
}

TEST(Catalogue, APathThatCannotBeOpenedIsReportedWithTheReason) {
  const Outcome outcome = run_on("/nonexistent/%s/catalogue", "E");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output,
            "/nonexistent/%s/catalogue cannot be opened (No such file or directory)\n");
}

// "-" is a path like any other, never standard input.
TEST(Catalogue, ADashIsAFileName) {
  if (std::filesystem::exists("-")) {
    GTEST_SKIP() << "the working folder holds a file named -";
  }
  const Outcome outcome = run_on("-", "E");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "- cannot be opened (No such file or directory)\n");
}

// The run with `output_fd` as the descriptor its output writes into, and standard error kept.
struct OutcomeWithErrors {
  int status;
  std::string output;
  std::string errors;
};

// Standard error kept in memory, as if it wrote into the file `fd` names.
class ErrorsNamingADescriptor final : public ByteSink {
 public:
  explicit ErrorsNamingADescriptor(int fd) : fd_(fd) {}
  int write_all(std::span<const char> bytes) override { return kept_.write_all(bytes); }
  [[nodiscard]] int descriptor() const noexcept override { return fd_; }
  [[nodiscard]] const std::string& text() const { return kept_.text(); }

 private:
  int fd_;
  TestSink kept_;
};

OutcomeWithErrors run_writing_into(const std::vector<const char*>& args, int output_fd,
                                   int errors_fd = no_descriptor) {
  const auto stream_buffer = std::make_unique<CatalogueStream::Buffer>();
  TestSink sink;
  OutputBuffer out(sink);
  ErrorsNamingADescriptor errors(errors_fd);
  const int status = run(args, out, output_fd, errors, *stream_buffer);
  return {status, sink.text(), errors.text()};
}

// A catalogue that is the file the output writes into is refused before anything is listed,
// with the one message on standard error, unless standard error writes into it too; a copy of
// it, or an output with no descriptor, is listed as usual.
TEST(Catalogue, OneThatIsTheOutputsOwnFileIsRefusedOnStandardError) {
  const CatalogueEdition& edition = edition_table[0];
  const auto songs = testing::songs_of_every_language(edition);
  const std::string bytes = testing::build_catalogue(edition, songs).bytes();
  const TempFile file(bytes);
  const TempFile copy(bytes);
  const OpenResult same = open_for_reading(file.path().c_str());
  const OpenResult other = open_for_reading(copy.path().c_str());
  ASSERT_TRUE(same.file.is_open());
  ASSERT_TRUE(other.file.is_open());
  EXPECT_FALSE(same_file(no_descriptor, same.file.get()).same);
  EXPECT_FALSE(same_file(same.file.get(), no_descriptor).same);
  const std::vector<const char*> args = {"songlist", file.path().c_str(), "E"};

  for (const int errors_fd : {no_descriptor, other.file.get()}) {
    const OutcomeWithErrors refused = run_writing_into(args, same.file.get(), errors_fd);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, file.path() + " is also standard output\n");
  }
  // Standard error the catalogue too: the message would go into it, so it goes nowhere.
  const OutcomeWithErrors unsaid = run_writing_into(args, same.file.get(), same.file.get());
  EXPECT_EQ(unsaid.status, 1);
  EXPECT_EQ(unsaid.output, "");
  EXPECT_EQ(unsaid.errors, "");

  const std::string listing = testing::expected_summary(edition, 'E') +
                              testing::expected_listing(songs, *find_language('E'));
  for (const int output_fd : {other.file.get(), no_descriptor}) {
    const OutcomeWithErrors listed = run_writing_into(args, output_fd);
    EXPECT_EQ(listed.status, 0);
    EXPECT_SAME_BYTES(listed.output, listing);
    EXPECT_EQ(listed.errors, "");
  }
}

TEST(Catalogue, ADirectoryCannotBeRead) {
  const Outcome outcome = run_on("/", "E");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "/ cannot be read (Is a directory)\n");
}

TEST(Catalogue, AFileThatMayNotBeReadIsReportedWithTheReason) {
  const TempFile file("\x00\x00\x77\x46"s);
  std::filesystem::permissions(file.path(), std::filesystem::perms::none);
  const bool readable = std::ifstream(file.path()).is_open();
  const std::string output = readable ? "" : run_on(file.path(), "E").output;
  // Windows removes no read-only file.
  std::filesystem::permissions(file.path(), std::filesystem::perms::owner_all);
  if (readable) {
    GTEST_SKIP() << "permissions do not keep this user from reading (root, or Windows)";
  }
  EXPECT_EQ(output, file.path() + " cannot be opened (Permission denied)\n");
}

// Every edition and every letter: the summary line, then exactly the songs of that language.
TEST(Listing, ListsEachLanguageOfEachEditionExactly) {
  for (const CatalogueEdition& edition : edition_table) {
    const auto songs = testing::songs_of_every_language(edition);
    const TempFile file(testing::build_catalogue(edition, songs).raw("trailing bytes").bytes());
    for (const LanguageEntry& language : language_table) {
      SCOPED_TRACE(std::string(1, language.letter) + " " + std::to_string(edition.song_count));
      const char letter[] = {language.letter, '\0'};
      const Outcome outcome = run_on(file.path(), letter);
      EXPECT_EQ(outcome.status, 0);
      const std::string expected = testing::expected_summary(edition, language.letter) +
                                   testing::expected_listing(songs, language);
      EXPECT_SAME_BYTES(outcome.output, expected);
    }
  }
}

TEST(Listing, SummaryLinesOfBothEditions) {
  EXPECT_EQ(testing::expected_summary(edition_table[0], 'C'),
            "30534 songs (C), read from 0x0025e0\n");
  const TempFile first(support::CatalogueBuilder(30534, 0x1000).bytes());
  EXPECT_EQ(run_on(first.path(), "C").output,
            "30534 songs (C), read from 0x0025e0\n" + first.path() + " damaged at 0x0025e0\n");
  const TempFile second(support::CatalogueBuilder(30926, 0x2640).bytes());
  EXPECT_EQ(run_on(second.path(), "5").output,
            "30926 songs (5), read from 0x002640\n" + second.path() + " damaged at 0x002640\n");
}

TEST(Listing, ADamagedRecordAreaEndsWithTheOffsetAndFailure) {
  const auto songs = testing::songs_of_every_language(edition_table[1]);
  const std::string whole = testing::build_catalogue(edition_table[1], songs).bytes();
  const std::size_t cut = whole.size() - 3;  // inside the last record
  const std::size_t last_record = whole.size() - (songs.back().title.size() + 4);
  const TempFile file(whole.substr(0, cut));
  const LanguageEntry language = *find_language('5');
  const Outcome outcome = run_on(file.path(), "5");
  EXPECT_EQ(outcome.status, 1);
  char message[32];
  std::snprintf(message, sizeof message, " damaged at 0x%06zx\n", last_record);
  std::vector<testing::Song> listed(songs.begin(), songs.end() - 1);
  EXPECT_SAME_BYTES(outcome.output, testing::expected_summary(edition_table[1], '5') +
                                        testing::expected_listing(listed, language) + file.path() +
                                        message);
}

// A read that fails after `fail_after` bytes, wherever that falls: in the song count, in the
// gap before the records, at the start of a record or inside one, in the first buffer or a
// later one. The lines of the records read whole stand, then the message gives the system's
// reason: a read error is never reported as damage.
TEST(ReadErrors, AreReportedWithTheReasonWhereverTheyHappen) {
  const CatalogueEdition& edition = edition_table[0];
  const auto songs = testing::songs_of_every_language(edition);
  const std::string bytes = testing::build_catalogue(edition, songs).bytes();
  const auto records_offset = static_cast<std::size_t>(edition.records_offset);
  std::vector<std::size_t> record_ends;
  for (std::size_t end = records_offset; const testing::Song& song : songs) {
    end += SongRecord::header_size + song.title.size();
    record_ends.push_back(end);
  }
  const std::size_t buffer = CatalogueStream::buffer_size;
  const std::size_t fail_points[] = {0,
                                     2,
                                     song_count_size,
                                     song_count_size + 1,
                                     records_offset - 1,
                                     records_offset,
                                     records_offset + 1,
                                     record_ends[0],
                                     record_ends[0] + 2,
                                     record_ends[songs.size() / 2],
                                     buffer - 1,
                                     buffer,
                                     buffer + 1,
                                     bytes.size() - 1};
  const std::string reason = " cannot be read (Input/output error)\n";
  for (const char letter : {'E', '5'}) {
    const LanguageEntry language = *find_language(letter);
    for (const std::size_t fail_after : fail_points) {
      std::string expected = "c.bin" + reason;
      if (fail_after >= song_count_size) {
        const auto whole = static_cast<std::size_t>(
            std::upper_bound(record_ends.begin(), record_ends.end(), fail_after) -
            record_ends.begin());
        const std::vector<testing::Song> listed(songs.begin(),
                                                songs.begin() + static_cast<std::ptrdiff_t>(whole));
        expected = testing::expected_summary(edition, letter) +
                   testing::expected_listing(listed, language) + expected;
      }
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}, buffer}) {
        SCOPED_TRACE("letter " + std::string(1, letter) + ", fails after " +
                     std::to_string(fail_after) + " bytes, read " + std::to_string(chunk) +
                     " at a time");
        testing::TestSource source(bytes, chunk, fail_after, EIO);
        testing::StreamWithOwnBuffer stream(source);
        TestSink sink;
        OutputBuffer out(sink);
        EXPECT_EQ(list_catalogue("c.bin", language, stream, RunOutput{out, out, out}).status, 1);
        ASSERT_TRUE(out.flush());
        EXPECT_SAME_BYTES(sink.text(), expected);
      }
    }
  }
}

// The listing is shorter than the output buffer, so each of these failures is seen at the
// final flush; the test below fails inside a listing many buffers long.
TEST(Output, AFailedWriteMakesTheRunFail) {
  const auto songs = testing::songs_of_every_language(edition_table[0]);
  const TempFile file(testing::build_catalogue(edition_table[0], songs).bytes());
  const std::vector<const char*> args = {"songlist", file.path().c_str(), "E"};
  for (const std::size_t fail_after : {std::size_t{0}, std::size_t{10}, std::size_t{30000}}) {
    TestSink sink(fail_after, ENOSPC);
    OutputBuffer out(sink);
    EXPECT_EQ(testing::run_tool(args, out), 1) << fail_after;
  }
  TestSink usage_sink(0, EBADF);
  OutputBuffer usage_out(usage_sink);
  EXPECT_EQ(testing::run_tool(std::vector<const char*>{"songlist"}, usage_out), 1);
}

// A write that fails in the middle of a listing many output buffers long: every block before
// the failing one has arrived whole, nothing is written after it, and the walk stops there, so
// the catalogue is read at most a stream buffer past the song being written.
TEST(Output, AWriteThatFailsInsideAListingStopsItThere) {
  const CatalogueEdition& edition = edition_table[1];
  std::vector<testing::Song> songs;
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    songs.push_back({testing::english, static_cast<std::uint16_t>(i),
                     std::string(200, static_cast<char>('a' + i % 26))});
  }
  const std::string bytes = testing::build_catalogue(edition, songs).bytes();
  const std::string expected = testing::expected_summary(edition, 'E') +
                               testing::expected_listing(songs, *find_language('E'));
  const std::size_t block = OutputBuffer::capacity;
  ASSERT_GT(expected.size(), 40 * block);
  for (const std::size_t fail_after :
       {block / 2, 3 * block + 1000, 20 * block + 5, expected.size() / 2}) {
    SCOPED_TRACE("fails after " + std::to_string(fail_after) + " bytes");
    testing::TestSource source(bytes, CatalogueStream::buffer_size);
    testing::StreamWithOwnBuffer stream(source);
    TestSink sink(fail_after, ENOSPC);
    OutputBuffer out(sink);
    // Failure, seen during the listing and not only at the final flush.
    EXPECT_EQ(list_catalogue("c.bin", *find_language('E'), stream, RunOutput{out, out, out}).status,
              1);
    const std::size_t writes = sink.writes();
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(sink.writes(), writes) << "written again after the failure";
    // The block that failed is the one that would have crossed `fail_after`.
    EXPECT_LE(sink.text().size(), fail_after);
    EXPECT_GT(sink.text().size() + block, fail_after);
    EXPECT_SAME_BYTES(sink.text(), expected.substr(0, sink.text().size()));
    // A listed record is shorter than its line, so the records read by then end before the
    // output made by then (what arrived and the failing block); the stream reads ahead at most
    // one buffer.
    EXPECT_LE(source.delivered(), static_cast<std::size_t>(edition.records_offset) +
                                      sink.text().size() + block + CatalogueStream::buffer_size);
  }
}

}  // namespace
}  // namespace songlist
