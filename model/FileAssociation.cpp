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

}  // namespace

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

std::vector<std::string> QuillplotMimeTypes() { return {kFigureMimeType, kSlideShowMimeType, kBackUpMimeType}; }

namespace {

std::string MimeTypeList() {
  std::string list;
  for (const std::string& type : QuillplotMimeTypes()) list += type + ";";
  return list;
}

// What update-desktop-database would add for this entry, done here where the
// command is missing. A cache that cannot be read is not rewritten from
// nothing: the other entries in it would be lost.
bool AddToMimeInfoCache(const std::string& applications) {
  const std::string path = applications + "/" + kMimeInfoCacheName;
  std::string cache;
  if (FileExists(path) && !ReadWholeFile(path, cache)) return false;
  return WriteFileAtomically(path, MimeInfoCacheWith(cache, kDesktopFileName, QuillplotMimeTypes()));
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
         "MimeType=" + MimeTypeList() + "\n";
}

std::string MimePackageText() {
  // Figures and slide shows begin with their header line, which tells them
  // from other programs' *.fig files (xfig's) when the names alone cannot.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"") + kFigureMimeType + "\">\n"
         "    <comment>Quillplot figure</comment>\n"
         "    <sub-class-of type=\"text/plain\"/>\n"
         "    <magic priority=\"50\">\n"
         "      <match type=\"string\" offset=\"0\" value=\"Figure property file for Quillplot\"/>\n"
         "    </magic>\n"
         "    <glob pattern=\"*.qpf\"/>\n"
         "    <glob pattern=\"*.fig\"/>\n"
         "  </mime-type>\n"
         "  <mime-type type=\"" + kSlideShowMimeType + "\">\n"
         "    <comment>Quillplot slide show</comment>\n"
         "    <sub-class-of type=\"text/plain\"/>\n"
         "    <magic priority=\"50\">\n"
         "      <match type=\"string\" offset=\"0\" value=\"Slide-show file for Quillplot\"/>\n"
         "    </magic>\n"
         "    <glob pattern=\"*.fgs\"/>\n"
         "  </mime-type>\n"
         "  <mime-type type=\"" + kBackUpMimeType + "\">\n"
         "    <comment>Quillplot back-up package</comment>\n"
         "    <sub-class-of type=\"application/zip\"/>\n"
         "    <glob pattern=\"*.fgb\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string MimeInfoCacheWith(const std::string& cache, const std::string& desktopFile,
                              const std::vector<std::string>& types) {
  const std::string header = "[MIME Cache]";
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < cache.size();) {
    std::size_t end = cache.find('\n', at);
    if (end == std::string::npos) end = cache.size();
    std::string line = cache.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  std::size_t section = lines.size();
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == header) section = k;
  if (section == lines.size()) {
    lines.insert(lines.begin(), header);
    section = 0;
  }
  std::size_t sectionEnd = section + 1;
  while (sectionEnd < lines.size() && (lines[sectionEnd].empty() || lines[sectionEnd][0] != '[')) ++sectionEnd;
  std::vector<bool> listed(types.size(), false);
  for (std::size_t k = section + 1; k < sectionEnd; ++k) {
    std::string& line = lines[k];
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string type = line.substr(0, eq);
    for (std::size_t t = 0; t < types.size(); ++t) {
      if (types[t] != type) continue;
      listed[t] = true;
      const std::string list = ";" + line.substr(eq + 1);
      if (list.find(";" + desktopFile + ";") != std::string::npos) continue;
      if (line.back() != ';' && line.back() != '=') line += ';';
      line += desktopFile + ";";
    }
  }
  // Blank lines at the section's end stay after the added entries.
  std::size_t insertAt = sectionEnd;
  while (insertAt > section + 1 && lines[insertAt - 1].empty()) --insertAt;
  for (std::size_t t = types.size(); t-- > 0;)
    if (!listed[t]) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), types[t] + "=" + desktopFile + ";");
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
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
  if (refresh == RefreshMode::None) return result;
  // Without desktop-file-utils the cache is written here, at once (a few
  // lines); the commands found run as they are.
  const bool desktopTool = !FindOnPath("update-desktop-database").empty();
  const bool cached = !desktopTool && AddToMimeInfoCache(applications);
  if (refresh == RefreshMode::Wait) {
    const bool desktop = desktopTool ? RunProgram("update-desktop-database", {"-q", applications}) : cached;
    const bool types = RunProgram("update-mime-database", {mime});
    result.refreshed = desktop && types;
  } else {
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
