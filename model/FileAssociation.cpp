#include "model/FileAssociation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "model/FilePaths.h"

namespace fs = std::filesystem;

namespace {

// The program's path as one argument of the Exec key: quoted, with the
// characters that are special inside quotes escaped, then escaped once more
// as a desktop-entry string value; "%" doubled so it is no field code.
std::string ExecArgument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '%') {
      value += "%%";
    } else {
      value += c;
    }
  }
  return value;
}

// The full path of `program` found on PATH (or as given when it holds a "/").
std::string FindOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* searched = std::getenv("PATH");
  std::string path = searched != nullptr ? searched : "";
  if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(at, end - at);
    at = end + 1;
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0 && FileExists(candidate)) return candidate;
  }
  return "";
}

}  // namespace

std::string DesktopEntryText(const std::string& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quillplot\n"
         "Comment=Draw two-dimensional scientific graphs\n"
         "Exec=" + ExecArgument(executable) + " %f\n"
         "Icon=quillplot\n"
         "Terminal=false\n"
         // This entry only opens figure files; the menu entry is the installed one.
         "NoDisplay=true\n"
         "MimeType=" + std::string(kFigureMimeType) + ";\n";
}

std::string MimePackageText() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + std::string(kFigureMimeType) + "\">\n"
         "    <comment>Quillplot file</comment>\n"
         "    <glob pattern=\"*.qpf\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

AssociationResult RegisterFileAssociation(const std::string& executable, const std::string& dataFolder,
                                          RefreshMode refresh) {
  AssociationResult result;
  // A path with a line break cannot stand in a desktop entry.
  if (executable.find_first_of("\r\n") != std::string::npos) {
    result.error = "the program's path holds a line break";
    return result;
  }
  const std::string applications = dataFolder + "/applications";
  const std::string mime = dataFolder + "/mime";
  std::error_code ec;
  fs::create_directories(applications, ec);
  if (!ec) fs::create_directories(mime + "/packages", ec);
  if (ec) {
    result.error = ec.message();
    return result;
  }
  if (!WriteFileAtomically(applications + "/" + kDesktopFileName, DesktopEntryText(executable), &result.error) ||
      !WriteFileAtomically(mime + "/packages/" + kMimePackageName, MimePackageText(), &result.error)) {
    return result;
  }
  result.written = true;
  if (refresh == RefreshMode::Wait) {
    const bool desktop = RunProgram("update-desktop-database", {"-q", applications});
    const bool types = RunProgram("update-mime-database", {mime});
    result.refreshed = desktop && types;
  } else if (refresh == RefreshMode::Background) {
    RunProgramsDetached({{"update-desktop-database", {"-q", applications}}, {"update-mime-database", {mime}}});
  }
  return result;
}

AssociationResult RegisterOnFirstRun(bool firstRun, const std::string& executable, const std::string& dataFolder,
                                     RefreshMode refresh) {
  if (!firstRun) return {};
  return RegisterFileAssociation(executable, dataFolder, refresh);
}

namespace {

// A program found on PATH with its argument vector, made before any fork:
// between fork and exec only async-signal-safe calls may run.
struct Prepared {
  Prepared() = default;
  Prepared(const Prepared&) = delete;  // argv points into the strings
  Prepared& operator=(const Prepared&) = delete;
  std::string path;
  std::vector<std::string> args;
  std::vector<char*> argv;
};

bool Prepare(const std::string& program, const std::vector<std::string>& args, Prepared& p) {
  p.path = FindOnPath(program);
  if (p.path.empty()) return false;
  p.args = args;
  p.argv.push_back(const_cast<char*>(p.path.c_str()));
  for (std::string& a : p.args) p.argv.push_back(a.data());
  p.argv.push_back(nullptr);
  return true;
}

// In a forked child: standard streams to /dev/null, then the program.
[[noreturn]] void ExecQuietly(const Prepared& p) {
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
  }
  execv(p.path.c_str(), p.argv.data());
  _exit(127);
}

}  // namespace

bool RunProgramsDetached(const std::vector<std::pair<std::string, std::vector<std::string>>>& commands) {
  std::vector<std::unique_ptr<Prepared>> ready;
  for (const auto& [program, args] : commands) {
    auto p = std::make_unique<Prepared>();
    if (Prepare(program, args, *p)) ready.push_back(std::move(p));
  }
  if (ready.empty()) return false;
  // The middle process ends at once, so the one running the commands is
  // handed to init, which reaps it.
  const pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    if (fork() != 0) _exit(0);
    for (const auto& p : ready) {
      const pid_t pid = fork();
      if (pid == 0) ExecQuietly(*p);
      int status = 0;
      if (pid > 0) waitpid(pid, &status, 0);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(middle, &status, 0);
  return true;
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
  Prepared p;
  if (!Prepare(program, args, p)) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) ExecQuietly(p);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
