#include "run.hpp"

#include <cstdint>
#include <cstring>
#include <optional>

#include "catalogue.hpp"
#include "file_io.hpp"
#include "listing.hpp"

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

void write_usage(std::string_view name, OutputBuffer& out) {
  out.write("Usage: ");
  out.write(name);
  out.write(" <filename> ");
  for (const LanguageEntry& entry : language_table) {
    if (&entry != language_table.data()) {
      out.put('|');
    }
    out.put(entry.letter);
  }
  out.put('\n');
}

int report_with_reason(OutputBuffer& out, std::string_view path, std::string_view what, int error) {
  out.write(path);
  out.write(what);
  out.write(" (");
  out.write(std::strerror(error));
  out.write(")\n");
  return failure_status;
}

int report_damage(OutputBuffer& out, std::string_view path, std::uint64_t record_offset) {
  out.write(path);
  out.write(" damaged at 0x");
  write_hex(out, record_offset, 6);
  out.put('\n');
  return failure_status;
}

int report_read_failure(OutputBuffer& out, std::string_view path, const CatalogueStream& stream) {
  return report_with_reason(out, path, " cannot be read", stream.error());
}

// The tool's own walk: the listing.
class ListingWalk final : public RecordAreaWalk {
 public:
  WalkResult walk(CatalogueStream& stream, std::int32_t song_count, const LanguageEntry& language,
                  OutputBuffer& out) override {
    return list_songs(stream, song_count, language, out);
  }
};

int run_sequence(std::span<const char* const> args, OutputBuffer& out) {
  if (args.size() != 3) {
    write_usage(program_name(args), out);
    return success_status;
  }
  const char* const path = args[1];
  // Only the first byte selects; an empty argument gives its terminating zero, which matches
  // no row and is written as it is.
  const char letter = args[2][0];
  const std::optional<LanguageEntry> language = find_language(letter);
  if (!language) {
    write_unknown_language(out, letter);
    return failure_status;
  }

  const OpenResult opened = open_for_reading(path);
  if (!opened.file.is_open()) {
    return report_with_reason(out, path, " cannot be opened", opened.error);
  }
  FileSource source(opened.file.get());
  CatalogueStream stream(source);
  return list_catalogue(path, *language, stream, out);
}

}  // namespace

int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   OutputBuffer& out) {
  ListingWalk listing;
  return list_catalogue(path, language, stream, out, listing);
}

int list_catalogue(std::string_view path, const LanguageEntry& language, CatalogueStream& stream,
                   OutputBuffer& out, RecordAreaWalk& walk) {
  const std::optional<std::int32_t> song_count = read_song_count(stream);
  if (stream.failed()) {
    return report_read_failure(out, path, stream);
  }
  const std::optional<std::int32_t> records_offset =
      song_count ? find_records_offset(*song_count) : std::nullopt;
  if (!records_offset) {
    out.write(path);
    out.write(" unknow file\n");
    return failure_status;
  }

  write_decimal(out, *song_count);
  out.write(" songs (");
  out.put(language.letter);
  out.write("), read from 0x");
  write_hex(out, static_cast<std::uint64_t>(*records_offset), 6);
  out.put('\n');
  walk.summary_written();

  const auto records_start = static_cast<std::uint64_t>(*records_offset);
  if (!stream.skip(records_start - stream.position())) {
    return stream.failed() ? report_read_failure(out, path, stream)
                           : report_damage(out, path, records_start);
  }
  const WalkResult walked = walk.walk(stream, *song_count, language, out);
  switch (walked.end) {
    case WalkEnd::complete:
      return success_status;
    case WalkEnd::damaged:
      return report_damage(out, path, walked.record_offset);
    case WalkEnd::read_failed:
      return report_read_failure(out, path, stream);
    case WalkEnd::write_failed:
      break;  // nothing can be reported where output fails
  }
  return failure_status;
}

void write_unknown_language(OutputBuffer& out, char letter) {
  out.write("Unknown language ");
  out.put(letter);
  out.put('\n');
}

int run(std::span<const char* const> args, OutputBuffer& out) {
  const int status = run_sequence(args, out);
  return out.flush() ? status : failure_status;
}

}  // namespace songlist
