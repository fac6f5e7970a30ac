#include "listing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_builder.hpp"
#include "expected_listing.hpp"
#include "first_difference.hpp"
#include "kept_songs.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

using std::string_literals::operator""s;
using testing::chinese;
using testing::english;
using testing::korean;
using testing::records;
using testing::TestSink;
using testing::TestSource;
using testing::vietnamese;

struct Walk {
  WalkResult result;
  std::string output;
};

// Walks records that start at offset 0 of `bytes`.
Walk walk(const std::string& bytes, std::int32_t song_count, char letter, std::size_t chunk = 7) {
  TestSource source(bytes, chunk);
  testing::StreamWithOwnBuffer stream(source);
  TestSink sink;
  OutputBuffer out(sink);
  const auto language = find_language(letter);
  EXPECT_TRUE(language.has_value());
  const WalkResult result =
      list_songs(stream, testing::records_from_start(song_count), *language, out);
  EXPECT_TRUE(out.flush());
  return {result, sink.text()};
}

struct ListingCase {
  const char* name;
  std::string records;
  std::int32_t song_count;
  char letter;
  std::string output;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.name;
}

class Listing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(Listing, WritesOneLinePerSongOfTheLanguage) {
  const ListingCase& c = GetParam();
  for (const std::size_t chunk : {1U, 5U, 4096U}) {
    const Walk result = walk(c.records, c.song_count, c.letter, chunk);
    EXPECT_EQ(result.result.end, WalkEnd::complete);
    EXPECT_SAME_BYTES(result.output, c.output) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    WholeRecords, Listing,
    ::testing::Values(
        ListingCase{"in_file_order_others_skipped",
                    records()
                        .record(english, 7, "Yesterday")
                        .record(chinese, 2, "月亮代表我的心")
                        .record(english, 3, "Help")
                        .bytes(),
                    3, 'E', "700008 Yesterday\n700004 Help\n"},
        ListingCase{"length_four_has_an_empty_title", records().record(chinese, 0, "").bytes(), 1,
                    'C', "600001 \n"},
        ListingCase{"largest_number_fills_six_columns",
                    records().record(vietnamese, 0xFFFF, "x").bytes(), 1, 'V', "865536 x\n"},
        ListingCase{
            "row_five_numbers_are_bare_indexes_right_aligned",
            records().record(0x05, 0, "a").record(0x05, 42, "b").record(0x05, 0xFFFF, "c").bytes(),
            3, '5', "     0 a\n    42 b\n 65535 c\n"},
        ListingCase{"record_code_zero_is_a_language_like_any_other",
                    records().record(korean, 5, "사랑").record(english, 5, "love").bytes(), 2, 'K',
                    "500006 사랑\n"},
        ListingCase{"title_bytes_are_written_raw",
                    records().record(english, 1, "a\0b\n\r\x1b\xff%s%n"s).bytes(), 1, 'E',
                    "700002 a\0b\n\r\x1b\xff%s%n\n"s},
        ListingCase{"longest_title", records().record(english, 1, std::string(251, 'z')).bytes(), 1,
                    'E', "700002 " + std::string(251, 'z') + "\n"},
        ListingCase{
            "stops_after_song_count_records_whatever_follows",
            records().record(english, 1, "one").record(english, 2, "two").raw("\x01").bytes(), 1,
            'E', "700002 one\n"}),
    [](const auto& test_case) { return test_case.param.name; });

std::span<const unsigned char> as_record_bytes(const std::string& bytes) {
  return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// A record is listed under the one row whose code its language byte is, as the song numbered
// from that row's base, its title viewed in place: every row, at both ends of the song index
// range. A code of no row is listed under none.
TEST(ListedSongs, ARecordIsTheSongOfTheRowOfItsCode) {
  struct Case {
    char letter;
    std::uint8_t record_code;
    std::uint16_t song_index;
    std::uint32_t number;
  };
  const Case cases[] = {
      {'C', 0x03, 0, 600001},      {'C', 0x03, 0xFFFF, 665536}, {'E', 0x12, 0, 700001},
      {'E', 0x12, 0xFFFF, 765536}, {'F', 0x14, 0, 200001},      {'F', 0x14, 0xFFFF, 265536},
      {'J', 0x04, 0, 400001},      {'J', 0x04, 0xFFFF, 465536}, {'K', 0x00, 0, 500001},
      {'K', 0x00, 0xFFFF, 565536}, {'S', 0x16, 0, 300001},      {'S', 0x16, 0xFFFF, 365536},
      {'V', 0x13, 0, 800001},      {'V', 0x13, 0xFFFF, 865536}, {'5', 0x05, 0, 0},
      {'5', 0x05, 0xFFFF, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.song_index));
    const std::string bytes = records().record(c.record_code, c.song_index, "a\0b"s).bytes();
    const auto record = whole_record(as_record_bytes(bytes));
    ASSERT_TRUE(record.has_value());
    for (const LanguageEntry& row : language_table) {
      EXPECT_EQ(listed_under(*record, row), row.letter == c.letter) << row.letter;
    }
    const Song song = song_of(*record, *find_language(c.letter));
    EXPECT_EQ(song.number, c.number);
    EXPECT_EQ(std::string(song.title.begin(), song.title.end()), "a\0b"s);
    EXPECT_EQ(song.title.data(), record->title().data());  // viewed in place
  }
  const std::string other = records().record(0x77, 1, "x").bytes();
  const auto record = whole_record(as_record_bytes(other));
  ASSERT_TRUE(record.has_value());
  for (const LanguageEntry& row : language_table) {
    EXPECT_FALSE(listed_under(*record, row)) << row.letter;
  }
}

// Many records of three languages, titles of every length up to 59 bytes, read in chunks.
std::string many_records(std::int32_t song_count) {
  auto catalogue = records();
  for (int i = 0; i < song_count; ++i) {
    catalogue.record(
        i % 3 == 0 ? chinese : english, static_cast<std::uint16_t>(i),
        std::string(static_cast<std::size_t>(i % 60), static_cast<char>('a' + i % 26)));
  }
  return catalogue.bytes();
}

// The page keeps the songs a listing hands its sink: one for each line, in order, its number
// the line's, its title where the offset says in the file; and the lines are the same bytes as
// a listing that hands over nothing.
TEST(ListedSongs, TheSinkTakesTheSongOfEveryLine) {
  constexpr std::int32_t song_count = 3000;
  const std::string bytes = many_records(song_count);
  for (const char letter : {'C', 'E', 'K'}) {
    SCOPED_TRACE(letter);
    const Walk listed = walk(bytes, song_count, letter);

    TestSource source(bytes, 7);
    testing::StreamWithOwnBuffer stream(source);
    TestSink sink;
    OutputBuffer lines(sink);
    support::KeptSongs songs;
    const WalkResult result = list_songs(stream, testing::records_from_start(song_count),
                                         *find_language(letter), lines, &songs);
    EXPECT_EQ(result.end, WalkEnd::complete);
    ASSERT_TRUE(lines.flush());
    EXPECT_SAME_BYTES(sink.text(), listed.output);

    std::string from_songs;
    for (const support::KeptSong& song : songs.songs()) {
      from_songs += testing::listing_line(
          static_cast<std::int32_t>(song.number),
          bytes.substr(static_cast<std::size_t>(song.title_offset), song.title_size));
    }
    EXPECT_SAME_BYTES(from_songs, listed.output);
    EXPECT_EQ(songs.songs().size(), letter == 'K' ? 0U : letter == 'C' ? 1000U : 2000U);
  }
}

// A sink that says stop ends the listing there, before the line of the song it refused.
TEST(ListedSongs, ASinkThatSaysStopEndsTheListingBeforeThatSong) {
  const std::string bytes = records()
                                .record(english, 1, "one")
                                .record(chinese, 2, "two")
                                .record(english, 3, "three")
                                .record(english, 4, "four")
                                .bytes();
  TestSource source(bytes, 3);
  testing::StreamWithOwnBuffer stream(source);
  TestSink sink;
  OutputBuffer lines(sink);
  support::KeptSongs songs(1);
  const WalkResult result =
      list_songs(stream, testing::records_from_start(4), *find_language('E'), lines, &songs);
  ASSERT_TRUE(lines.flush());
  EXPECT_EQ(result.end, WalkEnd::stopped);
  EXPECT_EQ(result.record_offset, 14U);  // the record of "three"
  EXPECT_EQ(sink.text(), "700002 one\n");
  EXPECT_EQ(songs.songs(), (std::vector<support::KeptSong>{{700002, 4, 3}}));
}

// The six-column writer against printf's "%6d ": every digit count, inner zeros, the extremes.
TEST(ListingNumbers, FillSixColumnsAsPrintfWould) {
  const std::uint16_t indexes[] = {0, 1, 9, 10, 99, 100, 101, 999, 1000, 9999, 10000, 10001, 65535};
  for (const LanguageEntry& language : language_table) {
    std::vector<testing::Song> songs;
    for (const std::uint16_t index : indexes) {
      songs.push_back({language.record_code, index, "t"});
    }
    songs.push_back({language.record_code, 99, "inner zeros under a base of 700001"});
    auto catalogue = records();
    const Walk result = walk(testing::add_songs(catalogue, songs).bytes(),
                             static_cast<std::int32_t>(songs.size()), language.letter);
    EXPECT_SAME_BYTES(result.output, testing::expected_listing(songs, language)) << language.letter;
  }
}

// A longest line (a 255-byte record: six columns, a blank, 251 title bytes and a line break,
// 259 bytes) that starts anywhere in the last 260 bytes of the output buffer. Starting 257 or
// 258 bytes before the end, it would run past the end if the listing reserved one or two bytes
// too few for a line. One or two shorter lines come first, to put it where it is wanted, then
// longest lines up to it; lines of all lengths follow it into the next buffer.
TEST(ListingLongestLine, FitsWhereverItLandsInTheOutputBuffer) {
  constexpr std::size_t longest_title = 255 - SongRecord::header_size;
  constexpr std::size_t longest_line = 6 + 1 + longest_title + 1;
  constexpr std::size_t shortest_line = 6 + 1 + 1;  // an empty title
  for (std::size_t room = 1; room <= longest_line + 1; ++room) {
    SCOPED_TRACE("the longest line starts " + std::to_string(room) +
                 " bytes before the end of the buffer");
    // Longest lines, then one of `first_line` bytes, bring the output to capacity - room.
    const std::size_t before = OutputBuffer::capacity - room;
    std::size_t longest_before = before / longest_line;
    std::size_t first_line = before % longest_line;
    while (first_line < shortest_line) {
      --longest_before;
      first_line += longest_line;
    }
    // A first line too long for one record is split into two.
    std::vector<testing::Song> songs;
    if (first_line > longest_line) {
      songs.push_back({english, 1, std::string(first_line / 2 - shortest_line, 'a')});
      first_line -= first_line / 2;
    }
    songs.push_back({english, 2, std::string(first_line - shortest_line, 'b')});
    for (std::size_t i = 0; i < longest_before; ++i) {
      songs.push_back({english, static_cast<std::uint16_t>(i), std::string(longest_title, 'c')});
    }
    songs.push_back({english, 0xFFFF, std::string(longest_title, 'L')});
    for (std::uint16_t i = 0; i < 600; ++i) {
      songs.push_back({english, i, std::string(i % 2 == 0 ? longest_title : i % 97, 'd')});
    }
    auto catalogue = records();
    testing::add_songs(catalogue, songs);
    const std::string expected = testing::expected_listing(songs, *find_language('E'));
    ASSERT_EQ(expected.find(std::string(longest_title, 'L')), before + 7);
    const Walk result = walk(catalogue.bytes(), static_cast<std::int32_t>(songs.size()), 'E', 4096);
    EXPECT_EQ(result.result.end, WalkEnd::complete);
    ASSERT_SAME_BYTES(result.output, expected);
  }
}

struct DamageCase {
  const char* name;
  std::string tail;  // what follows the whole records
  std::int32_t song_count;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// Whole records of two languages, 14 bytes in all, before each damaged tail.
const std::vector<testing::Song> whole_songs = {{english, 1, "one"}, {chinese, 2, "two"}};
constexpr std::uint64_t tail_offset = 14;

class Damage : public ::testing::TestWithParam<DamageCase> {};

// The walk stops at the first record that is not whole, whatever the language chosen, and
// writes the lines before it and nothing of it.
TEST_P(Damage, StopsAtTheFirstRecordThatIsNotWhole) {
  const DamageCase& c = GetParam();
  auto catalogue = records();
  testing::add_songs(catalogue, whole_songs);
  ASSERT_EQ(catalogue.size(), tail_offset);
  catalogue.raw(c.tail);
  for (const LanguageEntry& language : language_table) {
    SCOPED_TRACE(language.letter);
    const Walk result = walk(catalogue.bytes(), c.song_count, language.letter);
    EXPECT_EQ(result.result.end, WalkEnd::damaged);
    EXPECT_EQ(result.result.record_offset, tail_offset);
    EXPECT_EQ(result.output, testing::expected_listing(whole_songs, language));
  }
}

INSTANTIATE_TEST_SUITE_P(DamagedRecords, Damage,
                         ::testing::Values(DamageCase{"fewer_records_than_the_count", "", 3},
                                           DamageCase{"length_zero", "\x00\x12\x00\x01"s, 3},
                                           DamageCase{"length_one", "\x01\x03\x00\x01"s, 3},
                                           DamageCase{"length_three", "\x03\x12\x00\x01xyz"s, 3},
                                           DamageCase{"matching_record_cut_short",
                                                      "\x09\x12\x00\x01"
                                                      "abc"s,
                                                      3},
                                           DamageCase{"other_language_cut_short",
                                                      "\x09\x77\x00\x01"
                                                      "abc"s,
                                                      3},
                                           DamageCase{"cut_inside_the_song_index", "\x05\x12\x00"s,
                                                      3},
                                           DamageCase{"only_a_length_byte_left", "\x05"s, 3},
                                           DamageCase{"damage_after_the_wanted_songs", "\x00"s, 4}),
                         [](const auto& test_case) { return test_case.param.name; });

TEST(ListingDamage, AnEmptyRecordAreaIsDamagedAtItsStart) {
  const Walk result = walk("", 1, 'E');
  EXPECT_EQ(result.result.end, WalkEnd::damaged);
  EXPECT_EQ(result.result.record_offset, 0U);
  EXPECT_EQ(result.output, "");
}

TEST(ListingErrors, AReadErrorEndsTheWalkWithTheErrorKept) {
  const std::string bytes = records().record(english, 1, "one").record(english, 2, "two").bytes();
  TestSource source(bytes, 1, 9, EIO);
  testing::StreamWithOwnBuffer stream(source);
  TestSink sink;
  OutputBuffer out(sink);
  const WalkResult result =
      list_songs(stream, testing::records_from_start(2), *find_language('E'), out);
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(result.end, WalkEnd::read_failed);
  EXPECT_EQ(stream.error(), EIO);
  EXPECT_EQ(sink.text(), "700002 one\n");
}

TEST(ListingErrors, AFailedWriteStopsTheWalk) {
  auto catalogue = records();
  for (int i = 0; i < 30000; ++i) {
    catalogue.record(english, static_cast<std::uint16_t>(i), std::string(100, 't'));
  }
  TestSource source(catalogue.bytes());
  testing::StreamWithOwnBuffer stream(source);
  TestSink sink(1000, ENOSPC);
  OutputBuffer out(sink);
  const WalkResult result =
      list_songs(stream, testing::records_from_start(30000), *find_language('E'), out);
  EXPECT_EQ(result.end, WalkEnd::stopped);
  EXPECT_LT(source.delivered(), catalogue.size());  // it did not read on for nothing
}

// The counts of a catalogue of the first edition whose bytes are `bytes`, read in chunks of 7
// bytes, and a read error after `fail_after` bytes.
std::optional<SongCounts> counts_of(const std::string& bytes,
                                    std::size_t fail_after = support::never) {
  TestSource source(bytes, 7, fail_after, EIO);
  testing::StreamWithOwnBuffer stream(source);
  return count_songs(stream);
}

// The songs of each row among the first `whole` of `songs`: those a listing lists.
SongCounts songs_of_each_row(const std::vector<testing::Song>& songs, std::size_t whole) {
  SongCounts counts{};
  for (std::size_t song = 0; song < whole; ++song) {
    for (std::size_t row = 0; row < language_table.size(); ++row) {
      counts[row] += songs[song].language == language_table[row].record_code ? 1U : 0U;
    }
  }
  return counts;
}

// Counting gives, for every letter, the number of songs a listing of that letter lists: of the
// whole catalogue, of the records before the damage or a failed read, none when its records
// are cut off before the first; and no counts where a listing writes no summary line.
TEST(SongCounts, AreTheSongsEachLetterLists) {
  const CatalogueEdition& edition = edition_table[0];
  const auto songs = testing::songs_of_every_language(edition);
  const std::string whole = testing::build_catalogue(edition, songs).bytes();
  const auto records_offset = static_cast<std::size_t>(edition.records_offset);
  // Where the record of song 1000 starts, which the damaged catalogue makes 3 bytes long.
  std::size_t damage = records_offset;
  for (std::size_t song = 0; song < 1000; ++song) {
    damage += SongRecord::header_size + songs[song].title.size();
  }
  std::string damaged = whole;
  damaged[damage] = '\x03';
  const std::string cut = whole.substr(0, whole.size() - 1);

  struct Case {
    const char* name;
    std::optional<SongCounts> counts;
    std::optional<SongCounts> expected;
  };
  const Case cases[] = {
      {"whole", counts_of(whole), songs_of_each_row(songs, songs.size())},
      {"damaged", counts_of(damaged), songs_of_each_row(songs, 1000)},
      {"cut in its last record", counts_of(cut), songs_of_each_row(songs, songs.size() - 1)},
      {"a read that fails where song 1000 starts", counts_of(whole, damage),
       songs_of_each_row(songs, 1000)},
      {"cut before its records", counts_of(whole.substr(0, 100)), SongCounts{}},
      {"a header alone", counts_of(whole.substr(0, records_offset)), SongCounts{}},
      {"an unknown song count", counts_of("\x00\x00\x77\x47"s + whole.substr(4)), std::nullopt},
      {"three bytes", counts_of(whole.substr(0, 3)), std::nullopt},
      {"a read that fails in the song count", counts_of(whole, 2), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.counts, c.expected) << c.name;
  }
  // Every row's songs add up to all the songs of a whole catalogue: no row is counted twice.
  const SongCounts all = *counts_of(whole);
  std::uint32_t total = 0;
  for (const std::uint32_t count : all) {
    total += count;
  }
  EXPECT_EQ(total, songs.size());
}

// Each letter's sample is every `every`-th of its songs from the first, `every` being the least
// power of two that keeps no more than the sample's capacity: all the songs of a letter of as
// many or fewer, half the capacity to all of it of a larger one, spread over the whole letter.
// Letters of 0 to 30000 songs, their records interleaved; a damaged catalogue samples the
// songs before the damage only, and an unknown one none.
TEST(TitleSamples, AreEveryFewSongsOfEachLetterSpreadOverIt) {
  const CatalogueEdition& edition = edition_table[0];
  constexpr std::uint32_t capacity = TitleSample::capacity;
  const std::array<std::uint32_t, language_table.size()> sizes{
      0, 1, capacity - 1, capacity, capacity + 1, 2 * capacity + 1, 1000, 0};
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < sizes.size(); ++row) {
    rows.insert(rows.end(), sizes[row], row);
  }
  rows.resize(static_cast<std::size_t>(edition.song_count), sizes.size() - 1);
  // Interleaved, so that no letter's songs lie together.
  std::vector<std::size_t> order(rows.size());
  for (std::size_t at = 0; at < order.size(); ++at) {
    order[at] = rows[(at * 7919) % rows.size()];
  }
  std::vector<testing::Song> songs;
  std::array<std::vector<std::string>, language_table.size()> titles;
  for (std::size_t at = 0; at < order.size(); ++at) {
    const std::size_t row = order[at];
    std::string title(1, 'r');
    title += std::to_string(row);
    title += ' ';
    title += std::to_string(titles[row].size());
    titles[row].push_back(title);
    songs.push_back({language_table[row].record_code, static_cast<std::uint16_t>(at), title});
  }
  const std::string whole = testing::build_catalogue(edition, songs).bytes();

  const auto sampled = [](const std::string& bytes) {
    TestSource source(bytes, 7);
    testing::StreamWithOwnBuffer stream(source);
    TitleSamples samples{};
    const std::optional<SongCounts> counts = count_songs(stream, &samples);
    return std::pair{counts, samples};
  };
  // The titles a sample holds, read from the catalogue's bytes where it says they are.
  const auto titles_of = [](const std::string& bytes, const TitleSample& sample) {
    std::vector<std::string> held;
    for (std::uint32_t at = 0; at < sample.kept; ++at) {
      held.push_back(bytes.substr(sample.title_offsets[at], sample.title_sizes[at]));
    }
    return held;
  };
  // Every `every`-th of the first `count` titles of `row`, for the least `every` that keeps
  // no more than the capacity.
  const auto expected = [&titles](std::size_t row, std::size_t count) {
    std::size_t every = 1;
    while ((count + every - 1) / every > capacity) {
      every *= 2;
    }
    std::vector<std::string> kept;
    for (std::size_t song = 0; song < count; song += every) {
      kept.push_back(titles[row][song]);
    }
    return kept;
  };

  const auto [counts, samples] = sampled(whole);
  ASSERT_TRUE(counts.has_value());
  for (std::size_t row = 0; row < language_table.size(); ++row) {
    const std::vector<std::string> held = titles_of(whole, samples[row]);
    EXPECT_EQ(held, expected(row, titles[row].size())) << "row " << row;
    if (titles[row].size() > capacity) {
      EXPECT_GE(held.size(), capacity / 2) << "row " << row;
    }
  }

  // Damaged where song 5000 starts: the songs before it.
  std::size_t damage = static_cast<std::size_t>(edition.records_offset);
  std::array<std::size_t, language_table.size()> before{};
  for (std::size_t song = 0; song < 5000; ++song) {
    damage += SongRecord::header_size + songs[song].title.size();
    ++before[order[song]];
  }
  std::string damaged = whole;
  damaged[damage] = '\x03';
  const auto [damaged_counts, damaged_samples] = sampled(damaged);
  ASSERT_TRUE(damaged_counts.has_value());
  for (std::size_t row = 0; row < language_table.size(); ++row) {
    EXPECT_EQ(titles_of(damaged, damaged_samples[row]), expected(row, before[row]))
        << "row " << row;
  }

  const auto [unknown_counts, unknown_samples] = sampled("\x00\x00\x77\x47"s + whole.substr(4));
  EXPECT_FALSE(unknown_counts.has_value());
  for (const TitleSample& sample : unknown_samples) {
    EXPECT_EQ(sample.kept, 0U);
  }
}

}  // namespace
}  // namespace songlist
