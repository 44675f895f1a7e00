#include "model/FileAssociation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "model/FilePaths.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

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
  std::string path = Env("PATH");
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

std::string UserDataFolder() {
  const std::string data = Env("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return data;
  std::string home = Env("HOME");
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/.local/share";
}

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
                                          bool runRefresh) {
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
  if (runRefresh) {
    const bool desktop = RunProgram("update-desktop-database", {"-q", applications});
    const bool types = RunProgram("update-mime-database", {mime});
    result.refreshed = desktop && types;
  }
  return result;
}

AssociationResult RegisterOnFirstRun(bool firstRun, const std::string& executable, const std::string& dataFolder,
                                     bool runRefresh) {
  if (!firstRun) return {};
  return RegisterFileAssociation(executable, dataFolder, runRefresh);
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
  const std::string path = FindOnPath(program);
  if (path.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    execv(path.c_str(), argv.data());
    _exit(127);
  }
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
