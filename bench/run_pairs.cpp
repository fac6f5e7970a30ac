// Times two commands in turn, standard output to /dev/null, and prints the median wall time of
// each and the median of the per-pair ratios: "COMMAND_MS BASELINE_MS RATIO".
//
//   run_pairs PAIRS -- COMMAND ARGS... -- BASELINE ARGS...
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double run_once(const std::vector<char*>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<char*>> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      if (!commands.back().empty()) {
        commands.emplace_back();
      }
      continue;
    }
    commands.back().push_back(argv[i]);
  }
  if (argc < 2 || commands.size() != 2 || commands[0].empty() || commands[1].empty()) {
    std::fputs("usage: run_pairs PAIRS -- COMMAND ARGS... -- BASELINE ARGS...\n", stderr);
    return 2;
  }
  for (auto& command : commands) {
    command.push_back(nullptr);
  }
  const int pairs = std::atoi(argv[1]);
  run_once(commands[0]);  // warm-up: the files and binaries in the page cache
  run_once(commands[1]);
  std::vector<double> times[2];
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    double samples[2];
    // Alternate which runs first, so neither always gets the warmer cache.
    const int first = pair % 2;
    samples[first] = run_once(commands[static_cast<std::size_t>(first)]);
    samples[1 - first] = run_once(commands[static_cast<std::size_t>(1 - first)]);
    for (int i = 0; i < 2; ++i) {
      times[i].push_back(samples[i]);
    }
    ratios.push_back(samples[0] / samples[1]);
  }
  std::printf("%.3f %.3f %.2f\n", median(times[0]) * 1e3, median(times[1]) * 1e3, median(ratios));
  return 0;
}
