#include "listing.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "catalogue.hpp"

namespace songlist {
namespace {

constexpr std::size_t number_columns = 6;
constexpr std::size_t longest_title = 255 - SongRecord::header_size;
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

void write_listing_line(OutputBuffer& out, std::uint32_t song_number,
                        std::span<const unsigned char> title) {
  char* at = out.reserve(longest_line);
  at = write_song_number(at, song_number);
  *at++ = ' ';
  if (!title.empty()) {
    std::memcpy(at, title.data(), title.size());
    at += title.size();
  }
  *at++ = '\n';
  out.commit(at);
}

}  // namespace

WalkResult list_songs(CatalogueStream& stream, std::int32_t song_count,
                      const LanguageEntry& language, OutputBuffer& out) {
  const auto base = static_cast<std::uint32_t>(language.number_base);
  const std::uint8_t code = language.record_code;
  std::int32_t step = 0;
  while (step < song_count) {
    // Every record that lies whole in the buffer, walked with the position kept in locals.
    const std::span<const unsigned char> window = stream.buffered();
    std::size_t used = 0;
    for (; step < song_count; ++step) {
      const std::optional<SongRecord> record = whole_record(window.subspan(used));
      if (!record) {
        break;
      }
      if (record->language() == code) {
        write_listing_line(out, base + record->song_index(), record->title());
        if (out.failed()) {
          return {WalkEnd::write_failed, stream.position() + used};
        }
      }
      used += record->bytes.size();
    }
    stream.consume(used);
    // A record that runs past the end of the buffer: read on until it is there, or is found
    // not to be whole.
    if (step < song_count && !peek_record(stream)) {
      return {stream.failed() ? WalkEnd::read_failed : WalkEnd::damaged, stream.position()};
    }
  }
  return {WalkEnd::complete, stream.position()};
}

}  // namespace songlist
