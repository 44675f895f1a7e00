#pragma once
// Where the program's files live on this system.
#include <string>

// Folder of the running executable, with a trailing "/".
std::string ExecutableFolder();
// The executable's base name ("quillplot").
std::string ExecutableBaseName();
// The program folder: the executable's folder when it holds "Default.qpf"
// (the build tree), else the installed data folder <prefix>/share/quillplot/.
// QUILLPLOT_HOME overrides both (tests). Always ends in "/".
std::string FindAppPath();
// The language file, named after the executable ("quillplot.lng"): the
// user's own in UserLanguageFolder() when there is one, else the one in the
// program folder. The user's wins, so a user can choose a language without
// writing into the installed program's folder.
std::string LanguageFilePath(const std::string& appPath);
// UserDataFolder() + "/quillplot": where the user's language file is looked for.
std::string UserLanguageFolder();
// $XDG_CONFIG_HOME/Quillplot/Quillplot.ini (default ~/.config/...).
std::string SettingsFilePath();
// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share: where the
// program registers itself for its files and the user's language file
// lives; no trailing "/".
std::string UserDataFolder();
// The XDG documents folder (user-dirs.dirs), else $HOME; no trailing "/".
std::string DocumentsFolder();
