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

// The status of a run once all it wrote is handed over: a failure when any of it did not
// arrive, since a listing that did not arrive whole is no success.
int handed_over(int status, const RunOutput& out) {
  bool delivered = true;
  for (OutputBuffer* buffer : {&out.head, &out.lines, &out.tail}) {
    delivered = buffer->flush() && delivered;
  }
  return delivered ? status : failure_status;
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
    return report_catalogue_is_standard_output(errors, path);
  }
  FileSource source(opened.file.get());
  CatalogueStream stream(source, stream_buffer);
  return list_catalogue(path, *language, stream, out);
}

}  // namespace

int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   const RunOutput& out, SongSink* songs) {
  const std::optional<CatalogueEdition> edition = identify_catalogue(stream);
  if (!edition) {
    return report_unidentified(out.head, path, stream.error());
  }
  write_summary_line(out.head, *edition, language.letter);
  const WalkResult walked = list_songs(stream, *edition, language, out.lines, songs);
  return report_walk_end(out.tail, path, walked, stream.error());
}

int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer) {
  const RunOutput all_in_one{out, out, out};
  return handed_over(run_sequence(args, all_in_one, output_fd, errors, stream_buffer), all_in_one);
}

int list_catalogue_from(ByteSource& source, std::string_view path, char letter,
                        const RunOutput& out, CatalogueStream::Buffer& stream_buffer,
                        SongSink& songs) {
  const std::optional<LanguageEntry> language = find_language(letter);
  if (!language) {
    return handed_over(report_unknown_language(out.head, letter), out);
  }
  CatalogueStream stream(source, stream_buffer);
  return handed_over(list_catalogue(path, *language, stream, out, &songs), out);
}

}  // namespace songlist
