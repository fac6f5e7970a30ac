// libFuzzer target: the whole run sequence, on the fuzzer's bytes as the catalogue file.
//
// Input: byte 0 picks the language letter (those of the table and some that are not in it);
// byte 1 picks how the catalogue is made: either the rest of the input is the whole file, or
// the rest follows a known edition's header and the gap up to its records, so that mutations
// reach the record walk at once instead of having to grow ten kilobytes of header first.
// Byte 2 picks how the catalogue is read: its low three bits give a count of plan bytes that
// follow it. With none, the tool opens the catalogue as a file and reads it as a file reads,
// as much as the stream asks for; with some, the stream reads it in chunks whose sizes are
// those bytes in turn, each (byte + 1) times a power of two that byte 2's other bits pick, as
// a pipe delivers whatever its writer wrote. So records, the song count and the stream's
// buffer are cut at every place, and the stream refills its buffer well before an input is
// as long as the buffer.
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
#include "catalogue_stream.hpp"
#include "file_io.hpp"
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

// The catalogue in reads of at most (plan byte + 1) << shift bytes, the plan's bytes in turn.
class ChunkedSource final : public songlist::ByteSource {
 public:
  ChunkedSource(std::span<const unsigned char> bytes, std::span<const std::uint8_t> plan,
                unsigned shift)
      : bytes_(bytes), plan_(plan), shift_(shift) {}

  songlist::ReadResult read_some(std::span<unsigned char> into) override {
    const std::size_t chunk = (std::size_t{plan_[reads_ % plan_.size()]} + 1) << shift_;
    ++reads_;
    return bytes_.read_some(into.first(std::min(into.size(), chunk)));
  }

 private:
  songlist::MemorySource bytes_;
  std::span<const std::uint8_t> plan_;
  unsigned shift_;
  std::size_t reads_ = 0;
};

// Chunks of up to (255 + 1) << 9 bytes: one whole stream buffer.
constexpr unsigned largest_shift = 9;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const char letter = letters[data[0] % letters.size()];
  const std::size_t plan_size = std::min<std::size_t>(data[2] % 8U, size - 3);
  const std::span<const std::uint8_t> plan(data + 3, plan_size);
  const unsigned shift = data[2] / 8U % (largest_shift + 1);
  std::vector<unsigned char> file;
  if (data[1] % 3 != 0) {
    const songlist::CatalogueEdition& edition = songlist::edition_table[data[1] % 2];
    const auto header = songlist::big_endian_32(static_cast<std::uint32_t>(edition.song_count));
    file.assign(header.begin(), header.end());
    file.resize(static_cast<std::size_t>(edition.records_offset));
  }
  file.insert(file.end(), data + 3 + plan_size, data + size);

  const auto& [fd, path] = catalogue_file();
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
    std::abort();
  }
  const std::array<char, 2> letter_argument = {letter, '\0'};
  const std::array<const char*, 3> args = {"songlist", path.c_str(), letter_argument.data()};

  // Static, as the tool's: one run at a time.
  static songlist::CatalogueStream::Buffer stream_buffer;
  songlist::MemorySink sink;
  songlist::MemorySink errors;
  songlist::OutputBuffer out(sink);
  int status = 0;
  const auto language = songlist::find_language(letter);
  if (plan.empty() || !language) {
    status = songlist::run(args, out, songlist::no_descriptor, errors, stream_buffer);
  } else {
    ChunkedSource source(file, plan, shift);
    songlist::CatalogueStream stream(source, stream_buffer);
    status = songlist::list_catalogue(path, *language, stream, out);
    if (!out.flush()) {
      std::abort();  // the sink takes everything
    }
  }
  const Outcome expected = model(file, letter, path);
  // The output has no descriptor, so the catalogue is never its file and nothing goes to
  // standard error.
  if (status != expected.status || sink.text() != expected.output || !errors.text().empty()) {
    std::fprintf(stderr, "status %d, expected %d\noutput:\n%s\nexpected:\n%s\n", status,
                 expected.status, sink.text().c_str(), expected.output.c_str());
    std::abort();
  }
  return 0;
}
