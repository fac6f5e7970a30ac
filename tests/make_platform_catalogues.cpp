// Writes the catalogues on which every platform's binary must write, byte for byte, what the
// native binary writes (.ci/compare_platforms.sh): both editions with every language and titles
// that hold line ends, 0x1A and zero bytes, cut and damaged copies, and files of no edition.
//   make_platform_catalogues <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "language_table.hpp"
#include "write_file.hpp"

namespace {

using songlist::CatalogueEdition;
using songlist::language_table;
using songlist::support::CatalogueBuilder;

// Titles a text-mode stream or a careless writer would change.
std::string title(std::int32_t i) {
  using std::string_view_literals::operator""sv;
  static constexpr std::string_view pieces[] = {
      "\n",        "\r\n", "\r", "\x1a", "\0"sv, "\xff\xfe", "%s%n", "\xe6\x9b\xb2\xe7\x9b\xae",
      "\t\x1b[0m",
  };
  std::string bytes(1, 't');
  bytes += std::to_string(i);
  const auto count = static_cast<std::size_t>(i % 4);
  for (std::size_t k = 0; k < count; ++k) {
    bytes += pieces[static_cast<std::size_t>(i + static_cast<std::int32_t>(k)) % std::size(pieces)];
  }
  if (i % 97 == 0) {
    bytes.assign(251, '\x1a');  // the longest title
  } else if (i % 13 == 0) {
    bytes.clear();
  }
  return bytes;
}

std::string catalogue(const CatalogueEdition& edition) {
  auto builder = CatalogueBuilder::edition(edition);
  for (std::int32_t i = 0; i < edition.song_count; ++i) {
    // Every row of the table, and now and then a code that no row has.
    const auto& row = language_table[static_cast<std::size_t>(i) % language_table.size()];
    const std::uint8_t language = i % 11 == 10 ? std::uint8_t{0x7F} : row.record_code;
    builder.record(language, static_cast<std::uint16_t>(i * 3), title(i));
  }
  return std::move(builder).bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_platform_catalogues <folder>\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string first = catalogue(songlist::edition_table[0]);
  const std::string second = catalogue(songlist::edition_table[1]);
  // The length byte of record 12345 below the header's size.
  std::string damaged = first;
  auto record = static_cast<std::size_t>(songlist::edition_table[0].records_offset);
  for (int i = 0; i < 12345; ++i) {
    record += static_cast<unsigned char>(damaged[record]);
  }
  damaged[record] = '\x03';
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"first-edition.bin", first},
      {"second-edition.bin", second + "\n\r\x1a trailing bytes"},
      {"cut-in-header.bin", first.substr(0, 3)},
      {"cut-before-records.bin", first.substr(0, 0x100)},
      {"cut-in-record.bin", first.substr(0, first.size() / 2)},
      {"cut-at-last-record.bin", second.substr(0, second.size() - 1)},
      {"damaged-length.bin", damaged},
      {"no-edition.bin", std::string("\x00\x00\x77\x47 and more", 13)},
      {"empty.bin", ""},
  };
  for (const auto& file : files) {
    const std::string path = folder + "/" + file.name;
    if (!songlist::support::write_file(path.c_str(), file.bytes)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
