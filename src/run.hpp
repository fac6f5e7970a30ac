// The run sequence: arguments, language, catalogue, summary line, listing, exit status. The
// tool runs it on the file its arguments name; the page, on the catalogue bytes it holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "byte_stream.hpp"
#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "listing.hpp"
#include "messages.hpp"
#include "output.hpp"

namespace songlist {

// Where a run writes what goes to standard output: `head` takes what comes before the listing
// lines (the usage line, the summary line, or the message that ends the run before any line),
// `lines` the listing lines, `tail` the message after them. The tool gives one buffer for all
// three; the page keeps them apart, to show the messages without cutting them out of the
// listing.
struct RunOutput {
  OutputBuffer& head;
  OutputBuffer& lines;
  OutputBuffer& tail;
};

// How a listing of an open catalogue ended, beside its exit status: the facts its last message
// states, for a reader that words them itself (the page), so that none has to be read back out
// of the message.
enum class RunEnd : std::uint8_t {
  listed,            // every record was whole and listed
  unknown_language,  // the letter is not in the language table
  cannot_read,       // `error` says why
  unknown_file,      // no edition has the song count, or the file is shorter than the count
  damaged,           // the record at `damage_offset` is not whole
  output_failed,     // what was written could not be handed over, or the songs' sink said stop
};

// The names of the ends, in the enumeration's order: how the page calls them.
inline constexpr std::array<std::string_view, 6> run_end_names{
    "listed", "unknown_language", "cannot_read", "unknown_file", "damaged", "output_failed"};
static_assert(run_end_names.size() == static_cast<std::size_t>(RunEnd::output_failed) + 1);

inline constexpr int no_edition = -1;

struct RunOutcome {
  RunEnd end;
  int status;                       // the exit status
  int edition_row = no_edition;     // the edition table's row, once the catalogue is identified
  std::uint64_t damage_offset = 0;  // with `damaged`: where the record that is not whole starts
  int error = 0;                    // with `cannot_read`: the errno value
};

// Runs the whole tool on an argument list whose first entry (if there is one) is the program's
// name, writing to `out` and reading the catalogue through `stream_buffer`, and returns the exit
// status. `output_fd` is the descriptor that `out` writes into, or no_descriptor when it
// writes into no file; a catalogue that is that file is refused, and `errors` takes only the
// message that says so, unless the catalogue is the file `errors` writes into (its descriptor())
// too: then the message goes nowhere. Everything written has been handed to the sink when it
// returns; a failure to hand it over makes the status a failure.
int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer);

// The part of the run after the catalogue is open: identifies it, writes the summary line,
// lists it, handing each song listed to `songs` when there is one, and says how the listing
// ended. `path` is only used in messages. Flushes nothing.
RunOutcome list_catalogue(std::string_view path, const LanguageEntry& language,
                          CatalogueStream& stream, const RunOutput& out, SongSink* songs = nullptr);

// What `songlist <path> <letter>` does from the language argument's first byte, `letter`, on,
// for a file whose bytes `source` delivers: the page's run, on the catalogue it holds. Hands
// each song listed to `songs`, and returns how the run ended once everything written has been
// handed to the sinks, as run() does.
RunOutcome list_catalogue_from(ByteSource& source, std::string_view path, char letter,
                               const RunOutput& out, CatalogueStream::Buffer& stream_buffer,
                               SongSink& songs);

}  // namespace songlist
