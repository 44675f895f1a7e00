#pragma once
// On the first run the program registers itself for figure files: a desktop
// entry and a shared-mime-info type for *.qpf under the user's data folder
// (~/.local/share), then the desktop and MIME databases are refreshed with
// update-desktop-database and update-mime-database where they exist
// (run directly, never through a shell; silently skipped where missing).
#include <string>
#include <vector>

inline constexpr const char* kFigureMimeType = "application/x-quillplot-figure";
inline constexpr const char* kDesktopFileName = "quillplot.desktop";
inline constexpr const char* kMimePackageName = "quillplot.xml";

// $XDG_DATA_HOME, else $HOME/.local/share (no trailing "/").
std::string UserDataFolder();

// The desktop entry text for `executable` (its path quoted for the Exec key).
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package text for *.qpf.
std::string MimePackageText();

struct AssociationResult {
  bool written = false;       // both files are in place
  bool refreshed = false;     // both refresh commands ran and succeeded
  std::string error;          // why the files could not be written
};

// Writes `dataFolder`/applications/quillplot.desktop and
// `dataFolder`/mime/packages/quillplot.xml, then runs the refresh commands
// found on PATH (`runRefresh` false skips them, for tests). Called once, when
// the main window is created and no settings file exists yet (FirstExec).
AssociationResult RegisterFileAssociation(const std::string& executable, const std::string& dataFolder,
                                          bool runRefresh = true);

// The association is written on the first run only (no settings file yet,
// FirstExec); later runs leave whatever the user changed since.
AssociationResult RegisterOnFirstRun(bool firstRun, const std::string& executable, const std::string& dataFolder,
                                     bool runRefresh = true);

// Runs `program` (looked up on PATH) with `args`, without a shell, waiting at
// most `timeoutMs`; its output is discarded. False when it is not found,
// fails or takes too long (it is then killed).
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 10000);
