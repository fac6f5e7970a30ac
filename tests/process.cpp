/*
 * Starts the songlist binary as a child process, feeds it a file or the null device as input, and
 * collects its output, its messages and how it ended. The test gives the arguments and a set of
 * options, and run_process turns them into pipes, redirections and a command line, starts the
 * child, drops its own writing ends, reads both streams to their end and then collects the status.
 * Two builds of the same interface follow: one on Windows handles and a reader thread, one on
 * posix_spawn and poll, which can also run the binary under an emulator. Failures of the set-up
 * are thrown as std::runtime_error, so a ProcessResult always describes a child that really ran.
 */
#include "process.hpp"

#include <array>
#include <stdexcept>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "emulator.hpp"
#include "full_pipe.hpp"

extern char** environ;
#endif

namespace songlist::testing {

// The path of the binary becomes argument zero and the caller's arguments follow it unchanged.
std::vector<std::string> songlist_command(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {SONGLIST_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

#ifdef _WIN32

bool stack_can_be_limited() {
  return false;
}

// Windows: CreateProcess with pipes. The test program is itself a Windows program (under Wine
// too), so songlist.exe is started directly. There are no signals; `signal` stays 0.
namespace {

std::wstring widen(std::string_view utf8) {
  // MultiByteToWideChar treats a length of zero as an error, so empty text is answered without it.
  if (utf8.empty()) {
    return {};
  }
  // The first call only measures. Because the length is passed explicitly, the count has no
  // terminator in it, and the second call fills the string exactly.
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// One argument as the C runtime's parser reads it back: quoted, with the backslashes before a
// quote doubled.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows, so they are held back until the next
    // character is known. Before a quote n of them become 2n + 1, the last one escaping the quote:
    // a\"b is written as a\\\"b. Before any other character they stay as they are.
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

// Sole owner of a Windows handle. Copying is forbidden because two owners would close the same
// handle twice; both null and INVALID_HANDLE_VALUE count as holding nothing.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void reset(HANDLE handle) {
    close();
    handle_ = handle;
  }
  void close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
    // Forgetting the handle makes a second close, or the destructor after an early close, do
    // nothing.
    handle_ = nullptr;
  }
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose writing end the child inherits and whose reading end it does not.
void make_pipe(Handle& read_end, Handle& write_end) {
  // CreatePipe gives both ends the same attributes, so both start inheritable and the reading end
  // has it taken away afterwards. If the child held a reading end too, its writes would not fail
  // once the test stops reading.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_handle = nullptr;
  HANDLE write_handle = nullptr;
  if (::CreatePipe(&read_handle, &write_handle, &inherit, 0) == 0) {
    throw std::runtime_error("CreatePipe");
  }
  read_end.reset(read_handle);
  write_end.reset(write_handle);
  ::SetHandleInformation(read_handle, HANDLE_FLAG_INHERIT, 0);
}

// The caller owns the handle returned. With OPEN_EXISTING the file must be there already, and it
// is not cut to zero length.
HANDLE open_inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = ::CreateFileW(widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path);
  }
  return handle;
}

// The access a handle needs to write as a shell's redirection does.
DWORD access_for(OutputMode mode) {
  // FILE_APPEND_DATA without the general write right makes every write land at the end of the
  // file, wherever other writers have moved it.
  return mode == OutputMode::append       ? FILE_APPEND_DATA
         : mode == OutputMode::read_write ? GENERIC_READ | GENERIC_WRITE
                                          : GENERIC_WRITE;
}

// Reads a pipe to its end, or until `limit` bytes have come.
void drain(HANDLE pipe, std::string& into, std::size_t limit) {
  std::array<char, 65536> buffer{};
  DWORD count = 0;
  // The limit is tested before each read, not inside one, so the text may pass it by almost a
  // whole buffer. The loop also ends when ReadFile fails, as it does once the last writing end is
  // closed.
  while (into.size() < limit &&
         ::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) != 0 &&
         count > 0) {
    into.append(buffer.data(), count);
  }
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
  Handle out_read;
  Handle out_write;
  Handle err_read;
  Handle err_write;
  Handle err_file;
  // The pipe for errors is made even when standard error goes elsewhere; its reader then simply
  // finds the end with nothing in it.
  make_pipe(err_read, err_write);
  Handle in(open_inheritable(options.stdin_path.value_or("NUL"), GENERIC_READ, OPEN_EXISTING));
  if (options.stdout_path) {
    out_write.reset(
        open_inheritable(*options.stdout_path, access_for(options.stdout_mode), OPEN_EXISTING));
  } else {
    make_pipe(out_read, out_write);
  }
  if (options.stderr_path) {
    err_file.reset(
        open_inheritable(*options.stderr_path, access_for(options.stderr_mode), OPEN_EXISTING));
  }

  std::wstring command_line;
  for (const std::string& arg : argv) {
    // Even an empty argument adds two quotes, so the line is empty only before the first argument.
    if (!command_line.empty()) {
      command_line += L' ';
    }
    append_quoted(command_line, widen(arg));
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out_write.get();
  // Joining standard error to standard output takes precedence over a path for it.
  startup.hStdError = options.stderr_to_stdout ? out_write.get()
                      : options.stderr_path    ? err_file.get()
                                               : err_write.get();
  PROCESS_INFORMATION process{};
  const std::wstring application = widen(SONGLIST_BINARY);
  // CreateProcessW may write into the command line, hence the mutable data(). The program is named
  // separately, so argument zero can be any text without changing what is started.
  if (::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
    throw std::runtime_error("CreateProcess");
  }
  const Handle process_handle(process.hProcess);
  const Handle thread_handle(process.hThread);
  // Only the child holds the writing ends now: its exit ends the reads.
  in.close();
  out_write.close();
  err_write.close();
  err_file.close();

  ProcessResult result;
  // Both pipes must be read at the same time: a child blocked on a full error pipe would never
  // finish its output, and the read of that output would wait for ever. The limit of -1 converts
  // to the largest size, that is, none.
  std::thread error_reader(
      [&] { drain(err_read.get(), result.err, static_cast<std::size_t>(-1)); });
  // There is no reading end when standard output goes to a file.
  if (out_read.get() != nullptr) {
    drain(out_read.get(), result.out,
          options.stop_reading_after.value_or(static_cast<std::size_t>(-1)));
    // A reader that goes away: the child's next write fails.
    out_read.close();
  }
  error_reader.join();

  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  result.exit_status = static_cast<int>(status);
  return result;
}

#else

bool stack_can_be_limited() {
  // Under an emulator the limit would fall on the emulator's own process, so only a binary that
  // runs directly qualifies.
  return emulator.empty() && ::access("/bin/sh", X_OK) == 0;
}

namespace {

// Fits both conventions used below: pipe2 and fcntl return -1 on failure, the posix_spawn family
// returns the error number, and all of them return 0 on success.
void check(int result, const char* what) {
  if (result != 0) {
    throw std::runtime_error(what);
  }
}

void write_whole(int fd, std::string_view bytes) {
  // A write may take only part of the bytes. On a blocking pipe that nobody reads yet, the bytes
  // must fit in its capacity, or this never returns.
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count <= 0) {
      throw std::runtime_error("write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

// The flags with which a shell's redirection opens a file.
int open_flags_for(OutputMode mode) {
  return mode == OutputMode::append       ? O_WRONLY | O_APPEND
         : mode == OutputMode::read_write ? O_RDWR
                                          : O_WRONLY;
}

// Waits for the child to end (or, with WNOHANG, asks whether it has) without reaping it:
// waitpid collects its status later. True when it has ended.
bool ended(pid_t pid, int options) {
  // With WNOHANG, waitid also succeeds when the child is still running and leaves si_pid at zero,
  // which is what the return value tests.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | options) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("waitid");
    }
  }
  return info.si_pid != 0;
}

// The program to start and its argument list: the binary itself, or, where it needs an
// emulator, the emulator with the binary after it. qemu-user sets argument zero with -0;
// other emulators give the binary its path as argument zero.
std::vector<std::string> command_for(const std::vector<std::string>& argv) {
  if (emulator.empty()) {
    return argv;
  }
  std::vector<std::string> command(emulator.begin(), emulator.end());
  const std::string_view program = emulator.front();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is compared whole.
  // For qemu-arm and the arguments {x, a} the command becomes qemu-arm -0 x, the binary, a.
  if (program.substr(program.rfind('/') + 1).starts_with("qemu-")) {
    command.emplace_back("-0");
    command.push_back(argv.empty() ? std::string() : argv.front());
  }
  command.emplace_back(SONGLIST_BINARY);
  if (!argv.empty()) {
    command.insert(command.end(), argv.begin() + 1, argv.end());
  }
  return command;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
  std::array<int, 2> out_pipe{};
  std::array<int, 2> err_pipe{};
  // Close-on-exec keeps the original descriptors out of the child, which gets only the copies made
  // by dup2. A reading end left in the child would keep its pipe from ever looking abandoned.
  check(::pipe2(out_pipe.data(), O_CLOEXEC), "pipe");
  check(::pipe2(err_pipe.data(), O_CLOEXEC), "pipe");

  if (options.stdout_pipe_holds) {
    write_whole(out_pipe[1], *options.stdout_pipe_holds);
  }
  // A file status flag: the child's standard output, a copy of this descriptor, shares it.
  if (options.stdout_nonblocking) {
    check(::fcntl(out_pipe[1], F_SETFL, ::fcntl(out_pipe[1], F_GETFL) | O_NONBLOCK), "O_NONBLOCK");
  }

  posix_spawn_file_actions_t actions;
  // The child carries out these actions in the order they are added.
  check(posix_spawn_file_actions_init(&actions), "file actions");
  const std::string stdin_path = options.stdin_path.value_or("/dev/null");
  if (options.close_stdin) {
    check(posix_spawn_file_actions_addclose(&actions, 0), "stdin");
  } else {
    check(posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0), "stdin");
  }
  if (options.close_stdout) {
    check(posix_spawn_file_actions_addclose(&actions, 1), "stdout");
  } else if (options.stdout_path) {
    check(posix_spawn_file_actions_addopen(&actions, 1, options.stdout_path->c_str(),
                                           open_flags_for(options.stdout_mode), 0),
          "stdout");
  } else {
    check(posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1), "stdout");
  }
  if (options.stderr_to_stdout) {
    // Copies descriptor 1 as the actions above left it, so this has to come after standard output
    // is set up.
    check(posix_spawn_file_actions_adddup2(&actions, 1, 2), "stderr");
  } else if (options.stderr_path) {
    check(posix_spawn_file_actions_addopen(&actions, 2, options.stderr_path->c_str(),
                                           open_flags_for(options.stderr_mode), 0),
          "stderr");
  } else {
    check(posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2), "stderr");
  }

  // The child starts with SIGPIPE at its default, as it would from a shell.
  posix_spawnattr_t attributes;
  check(posix_spawnattr_init(&attributes), "attributes");
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  check(posix_spawnattr_setsigdefault(&attributes, &defaults), "sigdefault");
  // The set of defaults is ignored without this flag, and a SIGPIPE ignored by the test program
  // would stay ignored in the child across exec.
  check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF), "flags");

  std::vector<std::string> command = command_for(argv);
  std::string program = emulator.empty() ? SONGLIST_BINARY : std::string(emulator.front());
  if (options.stack_limit_kib) {
    // The shell sets the limit, then becomes the program.
    command.insert(command.begin(), {"/bin/sh", "-c",
                                     "ulimit -s " + std::to_string(*options.stack_limit_kib) +
                                         " && exec \"$0\" \"$@\"",
                                     program});
    // After the insertion, index 3 holds the program and index 4 the old argument zero. Removing
    // the latter leaves "$@" with the real arguments only; the command must therefore not be
    // empty.
    command.erase(command.begin() + 4);  // the program is now the shell's $0
    program = "/bin/sh";
  }
  // These pointers look into the strings of command, which must stay unchanged until the child is
  // started.
  std::vector<char*> raw_argv;
  for (const std::string& arg : command) {
    raw_argv.push_back(const_cast<char*>(arg.c_str()));
  }
  raw_argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, raw_argv.data(), environ);
  // The writing ends are closed next, whether or not the start succeeded: while the parent held
  // one, the reads below would never see the end.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    throw std::runtime_error("cannot start " + program);
  }

  // Nothing is read before the child has ended, so the bytes put in beforehand take up room in the
  // pipe for its whole run. They come first in result.out.
  if (options.stdout_pipe_holds) {
    ended(pid, 0);
  }
  if (options.stdout_nonblocking) {
    // The callback neither blocks nor reaps, so waitpid below still finds the child.
    wait_until_full(out_pipe[0], [pid] { return ended(pid, WNOHANG); });
  }

  ProcessResult result;
  std::array<pollfd, 2> fds = {pollfd{out_pipe[0], POLLIN, 0}, pollfd{err_pipe[0], POLLIN, 0}};
  std::array<std::string*, 2> into = {&result.out, &result.err};
  int open_fds = 2;
  std::array<char, 65536> buffer{};
  while (open_fds > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error("poll");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // poll skips negative descriptors, which is how a closed stream leaves the loop. A hang-up
      // without data also sets revents, and the read then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      const ssize_t count = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        into[i]->append(buffer.data(), static_cast<std::size_t>(count));
      }
      // Tested after the append, so the output may exceed the limit by part of a buffer. Only
      // standard output is closed early; errors are still read to their end.
      const bool stop =
          i == 0 && options.stop_reading_after && result.out.size() >= *options.stop_reading_after;
      if (count <= 0 || stop) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("waitpid");
    }
  }
  // Either the exit status or the signal is set, and the other field keeps its initial value.
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

#endif

}  // namespace songlist::testing
