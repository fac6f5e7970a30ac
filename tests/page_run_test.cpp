// The run over catalogue bytes in memory (list_catalogue_from), as the page makes it: the same
// bytes and status as the tool's run on a file of those bytes, kept apart in the head, the
// lines and the tail, and each song listed handed over with where its title is.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "expected_listing.hpp"
#include "first_difference.hpp"
#include "kept_songs.hpp"
#include "memory_streams.hpp"
#include "run.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using std::string_literals::operator""s;
using support::KeptSongs;
using testing::TempFile;
using testing::TestSink;

struct PageRun {
  RunOutcome outcome;
  int status;
  std::string head;
  std::string lines;
  std::string tail;
  std::vector<support::KeptSong> songs;
};

// Where the page's run may be made to fail: how many bytes the sinks of the head, the lines and
// the tail take before a write fails, and the song that the song sink refuses.
struct Failures {
  std::array<std::size_t, 3> parts_fail_after = {support::never, support::never, support::never};
  std::size_t refuse_from = support::never;
};

PageRun run_in_memory(ByteSource& source, const std::string& path, char letter,
                      const Failures& failures = {}) {
  const auto stream_buffer = std::make_unique<CatalogueStream::Buffer>();
  TestSink head_sink(failures.parts_fail_after[0]);
  TestSink lines_sink(failures.parts_fail_after[1]);
  TestSink tail_sink(failures.parts_fail_after[2]);
  OutputBuffer head(head_sink);
  OutputBuffer lines(lines_sink);
  OutputBuffer tail(tail_sink);
  KeptSongs songs(failures.refuse_from);
  const RunOutcome outcome =
      list_catalogue_from(source, path, letter, {head, lines, tail}, *stream_buffer, songs);
  return {outcome,           outcome.status,   head_sink.text(),
          lines_sink.text(), tail_sink.text(), songs.songs()};
}

// The lines of the songs kept, made from the catalogue's bytes where the songs say.
std::string lines_of(const std::vector<support::KeptSong>& songs, const std::string& bytes) {
  std::string lines;
  for (const support::KeptSong& song : songs) {
    lines += testing::listing_line(
        static_cast<std::int32_t>(song.number),
        bytes.substr(static_cast<std::size_t>(song.title_offset), song.title_size));
  }
  return lines;
}

// For every letter, and arguments whose first byte is in no row: whole, damaged, cut and unknown
// catalogues give what the tool gives for a file of the same bytes. The head is one line (the
// summary line, or the message when nothing is listed), the lines are those of the songs kept,
// the tail the message after them or nothing. How the run ended says what the message says: the
// edition it names, where it finds damage.
TEST(PageRun, WritesWhatTheToolWritesForAFileOfTheSameBytes) {
  const auto first_songs = testing::songs_of_every_language(edition_table[0]);
  const std::string first = testing::build_catalogue(edition_table[0], first_songs).bytes();
  const std::string second =
      testing::build_catalogue(edition_table[1], testing::songs_of_every_language(edition_table[1]))
          .raw("after")
          .bytes();
  const auto records_offset = static_cast<std::size_t>(edition_table[0].records_offset);
  // Damaged at its first record, and at the record of song 100.
  std::string damaged_at_first = first;
  damaged_at_first[records_offset] = '\x02';
  std::string damaged = first;
  std::size_t song_100 = records_offset;
  for (std::size_t song = 0; song < 100; ++song) {
    song_100 += SongRecord::header_size + first_songs[song].title.size();
  }
  damaged[song_100] = '\x00';
  const std::size_t last_record =
      first.size() - SongRecord::header_size - first_songs.back().title.size();
  struct Catalogue {
    std::string bytes;
    RunEnd end;
    int edition_row;
    std::uint64_t damage_offset;
  };
  const Catalogue catalogues[] = {
      {first, RunEnd::listed, 0, 0},
      {second, RunEnd::listed, 1, 0},
      {damaged_at_first, RunEnd::damaged, 0, records_offset},
      {damaged, RunEnd::damaged, 0, song_100},
      {first.substr(0, first.size() - 2), RunEnd::damaged, 0, last_record},
      {first.substr(0, records_offset), RunEnd::damaged, 0, records_offset},
      {first.substr(0, 100), RunEnd::damaged, 0, records_offset},
      {"\x00\x00\x78\xCF"s + second.substr(4), RunEnd::unknown_file, no_edition, 0},
      {first.substr(0, 3), RunEnd::unknown_file, no_edition, 0},
      {"", RunEnd::unknown_file, no_edition, 0}};
  std::vector<std::string> letters;
  for (const LanguageEntry& language : language_table) {
    letters.emplace_back(1, language.letter);
  }
  const std::size_t known_letters = letters.size();
  letters.insert(letters.end(), {"c", "", "\xff"});
  for (const Catalogue& catalogue : catalogues) {
    const std::string& bytes = catalogue.bytes;
    const TempFile file(bytes);
    for (std::size_t at = 0; at < letters.size(); ++at) {
      const std::string& letter = letters[at];
      SCOPED_TRACE("a catalogue of " + std::to_string(bytes.size()) + " bytes, letter \"" + letter +
                   "\"");
      TestSink tool_sink;
      OutputBuffer tool_out(tool_sink);
      const std::vector<const char*> args = {"songlist", file.path().c_str(), letter.c_str()};
      const int tool_status = testing::run_tool(args, tool_out);

      MemorySource source(
          std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
      const PageRun page = run_in_memory(source, file.path(), letter[0]);
      EXPECT_EQ(page.status, tool_status);
      EXPECT_SAME_BYTES(page.head + page.lines + page.tail, tool_sink.text());
      EXPECT_EQ(page.head.find('\n'), page.head.size() - 1) << page.head;
      EXPECT_TRUE(page.tail.empty() || page.tail.find('\n') == page.tail.size() - 1) << page.tail;
      EXPECT_SAME_BYTES(page.lines, lines_of(page.songs, bytes));
      if (at >= known_letters) {
        EXPECT_EQ(page.outcome.end, RunEnd::unknown_language);
        continue;
      }
      EXPECT_EQ(page.outcome.end, catalogue.end);
      EXPECT_EQ(page.outcome.edition_row, catalogue.edition_row);
      EXPECT_EQ(page.outcome.damage_offset, catalogue.damage_offset);
      EXPECT_EQ(page.outcome.error, 0);
    }
  }
}

// A read that fails is reported where it happens: in the head when it comes before the summary
// line, in the tail after the lines of the records read whole.
TEST(PageRun, AReadThatFailsIsReportedWhereItHappens) {
  const CatalogueEdition& edition = edition_table[0];
  const std::string bytes = testing::build_catalogue(edition, {{testing::english, 1, "one"},
                                                               {testing::english, 2, "two"}})
                                .bytes();
  const std::string reason = "c.bin cannot be read (Input/output error)\n";
  const std::string summary = testing::expected_summary(edition, 'E');
  struct Case {
    std::size_t fail_after;
    std::string head;
    std::string lines;
    std::string tail;
  };
  const auto records_offset = static_cast<std::size_t>(edition.records_offset);
  const Case cases[] = {
      {0, reason, "", ""},
      {3, reason, "", ""},
      {4, summary, "", reason},
      {records_offset, summary, "", reason},
      {records_offset + 7, summary, "700002 one\n", reason},
      {records_offset + 8, summary, "700002 one\n", reason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fails after " + std::to_string(c.fail_after) + " bytes");
    testing::TestSource source(bytes, 5, c.fail_after, EIO);
    const PageRun page = run_in_memory(source, "c.bin", 'E');
    EXPECT_EQ(page.status, 1);
    EXPECT_EQ(page.outcome.end, RunEnd::cannot_read);
    EXPECT_EQ(page.outcome.error, EIO);
    EXPECT_EQ(page.head, c.head);
    EXPECT_EQ(page.lines, c.lines);
    EXPECT_EQ(page.tail, c.tail);
  }
}

// Any part that cannot be handed over, and a song the sink refuses, make the run a failure;
// nothing is written after a refused song, not even a message.
TEST(PageRun, WhatDoesNotArriveMakesItFail) {
  const CatalogueEdition& edition = edition_table[0];
  const auto songs = testing::songs_of_every_language(edition);
  std::string bytes = testing::build_catalogue(edition, songs).bytes();
  bytes.resize(bytes.size() - 1);  // damaged in its last record: a message in the tail too
  for (std::size_t failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("part " + std::to_string(failing) + " fails");
    Failures failures;
    failures.parts_fail_after[failing] = 0;
    testing::TestSource source(bytes);
    const PageRun failed = run_in_memory(source, "c.bin", 'E', failures);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.outcome.end, RunEnd::output_failed);
  }
  testing::TestSource source(bytes);
  const PageRun refused = run_in_memory(source, "c.bin", 'E', {.refuse_from = 5});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.outcome.end, RunEnd::output_failed);
  EXPECT_EQ(refused.head, testing::expected_summary(edition, 'E'));
  EXPECT_EQ(refused.songs.size(), 5U);
  EXPECT_SAME_BYTES(refused.lines, lines_of(refused.songs, bytes));
  EXPECT_EQ(refused.tail, "");
}

}  // namespace
}  // namespace songlist
