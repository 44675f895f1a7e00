#pragma once
// The settings file "Quillplot.ini" (section "Options"): read when the main
// window is created, written when it closes, in a fixed key order. A missing
// file, a missing key or a value that does not read gives the default.
#include <array>
#include <cstdint>
#include <string>

#include "model/RecentFiles.h"

struct FigureModel;
class IniFile;

inline constexpr const char* kSettingsSection = "Options";

// The mark-up renderer's font names in the order A, G, M, R, S, V.
using RendererFontNames = std::array<std::string, 6>;

struct Settings {
  std::int32_t Height = 500, Width = 700;  // main window
  double ScreenHeight = 213.37;
  std::int32_t BGcolor = 0xFFFFFF;
  std::string WorkingFolder;  // DefDataDir; default the documents folder
  bool SlideShowChecked = false;
  bool Jconvert = true;
  bool Scatter = true;
  double MagScreen = 1.0;
  std::int32_t Orientation = 1;
  double Pheight = 297, Pwidth = 210;
  std::int32_t SlideNumber = 1;    // read only in slide-show mode
  std::string LastFile;            // default AppPath + "Default.qpf" ("" in slide-show mode)
  double Version = 0;              // read, nothing depends on it; written as 3.12
  std::string MainFontName;        // "Main.Font.Name"; empty = the toolkit's font
  RecentFileList RecentFile;       // 1..15
  bool EnhancedMetafile = true;    // output type
  std::int32_t FontSize = 10;      // interface font size
  std::int32_t SymbolVShift = -2;
  double SymbolWidthCorrector = 0.0;
  RendererFontNames FontNames;     // "FontNameA", "FontNameG", ... "FontNameV"
  std::string Browser = "Mozilla"; // read, never written
  std::string DateFormat = "m/d";
  bool operator==(const Settings&) const = default;
};

// The defaults that depend on the place the program runs in.
struct SettingsDefaults {
  std::string appPath;            // with trailing "/"
  std::string documentsFolder;    // WorkingFolder
  RecentFileList recentFiles;     // the samples (SampleRecentFiles)
  RendererFontNames fontNames{"Arial", "", "", "Times New Roman", "Symbol", "Verdana"};
};

// Reads every key with its default, as the main window does when it is
// created. Window sizes, the interface font size and zooms that cannot be
// used fall back to their defaults.
Settings ReadSettings(const IniFile& ini, const SettingsDefaults& defaults);
// Reads the file at `path`; a missing or unreadable file gives the defaults.
// `firstRun` (FirstExec) is true when no file existed.
Settings LoadSettings(const std::string& path, const SettingsDefaults& defaults, bool* firstRun = nullptr);
// Writes every key in the close order ("Height", "Width", "BGcolor", ...,
// "DateFormat"); "Browser" is not written, "Path_of_RerizAru" is AppPath.
void WriteSettings(IniFile& ini, const Settings& s, const std::string& appPath);
// Writes the file (its folder made when missing). False with a reason on failure.
bool SaveSettings(const std::string& path, const Settings& s, const std::string& appPath,
                  std::string* error = nullptr);

// The model's share of the settings: ScreenHeight, BGcolor, DefDataDir,
// Scatter, mags, Orientation, Pheight, Pwidth, SlideNumber, FigFileName[0]
// (LastFile, outside slide-show mode) or SlideShowName, RecentFile, DateFormat,
// HelpViewer.
void ApplySettings(const Settings& s, FigureModel& m);
// The same keys taken back from the model at close (LastFile from
// FigFileName[NumFigure], or SlideShowName in slide-show mode).
void CollectSettings(const FigureModel& m, Settings& s);

// The stored window is maximized when it covers more than 90 % of the screen
// both ways (integer percent, both strictly above 90).
bool ShouldMaximize(int height, int width, int screenHeight, int screenWidth);
