// Runs a command, standard output to /dev/null, and prints its peak resident size (VmHWM) in
// KiB, read at its exit. Reading it there counts only the command's own memory: rusage would
// also count the memory of the process that started it, from before the exec.
//
//   peak_rss COMMAND ARGS...
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: peak_rss COMMAND ARGS...\n", stderr);
    return 2;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // stopped before the exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  std::string peak = "?";
  while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      std::ifstream proc_status("/proc/" + std::to_string(pid) + "/status");
      for (std::string line; std::getline(proc_status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
          peak = std::to_string(std::strtol(line.c_str() + 6, nullptr, 10));
        }
      }
    }
    const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
    ptrace(PTRACE_CONT, pid, nullptr, signal);
  }
  std::printf("%s\n", peak.c_str());
  return 0;
}
