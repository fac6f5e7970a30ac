// libFuzzer target: the run sequence, on the fuzzer's bytes as the catalogue file, through both
// of its faces: the tool's run on a file, and the page's run on bytes it holds, with the head,
// the lines and the tail kept apart and each song listed kept with where its title is.
//
// Input: byte 0 picks the language letter (those of the table and some that are not in it);
// byte 1 picks how the catalogue is made: either the rest of the input is the whole file, or
// the rest follows a known edition's header and the gap up to its records, so that mutations
// reach the record walk at once instead of having to grow ten kilobytes of header first.
// Byte 2 picks the face and how the catalogue is read: its low three bits give a count of plan
// bytes that follow it. With none, the tool opens the catalogue as a file and reads it as a file
// reads, as much as the stream asks for; with some, the page's run reads it in chunks whose
// sizes are those bytes in turn, each (byte + 1) times a power of two that byte 2's other bits
// pick, as a pipe delivers whatever its writer wrote, and the page's count of every letter's
// songs reads it the same way. So records, the song count and the stream's buffer are cut at
// every place, and the stream refills its buffer well before an input is as long as the buffer.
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "big_endian.hpp"
#include "catalogue.hpp"
#include "catalogue_stream.hpp"
#include "file_io.hpp"
#include "kept_songs.hpp"
#include "language_table.hpp"
#include "listing.hpp"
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

// The records offset and count of the edition the file is, by the format; none when it holds
// no known edition's count.
struct ModelEdition {
  std::size_t records_offset;
  std::int32_t song_count;
};

std::optional<ModelEdition> model_edition(std::span<const unsigned char> file) {
  if (file.size() < 4) {
    return std::nullopt;
  }
  const auto count = static_cast<std::int32_t>(songlist::read_big_endian_32(file.first<4>()));
  const auto offset = songlist::find_records_offset(count);
  if (!offset) {
    return std::nullopt;
  }
  return ModelEdition{static_cast<std::size_t>(*offset), count};
}

// Calls visit(offset) for each whole record in file order, by index; returns where the first
// record that is not whole starts, or none when all are whole.
template <typename Visit>
std::optional<std::size_t> model_walk(std::span<const unsigned char> file,
                                      const ModelEdition& edition, Visit visit) {
  std::size_t at = edition.records_offset;
  for (std::int32_t step = 0; step < edition.song_count; ++step) {
    if (at >= file.size() || file[at] < 4 || file.size() - at < file[at]) {
      return at;
    }
    visit(at);
    at += file[at];
  }
  return std::nullopt;
}

// What a run writes, in its three parts, and the songs it lists; how it ends, as the page is
// told: the end's name, the edition's row and where the damage is.
struct Outcome {
  int status;
  std::string head;
  std::string lines;
  std::string tail;
  std::vector<songlist::support::KeptSong> songs;
  std::string_view end;
  int edition_row = songlist::no_edition;
  std::size_t damage_offset = 0;
};

// The listing as the catalogue format defines it.
Outcome model(std::span<const unsigned char> file, char letter, const std::string& path) {
  const auto language = songlist::find_language(letter);
  if (!language) {
    return {1, std::string("Unknown language ") + letter + '\n', "", "", {}, "unknown_language"};
  }
  const std::optional<ModelEdition> edition = model_edition(file);
  if (!edition) {
    return {1, path + " unknow file\n", "", "", {}, "unknown_file"};
  }
  std::array<char, 300> line{};
  std::snprintf(line.data(), line.size(), "%d songs (%c), read from 0x%06zx\n", edition->song_count,
                letter, edition->records_offset);
  const int row = edition->song_count == songlist::edition_table[0].song_count ? 0 : 1;
  Outcome expected{0, line.data(), "", "", {}, "listed", row};
  const auto damaged_at = model_walk(file, *edition, [&](std::size_t at) {
    if (file[at + 1] != language->record_code) {
      return;
    }
    const auto number = static_cast<std::uint32_t>(
        language->number_base + songlist::read_big_endian_16(file.subspan(at + 2).first<2>()));
    std::snprintf(line.data(), line.size(), "%6u ", number);
    expected.lines += line.data();
    expected.lines.append(reinterpret_cast<const char*>(&file[at + 4]), file[at] - 4U);
    expected.lines += '\n';
    expected.songs.push_back({number, at + 4, file[at] - 4U});
  });
  if (damaged_at) {
    std::snprintf(line.data(), line.size(), " damaged at 0x%06zx\n", *damaged_at);
    expected.status = 1;
    expected.tail = path + line.data();
    expected.end = "damaged";
    expected.damage_offset = *damaged_at;
  }
  return expected;
}

// The songs of every letter that a listing of each lists; none when the file is unknown.
std::optional<songlist::SongCounts> model_counts(std::span<const unsigned char> file) {
  const std::optional<ModelEdition> edition = model_edition(file);
  if (!edition) {
    return std::nullopt;
  }
  songlist::SongCounts counts{};
  model_walk(file, *edition, [&](std::size_t at) {
    for (std::size_t row = 0; row < songlist::language_table.size(); ++row) {
      counts[row] += file[at + 1] == songlist::language_table[row].record_code ? 1U : 0U;
    }
  });
  return counts;
}

std::string counts_text(const std::optional<songlist::SongCounts>& counts) {
  if (!counts) {
    return "none";
  }
  std::string text;
  for (const std::uint32_t count : *counts) {
    text += std::to_string(count) + ' ';
  }
  return text;
}

// Stops the run with what it got and what the model says instead.
[[noreturn]] void differs(const char* what, const std::string& got, const std::string& expected) {
  std::fprintf(stderr, "%s differs:\n%s\nexpected:\n%s\n", what, got.c_str(), expected.c_str());
  std::abort();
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
  const Outcome expected = model(file, letter, path);
  // Static, as the tool's: one run at a time.
  static songlist::CatalogueStream::Buffer stream_buffer;
  if (plan.empty()) {
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
      std::abort();
    }
    const std::array<char, 2> letter_argument = {letter, '\0'};
    const std::array<const char*, 3> args = {"songlist", path.c_str(), letter_argument.data()};
    songlist::MemorySink sink;
    songlist::MemorySink errors;
    songlist::OutputBuffer out(sink);
    const int status = songlist::run(args, out, songlist::no_descriptor, errors, stream_buffer);
    // The output has no descriptor, so the catalogue is never its file and nothing goes to
    // standard error.
    if (status != expected.status || !errors.text().empty()) {
      differs("the tool's status", std::to_string(status) + errors.text(),
              std::to_string(expected.status));
    }
    const std::string whole = expected.head + expected.lines + expected.tail;
    if (sink.text() != whole) {
      differs("the tool's output", sink.text(), whole);
    }
    return 0;
  }

  songlist::MemorySink head_sink;
  songlist::MemorySink lines_sink;
  songlist::MemorySink tail_sink;
  songlist::OutputBuffer head(head_sink);
  songlist::OutputBuffer lines(lines_sink);
  songlist::OutputBuffer tail(tail_sink);
  songlist::support::KeptSongs songs;
  ChunkedSource source(file, plan, shift);
  const songlist::RunOutcome outcome = songlist::list_catalogue_from(
      source, path, letter, {head, lines, tail}, stream_buffer, songs);
  const int status = outcome.status;
  if (status != expected.status) {
    differs("the page's status", std::to_string(status), std::to_string(expected.status));
  }
  const auto end_name = songlist::run_end_names[static_cast<std::size_t>(outcome.end)];
  if (end_name != expected.end || outcome.edition_row != expected.edition_row ||
      outcome.damage_offset != expected.damage_offset) {
    differs("how the page's run ended",
            std::string(end_name) + " " + std::to_string(outcome.edition_row) + " " +
                std::to_string(outcome.damage_offset),
            std::string(expected.end) + " " + std::to_string(expected.edition_row) + " " +
                std::to_string(expected.damage_offset));
  }
  if (head_sink.text() != expected.head) {
    differs("the page's head", head_sink.text(), expected.head);
  }
  if (lines_sink.text() != expected.lines) {
    differs("the page's lines", lines_sink.text(), expected.lines);
  }
  if (tail_sink.text() != expected.tail) {
    differs("the page's tail", tail_sink.text(), expected.tail);
  }
  if (songs.songs() != expected.songs) {
    differs("the page's songs", std::to_string(songs.songs().size()),
            std::to_string(expected.songs.size()));
  }
  ChunkedSource counted_source(file, plan, shift);
  songlist::CatalogueStream stream(counted_source, stream_buffer);
  const std::optional<songlist::SongCounts> counts = songlist::count_songs(stream);
  const std::optional<songlist::SongCounts> expected_counts = model_counts(file);
  if (counts != expected_counts) {
    differs("the page's counts", counts_text(counts), counts_text(expected_counts));
  }
  return 0;
}
