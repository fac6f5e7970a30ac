// Every line the tool writes besides the listing lines: the usage line, the summary line, and
// the messages that end a run, each with the exit status it ends the run with. The tool and the
// page both write them here, so they always say the same.
#pragma once

#include <string_view>

#include "byte_stream.hpp"
#include "catalogue.hpp"
#include "output.hpp"
#include "walk.hpp"

namespace songlist {

inline constexpr int success_status = 0;
inline constexpr int failure_status = 1;

// "Usage: <name> <filename> C|E|...", the letters in table order.
void write_usage(OutputBuffer& out, std::string_view program_name);

// "<count> songs (<letter>), read from 0x<records offset>", before the first listing line.
void write_summary_line(OutputBuffer& out, const CatalogueEdition& edition, char letter);

// The messages that end a run return its exit status. A path is only ever written as data.

// A language argument whose first byte, `letter`, selects no row; the byte is written as it is,
// even when it is zero.
int report_unknown_language(OutputBuffer& out, char letter);

// A catalogue that cannot be opened, with the system's reason (an errno value).
int report_open_failure(OutputBuffer& out, std::string_view path, int error);

// A catalogue that is open but cannot be read, or asked what file it is, with the system's reason.
int report_read_failure(OutputBuffer& out, std::string_view path, int error);

// The same, with the reason in words of its own: what a browser says of a file it cannot read.
int report_read_failure(OutputBuffer& out, std::string_view path, std::string_view reason);

// A catalogue that is also standard output, so that listing it would read back its own lines or
// write over records not yet read. Written to `errors`, standard error, in one write unless the
// path is longer than any Linux opens: the one message that cannot go to standard output, which
// is the file.
int report_catalogue_is_standard_output(ByteSink& errors, std::string_view path);

// A catalogue that identify_catalogue does not identify: a failed read, with the system's
// reason, when `read_error` (the stream's error) is not 0; otherwise an unknown file.
int report_unidentified(OutputBuffer& out, std::string_view path, int read_error);

// How a walk over the record area ended: nothing and success when it is complete; where the
// catalogue is damaged, or why a read failed (`read_error`, the stream's error); nothing and
// failure when it was stopped, since the listing stops only where its output fails.
int report_walk_end(OutputBuffer& out, std::string_view path, const WalkResult& walked,
                    int read_error);

}  // namespace songlist
