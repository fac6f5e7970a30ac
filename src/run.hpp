// The run sequence: arguments, language, catalogue, summary line, listing, exit status.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "catalogue_stream.hpp"
#include "language_table.hpp"
#include "listing.hpp"
#include "output.hpp"

namespace songlist {

inline constexpr int success_status = 0;
inline constexpr int failure_status = 1;

// Runs the whole tool on an argument list whose first entry (if there is one) is the program's
// name, writing to `out`, and returns the exit status. Everything written has been handed to
// the sink when it returns; a failure to hand it over makes the status a failure.
int run(std::span<const char* const> args, OutputBuffer& out);

// The message for a language argument whose first byte, `letter`, selects no row; the byte is
// written as it is, even when it is zero.
void write_unknown_language(OutputBuffer& out, char letter);

// The part of the run after the catalogue is open: identifies it, writes the summary line and
// lists it. `path` is only used in messages. Does not flush `out`.
int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   OutputBuffer& out);

// What `list_catalogue` runs over the record area once the summary line is written: the tool
// runs `list_songs`; the page runs a walk that also keeps each song for its table.
class RecordAreaWalk {
 public:
  // Called once the summary line is written, also when the record area then cannot be reached
  // (the page shows its counts whenever the summary line is shown).
  virtual void summary_written() {}

  virtual WalkResult walk(CatalogueStream& stream, std::int32_t song_count,
                          const LanguageEntry& language, OutputBuffer& out) = 0;

 protected:
  RecordAreaWalk() = default;
  RecordAreaWalk(const RecordAreaWalk&) = default;
  RecordAreaWalk& operator=(const RecordAreaWalk&) = default;
  ~RecordAreaWalk() = default;
};

// The same with another walk over the record area; the messages are the tool's.
int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   OutputBuffer& out, RecordAreaWalk& walk);

}  // namespace songlist
