#pragma once
// On the first run the program registers itself for figure files: a desktop
// entry and a shared-mime-info type for *.qpf under the user's data folder
// (~/.local/share), then the desktop and MIME databases are refreshed with
// update-desktop-database and update-mime-database where they exist
// (run directly, never through a shell; silently skipped where missing).
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kFigureMimeType = "application/x-quillplot-figure";
inline constexpr const char* kDesktopFileName = "quillplot.desktop";
inline constexpr const char* kMimePackageName = "quillplot.xml";

// The desktop entry text for `executable` (its path quoted for the Exec key).
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package text for *.qpf.
std::string MimePackageText();

// How the desktop and MIME databases are refreshed after the files are written.
enum class RefreshMode {
  None,        // not at all (tests)
  Wait,        // run the commands and wait for them
  Background,  // start them and go on: the window's start does not wait for them
};

struct AssociationResult {
  bool written = false;       // both files are in place
  bool refreshed = false;     // both refresh commands ran and succeeded (RefreshMode::Wait)
  std::string error;          // why the files could not be written
};

// Writes `dataFolder`/applications/quillplot.desktop and
// `dataFolder`/mime/packages/quillplot.xml, then runs the refresh commands
// found on PATH. Called once, when the main window is created and no
// settings file exists yet (FirstExec).
AssociationResult RegisterFileAssociation(const std::string& executable, const std::string& dataFolder,
                                          RefreshMode refresh = RefreshMode::Background);

// The association is written on the first run only (no settings file yet,
// FirstExec); later runs leave whatever the user changed since.
AssociationResult RegisterOnFirstRun(bool firstRun, const std::string& executable, const std::string& dataFolder,
                                     RefreshMode refresh = RefreshMode::Background);

// Runs `program` (looked up on PATH) with `args`, without a shell, waiting at
// most `timeoutMs`; its output is discarded. False when it is not found,
// fails or takes too long (it is then killed).
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 10000);
// Runs the programs one after the other in a process of their own, which
// this process neither waits for nor leaves behind as a zombie. Programs
// not found on PATH are left out. False when nothing could be started.
bool RunProgramsDetached(const std::vector<std::pair<std::string, std::vector<std::string>>>& commands);
