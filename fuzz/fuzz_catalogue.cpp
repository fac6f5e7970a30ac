// libFuzzer target: the whole run sequence, on the fuzzer's bytes as the catalogue file.
//
// Input: byte 0 picks the language letter (those of the table and some that are not in it);
// byte 1 picks how the catalogue is made: either the rest of the input is the whole file, or
// the rest follows a known edition's header and the gap up to its records, so that mutations
// reach the record walk at once instead of having to grow ten kilobytes of header first.
//
// The output is checked byte for byte against a plain model of the listing, which also gives
// what must always hold: the status is 0 or 1, the summary line comes first, then whole
// listing lines whose titles are bytes of the input, then at most one message line, which a
// status of 1 always has.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "big_endian.hpp"
#include "catalogue.hpp"
#include "language_table.hpp"
#include "memory_streams.hpp"
#include "output.hpp"
#include "run.hpp"

namespace {

// Every letter of the table, then some that select no row.
constexpr std::string_view not_in_table("c?\0x", 4);
constexpr auto letters = [] {
  std::array<char, songlist::language_table.size() + not_in_table.size()> all{};
  for (std::size_t row = 0; row < songlist::language_table.size(); ++row) {
    all[row] = songlist::language_table[row].letter;
  }
  std::copy(not_in_table.begin(), not_in_table.end(),
            all.begin() + songlist::language_table.size());
  return all;
}();

struct Outcome {
  int status;
  std::string output;
};

Outcome fail(std::string message) {
  return {1, std::move(message)};
}

// The listing as the catalogue format defines it, walked over the bytes by index.
Outcome model(std::span<const unsigned char> file, char letter, const std::string& path) {
  const auto language = songlist::find_language(letter);
  if (!language) {
    return fail(std::string("Unknown language ") + letter + '\n');
  }
  if (file.size() < 4) {
    return fail(path + " unknow file\n");
  }
  const auto count = static_cast<std::int32_t>(songlist::read_big_endian_32(file.first<4>()));
  const auto offset = songlist::find_records_offset(count);
  if (!offset) {
    return fail(path + " unknow file\n");
  }
  std::array<char, 300> line{};
  std::snprintf(line.data(), line.size(), "%d songs (%c), read from 0x%06x\n", count, letter,
                static_cast<unsigned>(*offset));
  std::string output = line.data();
  auto at = static_cast<std::size_t>(*offset);
  for (std::int32_t step = 0; step < count; ++step) {
    if (at >= file.size() || file[at] < 4 || file.size() - at < file[at]) {
      std::snprintf(line.data(), line.size(), " damaged at 0x%06zx\n", at);
      return {1, output + path + line.data()};
    }
    if (file[at + 1] == language->record_code) {
      std::snprintf(
          line.data(), line.size(), "%6d ",
          language->number_base + songlist::read_big_endian_16(file.subspan(at + 2).first<2>()));
      output += line.data();
      output.append(reinterpret_cast<const char*>(&file[at + 4]), file[at] - 4U);
      output += '\n';
    }
    at += file[at];
  }
  return {0, output};
}

// One in-memory file for the whole fuzzing run, opened by its path as the tool opens any
// catalogue.
struct CatalogueFile {
  int fd;
  std::string path;
};

const CatalogueFile& catalogue_file() {
  static const CatalogueFile file = [] {
    const int fd = memfd_create("catalogue", 0);
    if (fd < 0) {
      std::abort();
    }
    return CatalogueFile{fd, "/dev/fd/" + std::to_string(fd)};
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const char letter = letters[data[0] % letters.size()];
  std::vector<unsigned char> file;
  if (data[1] % 3 != 0) {
    const songlist::CatalogueEdition& edition = songlist::edition_table[data[1] % 2];
    const auto header = songlist::big_endian_32(static_cast<std::uint32_t>(edition.song_count));
    file.assign(header.begin(), header.end());
    file.resize(static_cast<std::size_t>(edition.records_offset));
  }
  file.insert(file.end(), data + 2, data + size);

  const auto& [fd, path] = catalogue_file();
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
    std::abort();
  }
  const std::array<char, 2> letter_argument = {letter, '\0'};
  const std::array<const char*, 3> args = {"songlist", path.c_str(), letter_argument.data()};

  songlist::MemorySink sink;
  songlist::OutputBuffer out(sink);
  const int status = songlist::run(args, out);
  const Outcome expected = model(file, letter, path);
  if (status != expected.status || sink.text() != expected.output) {
    std::fprintf(stderr, "status %d, expected %d\noutput:\n%s\nexpected:\n%s\n", status,
                 expected.status, sink.text().c_str(), expected.output.c_str());
    std::abort();
  }
  return 0;
}
