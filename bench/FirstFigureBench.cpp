// Time from the start of a plotting program to its first drawn figure on the
// screen, and its resident memory once it is idle, measured from outside the
// program so that Quillplot and the other plotting programs are measured
// alike: the program is started in the X server of DISPLAY (an Xvfb with a
// white root window, started by bench/run), the screen is
// grabbed every few milliseconds until it shows the figure (a frame and, for
// the three-series sample, its red, green and blue series; "series" waits for
// the series alone, for a program that draws its axes in a highlight colour
// while they are selected, as Veusz does), then the program
// is left alone for a while and the resident sizes of its process group are
// added up, with the share of a core it used meanwhile.
//
//   bench_first_figure [--runs N] [--idle S] [--wait three|frame|series] [--label NAME] -- PROGRAM ARGS...
//
// Prints one line per run and a closing line
//   RESULT <label> <median s> <best s> <median idle RSS MB> <runs> <median idle CPU %> <median peak MB>
// The first run warms the caches (files, fonts) and is not counted.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/FigurePixels.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 5;
  double idleSeconds = 3;
  std::string wait = "three";  // three: frame and series; frame: frame only; series: series only
  std::string label = "program";
  std::vector<std::string> command;
};

bool ShowsFigure(const Options& o, const FigurePixels& m) {
  if (o.wait == "frame") return ShowsFrame(m, 150);
  if (o.wait == "series") return ShowsSeries(m, 40);
  return ShowsThreeSeries(m, 150, 40);
}

FigurePixels GrabScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return MeasureFigure(screen->grabWindow(0).toImage());
}

struct GroupUse {
  long residentKB = 0;  // resident size of every process in the group
  long cpuTicks = 0;    // user and system time so far, in clock ticks
};

GroupUse MeasureGroup(pid_t group) {
  GroupUse use;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // Fields after the command name in parentheses: state ppid pgrp ...
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    long ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    if (pgrp != group) continue;
    // Fields 14 and 15 of the line (utime, stime) are the 10th and 11th after pgrp.
    long skip = 0, utime = 0, stime = 0;
    for (int k = 0; k < 8; ++k) rest >> skip;
    rest >> utime >> stime;
    use.cpuTicks += utime + stime;
    std::ifstream status(entry.path() / "status");
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) use.residentKB += std::atol(line.c_str() + 6);
    }
  }
  return use;
}

pid_t Start(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);  // its own group: processes it starts are weighed and stopped with it
  const int devnull = open("/dev/null", O_RDWR);
  if (devnull >= 0) {
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
  }
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Stops the program's group; returns the program's peak resident size in MB
// (from wait4, with the processes it waited for).
double Stop(pid_t pid) {
  kill(-pid, SIGTERM);
  rusage usage{};
  bool ended = false;
  for (int i = 0; i < 50 && !ended; ++i) {
    ended = wait4(pid, nullptr, WNOHANG, &usage) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    kill(-pid, SIGKILL);
    wait4(pid, nullptr, 0, &usage);
  }
  return usage.ru_maxrss / 1024.0;  // ru_maxrss is in kilobytes
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool Parse(int argc, char** argv, Options& o) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--runs") o.runs = std::atoi(v.c_str());
    else if (a == "--idle") o.idleSeconds = std::atof(v.c_str());
    else if (a == "--wait") o.wait = v;
    else if (a == "--label") o.label = v;
    else return false;
  }
  for (++i; i < argc; ++i) o.command.emplace_back(argv[i]);
  return !o.command.empty() && o.runs > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: bench_first_figure [--runs N] [--idle S] [--wait three|frame|series] [--label NAME] -- PROGRAM ARGS...\n");
    return 2;
  }
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  if (ShowsFigure(o, GrabScreen())) {
    std::fprintf(stderr, "bench_first_figure: the screen already shows a figure before the start\n");
    return 1;
  }
  std::vector<double> times, rss, cpu, peak;
  for (int run = 0; run <= o.runs; ++run) {
    const auto start = Clock::now();
    const pid_t pid = Start(o.command);
    double seconds = -1;
    int polls = 0;
    while (Clock::now() - start < std::chrono::seconds(60)) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;
      ++polls;
      if (ShowsFigure(o, GrabScreen())) {
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (seconds < 0) {
      std::fprintf(stderr, "bench_first_figure: %s showed no figure\n", o.label.c_str());
      Stop(pid);
      return 1;
    }
    const GroupUse shown = MeasureGroup(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(o.idleSeconds));
    const GroupUse idle = MeasureGroup(pid);
    const double mb = idle.residentKB / 1024.0;
    const double cpuPercent =
        100.0 * static_cast<double>(idle.cpuTicks - shown.cpuTicks) / sysconf(_SC_CLK_TCK) / o.idleSeconds;
    const double peakMB = Stop(pid);
    // The next run starts on an empty screen.
    const auto cleared = Clock::now();
    while (ShowsFigure(o, GrabScreen()) && Clock::now() - cleared < std::chrono::seconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The time is known to within one poll of the screen.
    std::printf(
        "%s run %d%s: first figure %.3f s (screen checked every %.0f ms), idle RSS %.1f MB, idle CPU %.1f %%, "
        "peak %.1f MB\n",
        o.label.c_str(), run, run == 0 ? " (warm-up)" : "", seconds, 1000 * seconds / polls, mb, cpuPercent, peakMB);
    std::fflush(stdout);
    if (run == 0) continue;
    times.push_back(seconds);
    rss.push_back(mb);
    cpu.push_back(cpuPercent);
    peak.push_back(peakMB);
  }
  std::printf("RESULT %s %.3f %.3f %.1f %d %.1f %.1f\n", o.label.c_str(), Median(times),
              *std::min_element(times.begin(), times.end()), Median(rss), o.runs, Median(cpu), Median(peak));
  return 0;
}
