#include "listing.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "catalogue.hpp"

namespace songlist {
namespace {

constexpr std::size_t number_columns = 6;
constexpr std::size_t longest_title = max_record_size - SongRecord::header_size;
constexpr std::size_t longest_line = number_columns + 1 + longest_title + 1;

// Every number a whole record can form fits the six columns, with no sign.
static_assert(largest_song_number() <= 999999);
static_assert(std::all_of(language_table.begin(), language_table.end(),
                          [](const LanguageEntry& entry) { return entry.number_base >= 0; }));

// Two decimal digits for each value 0 to 99, so a number takes three copies, not six divisions.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The two digits of a value 0 to 99.
const char* digit_pair(std::uint32_t value) {
  return &digit_pairs[std::size_t{2} * value];
}

// Right-aligns a number below 1000000 in exactly six columns, padded with blanks.
char* write_song_number(char* at, std::uint32_t number) {
  std::memcpy(at, digit_pair(number / 10000), 2);
  std::memcpy(at + 2, digit_pair(number / 100 % 100), 2);
  std::memcpy(at + 4, digit_pair(number % 100), 2);
  for (char* digit = at; digit < at + number_columns - 1 && *digit == '0'; ++digit) {
    *digit = ' ';
  }
  return at + number_columns;
}

// Always inlined into the walk's loop: with the hardening flags GCC makes it a call, and a
// listing of 30534 empty titles then costs a third more instructions.
[[gnu::always_inline]] inline void append_line(OutputBuffer& out, const Song& song) {
  char* at = out.reserve(longest_line);
  at = write_song_number(at, song.number);
  *at++ = ' ';
  if (!song.title.empty()) {
    std::memcpy(at, song.title.data(), song.title.size());
    at += song.title.size();
  }
  *at++ = '\n';
  out.commit(at);
}

// The listing's walk, with `keep(song, title_offset)` called before each line is written, and
// nothing of the song written when it says stop: the tool's keeps nothing, so its loop is the
// plain listing.
template <typename Keep>
WalkResult walk_listing(CatalogueStream& stream, const CatalogueEdition& edition,
                        const LanguageEntry& language, OutputBuffer& lines, Keep keep) {
  // A copy of the row, so that its code and base stay in registers while songs are written.
  return walk_records(
      stream, edition,
      [row = language, &lines, keep](const SongRecord& record, std::uint64_t offset) {
        if (!listed_under(record, row)) {
          return true;
        }
        const Song song = song_of(record, row);
        if (!keep(song, offset + SongRecord::header_size)) {
          return false;
        }
        append_line(lines, song);
        return !lines.failed();
      });
}

}  // namespace

WalkResult list_songs(CatalogueStream& stream, const CatalogueEdition& edition,
                      const LanguageEntry& language, OutputBuffer& lines, SongSink* songs) {
  if (songs == nullptr) {
    return walk_listing(stream, edition, language, lines,
                        [](const Song&, std::uint64_t) { return true; });
  }
  return walk_listing(stream, edition, language, lines,
                      [songs](const Song& song, std::uint64_t title_offset) {
                        return songs->take(song, title_offset);
                      });
}

namespace {

// The count's walk, with `sampled(row, record, offset)` called for each record counted under a
// row: the tool's count samples nothing, so its loop is the plain count.
template <typename Sampled>
void count_records(CatalogueStream& stream, const CatalogueEdition& edition, SongCounts& counts,
                   Sampled sampled) {
  walk_records(stream, edition, [&counts, sampled](const SongRecord& record, std::uint64_t offset) {
    for (std::size_t row = 0; row < language_table.size(); ++row) {
      if (listed_under(record, language_table[row])) {
        ++counts[row];
        sampled(row, record, offset);
      }
    }
    return true;
  });
}

// Titles start within the file's first catalogue_size_limit bytes, which 32 bits hold.
static_assert(catalogue_size_limit <= UINT32_MAX);

}  // namespace

std::optional<SongCounts> count_songs(CatalogueStream& stream, TitleSamples* samples) {
  const std::optional<CatalogueEdition> edition = identify_catalogue(stream);
  if (!edition) {
    return std::nullopt;
  }
  SongCounts counts{};
  if (samples == nullptr) {
    count_records(stream, *edition, counts, [](std::size_t, const SongRecord&, std::uint64_t) {});
  } else {
    count_records(stream, *edition, counts,
                  [samples](std::size_t row, const SongRecord& record, std::uint64_t offset) {
                    (*samples)[row].offer(
                        static_cast<std::uint32_t>(offset + SongRecord::header_size),
                        static_cast<std::uint32_t>(record.title().size()));
                  });
  }
  return counts;
}

}  // namespace songlist
