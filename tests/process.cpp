#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace songlist::testing {
namespace {

void check(int result, const char* what) {
  if (result != 0) {
    throw std::runtime_error(what);
  }
}

}  // namespace

std::vector<std::string> songlist_command(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {SONGLIST_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
  std::array<int, 2> out_pipe{};
  std::array<int, 2> err_pipe{};
  check(::pipe2(out_pipe.data(), O_CLOEXEC), "pipe");
  check(::pipe2(err_pipe.data(), O_CLOEXEC), "pipe");

  posix_spawn_file_actions_t actions;
  check(posix_spawn_file_actions_init(&actions), "file actions");
  const std::string stdin_path = options.stdin_path.value_or("/dev/null");
  check(posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0), "stdin");
  if (options.stdout_path) {
    check(posix_spawn_file_actions_addopen(&actions, 1, options.stdout_path->c_str(), O_WRONLY, 0),
          "stdout");
  } else {
    check(posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1), "stdout");
  }
  check(posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2), "stderr");

  // The child starts with SIGPIPE at its default, as it would from a shell.
  posix_spawnattr_t attributes;
  check(posix_spawnattr_init(&attributes), "attributes");
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  check(posix_spawnattr_setsigdefault(&attributes, &defaults), "sigdefault");
  check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF), "flags");

  std::vector<char*> raw_argv;
  for (const std::string& arg : argv) {
    raw_argv.push_back(const_cast<char*>(arg.c_str()));
  }
  raw_argv.push_back(nullptr);

  pid_t pid = 0;
  check(posix_spawn(&pid, SONGLIST_BINARY, &actions, &attributes, raw_argv.data(), environ),
        "spawn");
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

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
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      const ssize_t count = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        into[i]->append(buffer.data(), static_cast<std::size_t>(count));
      }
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
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace songlist::testing
