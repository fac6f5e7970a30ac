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

// How standard output or standard error is opened when it goes to a file, as a shell's
// redirections open it.
enum class OutputMode {
  write,       // written from the start, over what is there: opened write-only without truncating
  append,      // >>
  read_write,  // 1<>
};

struct ProcessOptions {
  std::optional<std::string> stdin_path;   // standard input from this file (else /dev/null)
  std::optional<std::string> stdout_path;  // standard output to this file (else captured)
  OutputMode stdout_mode = OutputMode::write;
  // Standard error to this file (else captured), or, when `stderr_to_stdout` is set, to
  // standard output's own descriptor, as after `2>&1`.
  std::optional<std::string> stderr_path;
  OutputMode stderr_mode = OutputMode::write;
  bool stderr_to_stdout = false;
  // Start the program with at most this much stack, through `sh -c 'ulimit -s N && exec ...'`
  // (POSIX only); argument zero is then the program's path, whatever `argv` says.
  std::optional<unsigned> stack_limit_kib;
  // Close the reading end of standard output after this many bytes, as `head -c` would.
  std::optional<std::size_t> stop_reading_after;
  // POSIX only: start the program with standard input or standard output closed (`<&-`, `>&-`).
  bool close_stdin = false;
  bool close_stdout = false;
  // POSIX only: standard output is a pipe with O_NONBLOCK set, which is read only once it is full
  // (or the program has ended), so that a write of the program finds it full.
  bool stdout_nonblocking = false;
  // POSIX only: the standard output pipe already holds these bytes (no more than a pipe holds)
  // when the program starts, and is read only once it has ended; what is left then shows whether
  // the program read from its own output.
  std::optional<std::string> stdout_pipe_holds;
};

// `argv` is the whole argument list, argument zero included; it may be empty.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Whether `stack_limit_kib` reaches the program: a POSIX shell is there to set it, and no
// emulator stands between (qemu-user gives a program a stack of at least 8 MiB, whatever the
// limit). A Windows program's stack size is set in its executable instead.
bool stack_can_be_limited();

// The argument list for the binary under test: its path, then `args`.
std::vector<std::string> songlist_command(const std::vector<std::string>& args);

}  // namespace songlist::testing
