#pragma once
// On the first run the program registers itself for its three kinds of file
// (figures *.qpf and *.fig, slide shows *.fgs, back-up packages *.fgb): a
// desktop entry and a shared-mime-info package under the user's data folder
// (~/.local/share), then the MIME database is refreshed with
// update-mime-database and the desktop database with update-desktop-database
// (run directly, never through a shell). Where update-desktop-database is
// missing (desktop-file-utils not installed) the program adds its entry to
// the folder's mimeinfo.cache itself, so that openers that read the cache
// still find it; where update-mime-database is missing the step is skipped.
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kFigureMimeType = "application/x-quillplot-figure";
inline constexpr const char* kSlideShowMimeType = "application/x-quillplot-slideshow";
inline constexpr const char* kBackUpMimeType = "application/x-quillplot-backup";
inline constexpr const char* kDesktopFileName = "quillplot.desktop";
inline constexpr const char* kMimePackageName = "quillplot.xml";
inline constexpr const char* kMimeInfoCacheName = "mimeinfo.cache";

// The three types, in the order the desktop entry lists them.
std::vector<std::string> QuillplotMimeTypes();
// The desktop entry text for `executable` (its path quoted for the Exec key).
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package text for the three types; the same text is
// installed as share/mime/packages/quillplot.xml.
std::string MimePackageText();
// `cache` (the text of an applications folder's mimeinfo.cache, or "") with
// `desktopFile` listed for each of `types`; other entries stay as they are.
std::string MimeInfoCacheWith(const std::string& cache, const std::string& desktopFile,
                              const std::vector<std::string>& types);

// How the desktop and MIME databases are refreshed after the files are written.
enum class RefreshMode {
  None,        // not at all (tests)
  Wait,        // run the commands and wait for them
  Background,  // start them and go on: the window's start does not wait for them
};

struct AssociationResult {
  bool written = false;    // both files are in place
  // RefreshMode::Wait: the MIME database was rebuilt, and the desktop
  // database too, or its cache written here where the command is missing.
  bool refreshed = false;
  std::string error;       // why the files could not be written
};

// Writes `dataFolder`/applications/quillplot.desktop and
// `dataFolder`/mime/packages/quillplot.xml, then refreshes the databases
// (above). Called once, when the main window is created and no settings
// file exists yet (FirstExec).
AssociationResult RegisterFileAssociation(const std::string& executable, const std::string& dataFolder,
                                          RefreshMode refresh = RefreshMode::Background);

// The association is written on the first run only (no settings file yet,
// FirstExec); later runs leave whatever the user changed since.
AssociationResult RegisterOnFirstRun(bool firstRun, const std::string& executable, const std::string& dataFolder,
                                     RefreshMode refresh = RefreshMode::Background);

// The full path of `program` found on PATH (or as given when it holds a
// "/"); empty when there is none.
std::string FindOnPath(const std::string& program);
// Runs `program` (looked up on PATH) with `args`, without a shell, waiting at
// most `timeoutMs`; its output is discarded. False when it is not found,
// fails or takes too long (it is then killed).
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 10000);
// Runs the programs one after the other in a process of their own, which
// this process neither waits for nor leaves behind as a zombie. Programs
// not found on PATH are left out. False when nothing could be started.
bool RunProgramsDetached(const std::vector<std::pair<std::string, std::vector<std::string>>>& commands);
