#pragma once
// Whole runs of the program for the benchmarks that time it or weigh its
// memory as a user meets them: one child process, its output thrown away.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct ChildRun {
  bool ok = false;     // the program exited with status 0
  double seconds = 0;  // wall time from the start of the child to its end
  double peakMB = 0;   // the child's peak resident size, from wait4
};

// Runs `program` with `words` after its name; its standard output goes to
// the file `output` (thrown away when none is given) and its messages
// (standard error) to the file `messages`.
inline ChildRun RunChild(const std::string& program, const std::vector<std::string>& words,
                         const std::filesystem::path& messages, const std::filesystem::path& output = "/dev/null") {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    const int log = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) dup2(log, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMB = usage.ru_maxrss / 1024.0;  // ru_maxrss is in kilobytes
  return run;
}
