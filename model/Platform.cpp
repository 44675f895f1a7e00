/*
 * Works out the program's folders from environment variables, the executable's location and the
 * XDG user-dirs file. FindAppPath and LanguageFilePath give the program's own paths. The settings,
 * data and documents folders follow the XDG variables with HOME as the base. Some functions return
 * folders with a trailing slash and others without, and callers join names to them accordingly.
 */
#include "model/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Trailing slashes are stripped, but a lone "/" stays, so the root folder never becomes an empty
// string.
std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When /proc/self/exe cannot be read, the path is built from the current folder and "quillplot",
  // so ExecutableBaseName then gives "quillplot".
  if (ec) return fs::current_path(ec) / "quillplot";
  return exe;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return WithoutSlash(home);
  // Without a home folder the settings stay beside the work of this run.
  std::error_code ec;
  return fs::current_path(ec).string();
}

// XDG base directories must be absolute; a relative value is ignored.
std::string ConfigHome() {
  std::string config = Env("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return WithoutSlash(config);
  return HomeFolder() + "/.config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path that is
// absolute or starts with "$HOME/". Empty when the file does not name one.
std::string DocumentsFromUserDirs(const std::string& home) {
  std::ifstream in(ConfigHome() + "/user-dirs.dirs");
  std::string line;
  // Only the first uncommented XDG_DOCUMENTS_DIR line counts: with home /home/u, "$HOME/Documents"
  // gives /home/u/Documents through substr(5), and a relative value gives "" at once.
  while (std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) return WithoutSlash(home + value.substr(5));
    if (!value.empty() && value[0] == '/') return WithoutSlash(value);
    return "";
  }
  return "";
}

}  // namespace

std::string ExecutableFolder() { return WithSlash(ExecutablePath().parent_path().string()); }

std::string ExecutableBaseName() { return ExecutablePath().stem().string(); }

std::string FindAppPath() {
  std::string home = Env("QUILLPLOT_HOME");
  if (!home.empty()) return WithSlash(home);
  std::string exeFolder = ExecutableFolder();
  std::error_code ec;
  if (fs::is_regular_file(exeFolder + "Default.qpf", ec)) return exeFolder;
  // For /usr/bin/quillplot without Default.qpf beside it, the prefix is /usr and the result is
  // /usr/share/quillplot/.
  fs::path prefix = fs::path(WithoutSlash(exeFolder)).parent_path();
  return WithSlash((prefix / "share" / "quillplot").string());
}

std::string LanguageFilePath(const std::string& appPath) {
  const std::string name = ExecutableBaseName() + ".lng";
  const std::string user = UserLanguageFolder() + "/" + name;
  std::error_code ec;
  // The user's copy is taken only when it is a regular file; otherwise the program folder's path
  // is returned without a check.
  if (fs::is_regular_file(user, ec)) return user;
  return WithSlash(appPath) + name;
}

std::string UserDataFolder() {
  const std::string data = Env("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return WithoutSlash(data);
  return WithoutSlash(Env("HOME")) + "/.local/share";
}

std::string UserLanguageFolder() { return UserDataFolder() + "/quillplot"; }

std::string SettingsFilePath() { return ConfigHome() + "/Quillplot/Quillplot.ini"; }

std::string DocumentsFolder() {
  std::string home = HomeFolder();
  std::string docs = DocumentsFromUserDirs(home);
  std::error_code ec;
  // A documents folder that is named but does not exist falls back to the home folder.
  if (!docs.empty() && fs::is_directory(docs, ec)) return docs;
  return home;
}
