#include "messages.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "language_table.hpp"

namespace songlist {
namespace {

int report_with_reason(OutputBuffer& out, std::string_view path, std::string_view what,
                       std::string_view reason) {
  out.write(path);
  out.write(what);
  out.write(" (");
  out.write(reason);
  out.write(")\n");
  return failure_status;
}

}  // namespace

void write_usage(OutputBuffer& out, std::string_view program_name) {
  out.write("Usage: ");
  out.write(program_name);
  out.write(" <filename> ");
  for (const LanguageEntry& entry : language_table) {
    if (&entry != language_table.data()) {
      out.put('|');
    }
    out.put(entry.letter);
  }
  out.put('\n');
}

void write_summary_line(OutputBuffer& out, const CatalogueEdition& edition, char letter) {
  write_decimal(out, edition.song_count);
  out.write(" songs (");
  out.put(letter);
  out.write("), read from 0x");
  write_hex(out, static_cast<std::uint64_t>(edition.records_offset), 6);
  out.put('\n');
}

int report_unknown_language(OutputBuffer& out, char letter) {
  out.write("Unknown language ");
  out.put(letter);
  out.put('\n');
  return failure_status;
}

int report_open_failure(OutputBuffer& out, std::string_view path, int error) {
  return report_with_reason(out, path, " cannot be opened", std::strerror(error));
}

int report_read_failure(OutputBuffer& out, std::string_view path, int error) {
  return report_read_failure(out, path, std::strerror(error));
}

int report_read_failure(OutputBuffer& out, std::string_view path, std::string_view reason) {
  return report_with_reason(out, path, " cannot be read", reason);
}

int report_catalogue_is_standard_output(ByteSink& errors, std::string_view path) {
  constexpr std::string_view reason = " is also standard output\n";
  // The message in one write, so that another writer to standard error cannot come between the
  // path and the reason: room for any path Linux opens (PATH_MAX, 4096 bytes with the
  // terminator). A longer path, which Windows may open, is written whole in two writes.
  constexpr std::size_t longest_path_in_one_write = 4096;
  // Nothing more can be done when standard error fails too: the status says it.
  if (path.size() > longest_path_in_one_write) {
    static_cast<void>(errors.write_all(path));
    static_cast<void>(errors.write_all(reason));
    return failure_status;
  }
  std::array<char, longest_path_in_one_write + reason.size()> message;
  std::memcpy(message.data(), path.data(), path.size());
  std::memcpy(message.data() + path.size(), reason.data(), reason.size());
  static_cast<void>(errors.write_all(std::span(message.data(), path.size() + reason.size())));
  return failure_status;
}

int report_unidentified(OutputBuffer& out, std::string_view path, int read_error) {
  if (read_error != 0) {
    return report_read_failure(out, path, read_error);
  }
  out.write(path);
  out.write(" unknow file\n");
  return failure_status;
}

int report_walk_end(OutputBuffer& out, std::string_view path, const WalkResult& walked,
                    int read_error) {
  switch (walked.end) {
    case WalkEnd::complete:
      return success_status;
    case WalkEnd::damaged:
      out.write(path);
      out.write(" damaged at 0x");
      write_hex(out, walked.record_offset, 6);
      out.put('\n');
      return failure_status;
    case WalkEnd::read_failed:
      return report_read_failure(out, path, read_error);
    case WalkEnd::stopped:
      break;  // nothing can be reported where output fails
  }
  return failure_status;
}

}  // namespace songlist
