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

int run_sequence(std::span<const char* const> args, OutputBuffer& out, int output_fd,
                 ByteSink& errors, CatalogueStream::Buffer& stream_buffer) {
  if (args.size() != 3) {
    write_usage(out, program_name(args));
    return success_status;
  }
  const char* const path = args[1];
  // Only the first byte selects; an empty argument gives its terminating zero, which matches
  // no row and is written as it is.
  const char letter = args[2][0];
  const std::optional<LanguageEntry> language = find_language(letter);
  if (!language) {
    return report_unknown_language(out, letter);
  }
  const OpenResult opened = open_for_reading(path);
  if (!opened.file.is_open()) {
    return report_open_failure(out, path, opened.error);
  }
  const SameFile also_output = same_file(output_fd, opened.file.get());
  if (also_output.error != 0) {
    return report_read_failure(out, path, also_output.error);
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
                   OutputBuffer& out) {
  const std::optional<CatalogueEdition> edition = identify_catalogue(stream);
  if (!edition) {
    return report_unidentified(out, path, stream.error());
  }
  write_summary_line(out, *edition, language.letter);
  const WalkResult walked = list_songs(stream, *edition, language, out);
  return report_walk_end(out, path, walked, stream.error());
}

int run(std::span<const char* const> args, OutputBuffer& out, int output_fd, ByteSink& errors,
        CatalogueStream::Buffer& stream_buffer) {
  const int status = run_sequence(args, out, output_fd, errors, stream_buffer);
  return out.flush() ? status : failure_status;
}

}  // namespace songlist
