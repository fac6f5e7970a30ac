// Runs the real songlist binary and collects what it does: exit status, standard output and
// standard error, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace songlist::testing {

struct ProcessResult {
  int exit_status = -1;  // -1 when a signal ended it
  int signal = 0;        // the signal that ended it, or 0
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::optional<std::string> stdin_path;   // standard input from this file (else /dev/null)
  std::optional<std::string> stdout_path;  // standard output to this file (else captured)
  // Close the reading end of standard output after this many bytes, as `head -c` would.
  std::optional<std::size_t> stop_reading_after;
};

// `argv` is the whole argument list, argument zero included; it may be empty.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The argument list for the binary under test: its path, then `args`.
std::vector<std::string> songlist_command(const std::vector<std::string>& args);

}  // namespace songlist::testing
