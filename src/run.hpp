// The run sequence: arguments, language, catalogue, summary line, listing, exit status. The
// tool runs it on the file its arguments name; the page, on the catalogue bytes it holds.
#pragma once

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

// Runs the whole tool on an argument list whose first entry (if there is one) is the program's
// name, writing to `out` and reading the catalogue through `stream_buffer`, and returns the exit
// status. `output_fd` is the descriptor that `out` writes into, or no_descriptor when it
// writes into no file; a catalogue that is that file is refused, and `errors` takes only the
// message that says so. Everything written has been handed to the sink when it returns; a failure
// to hand it over makes the status a failure.
int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer);

// The part of the run after the catalogue is open: identifies it, writes the summary line,
// lists it, handing each song listed to `songs` when there is one, and says how the listing
// ended. `path` is only used in messages. Flushes nothing.
int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   const RunOutput& out, SongSink* songs = nullptr);

// What `songlist <path> <letter>` does from the language argument's first byte, `letter`, on,
// for a file whose bytes `source` delivers: the page's run, on the catalogue it holds. Hands
// each song listed to `songs`, and returns the exit status once everything written has been
// handed to the sinks, as run() does.
int list_catalogue_from(ByteSource& source, std::string_view path, char letter,
                        const RunOutput& out, CatalogueStream::Buffer& stream_buffer,
                        SongSink& songs);

}  // namespace songlist
