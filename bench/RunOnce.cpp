// One whole run of a program for bench/run: its wall time and its peak
// resident size (from wait4, which also covers the processes it waited for).
//
//   bench_run_once OUTPUT MESSAGES PROGRAM [ARGS...]
//
// The program's standard output goes to OUTPUT and its messages to MESSAGES.
// PROGRAM is found on PATH when it has no slash. Prints one line
//   <0|1 exited with status 0> <wall s> <peak MB>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace {

// The program as execv wants it: a path, found on PATH for a bare name.
std::string Locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_run_once OUTPUT MESSAGES PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::vector<std::string> words(argv + 4, argv + argc);
  const ChildRun run = RunChild(Locate(argv[3]), words, argv[2], argv[1]);
  std::printf("%d %.4f %.1f\n", run.ok ? 1 : 0, run.seconds, run.peakMB);
  return 0;
}
