// The run sequence: arguments, language, catalogue, summary line, listing, exit status.
#pragma once

#include <span>
#include <string_view>

#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "messages.hpp"
#include "output.hpp"

namespace songlist {

// Runs the whole tool on an argument list whose first entry (if there is one) is the program's
// name, writing to `out` and reading the catalogue through `stream_buffer`, and returns the exit
// status. `output_fd` is the descriptor that `out` writes into, or no_descriptor when it
// writes into no file; a catalogue that is that file is refused, and `errors` takes only the
// message that says so. Everything written has been handed to the sink when it returns; a failure
// to hand it over makes the status a failure.
int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer);

// The part of the run after the catalogue is open: identifies it, writes the summary line and
// lists it. `path` is only used in messages. Does not flush `out`.
int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   OutputBuffer& out);

}  // namespace songlist
