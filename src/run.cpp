#include "run.hpp"

#include <optional>

#include "catalogue.hpp"
#include "file_io.hpp"
#include "listing.hpp"
#include "walk.hpp"

namespace songlist {
namespace {

// Used when the platform gives no name: an empty argument list, which Linux turns into a
// single empty argument.
constexpr std::string_view fallback_program_name = "songlist";

std::string_view program_name(std::span<const char* const> args) {
  if (args.empty() || args[0] == nullptr || args[0][0] == '\0') {
    return fallback_program_name;
  }
  return args[0];
}

// Whether all a run wrote is handed over: a listing that did not arrive whole is no success.
bool handed_over(const RunOutput& out) {
  bool delivered = true;
  for (OutputBuffer* buffer : {&out.head, &out.lines, &out.tail}) {
    delivered = buffer->flush() && delivered;
  }
  return delivered;
}

RunOutcome handed_over(const RunOutcome& outcome, const RunOutput& out) {
  if (handed_over(out)) {
    return outcome;
  }
  return {RunEnd::output_failed, failure_status, outcome.edition_row};
}

RunOutcome walk_outcome(const WalkResult& walked, int edition_row, int status, int read_error) {
  switch (walked.end) {
    case WalkEnd::complete:
      return {RunEnd::listed, status, edition_row};
    case WalkEnd::damaged:
      return {RunEnd::damaged, status, edition_row, walked.record_offset};
    case WalkEnd::read_failed:
      return {RunEnd::cannot_read, status, edition_row, 0, read_error};
    case WalkEnd::stopped:
      break;
  }
  return {RunEnd::output_failed, status, edition_row};
}

int run_sequence(std::span<const char* const> args, const RunOutput& out, int output_fd,
                 ByteSink& errors, CatalogueStream::Buffer& stream_buffer) {
  if (args.size() != 3) {
    write_usage(out.head, program_name(args));
    return success_status;
  }
  const char* const path = args[1];
  // Only the first byte selects; an empty argument gives its terminating zero, which matches
  // no row and is written as it is.
  const char letter = args[2][0];
  const std::optional<LanguageEntry> language = find_language(letter);
  if (!language) {
    return report_unknown_language(out.head, letter);
  }
  const OpenResult opened = open_for_reading(path);
  if (!opened.file.is_open()) {
    return report_open_failure(out.head, path, opened.error);
  }
  const SameFile also_output = same_file(output_fd, opened.file.get());
  if (also_output.error != 0) {
    return report_read_failure(out.head, path, also_output.error);
  }
  if (also_output.same) {
    // Standard error may be the catalogue too (`2>&1`, `&>>`): the message would be written
    // into it, so it is written nowhere, and the status alone says it.
    if (same_file(errors.descriptor(), opened.file.get()).same) {
      return failure_status;
    }
    return report_catalogue_is_standard_output(errors, path);
  }
  FileSource source(opened.file.get());
  CatalogueStream stream(source, stream_buffer);
  return list_catalogue(path, *language, stream, out).status;
}

}  // namespace

RunOutcome list_catalogue(std::string_view path, const LanguageEntry& language,
                          CatalogueStream& stream, const RunOutput& out, SongSink* songs) {
  const std::optional<CatalogueEdition> edition = identify_catalogue(stream);
  if (!edition) {
    const int read_error = stream.error();
    return {read_error != 0 ? RunEnd::cannot_read : RunEnd::unknown_file,
            report_unidentified(out.head, path, read_error), no_edition, 0, read_error};
  }
  write_summary_line(out.head, *edition, language.letter);
  const WalkResult walked = list_songs(stream, *edition, language, out.lines, songs);
  const int read_error = stream.error();
  return walk_outcome(walked, static_cast<int>(*find_edition_row(edition->song_count)),
                      report_walk_end(out.tail, path, walked, read_error), read_error);
}

int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer) {
  const RunOutput all_in_one{out, out, out};
  const int status = run_sequence(args, all_in_one, output_fd, errors, stream_buffer);
  return handed_over(all_in_one) ? status : failure_status;
}

RunOutcome list_catalogue_from(ByteSource& source, std::string_view path, char letter,
                               const RunOutput& out, CatalogueStream::Buffer& stream_buffer,
                               SongSink& songs) {
  const std::optional<LanguageEntry> language = find_language(letter);
  if (!language) {
    return handed_over({RunEnd::unknown_language, report_unknown_language(out.head, letter)}, out);
  }
  CatalogueStream stream(source, stream_buffer);
  return handed_over(list_catalogue(path, *language, stream, out, &songs), out);
}

}  // namespace songlist
