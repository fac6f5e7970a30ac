#include "listing.hpp"

#include <algorithm>
#include <charconv>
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
static_assert(std::ranges::all_of(language_table, [](const LanguageEntry& entry) {
  return entry.number_base >= 0;
}));

// Right-aligns the number in exactly six columns, padded with blanks.
char* write_song_number(char* at, std::uint32_t number) {
  std::array<char, number_columns> digits{};
  const auto result = std::to_chars(digits.begin(), digits.end(), number);
  const auto length = static_cast<std::size_t>(result.ptr - digits.begin());
  std::memset(at, ' ', number_columns - length);
  std::memcpy(at + (number_columns - length), digits.data(), length);
  return at + number_columns;
}

void write_listing_line(OutputBuffer& out, std::uint32_t song_number,
                        std::span<const unsigned char> title) {
  char* at = out.reserve(longest_line);
  at = write_song_number(at, song_number);
  *at++ = ' ';
  std::memcpy(at, title.data(), title.size());
  at += title.size();
  *at++ = '\n';
  out.commit(at);
}

}  // namespace

WalkResult list_songs(CatalogueStream& stream, std::int32_t song_count,
                      const LanguageEntry& language, OutputBuffer& out) {
  const auto base = static_cast<std::uint32_t>(language.number_base);
  for (std::int32_t step = 0; step < song_count; ++step) {
    const std::uint64_t record_offset = stream.position();
    const std::optional<SongRecord> record = read_record(stream);
    if (!record) {
      return {stream.failed() ? WalkEnd::read_failed : WalkEnd::damaged, record_offset};
    }
    if (record->language() != language.record_code) {
      continue;
    }
    write_listing_line(out, base + record->song_index(), record->title());
    if (out.failed()) {
      return {WalkEnd::write_failed, stream.position()};
    }
  }
  return {WalkEnd::complete, stream.position()};
}

}  // namespace songlist
