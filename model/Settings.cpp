#include "model/Settings.h"

#include <cmath>

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/IniFile.h"

namespace {

constexpr const char* S = kSettingsSection;
constexpr const char* kFontKeys[6] = {"FontNameA", "FontNameG", "FontNameM", "FontNameR", "FontNameS", "FontNameV"};

// A positive, finite number; otherwise the default (a zero zoom or display
// height would divide by zero when the scales are formed).
double Positive(double v, double def) { return std::isfinite(v) && v > 0 ? v : def; }
// A paper extent of 0 means "no paper": the image follows the frame alone.
double NotNegative(double v, double def) { return std::isfinite(v) && v >= 0 ? v : def; }
int InRange(int v, int lo, int hi, int def) { return v >= lo && v <= hi ? v : def; }

}  // namespace

Settings ReadSettings(const IniFile& ini, const SettingsDefaults& d) {
  Settings s;
  const Settings def;
  s.Height = InRange(ini.ReadInteger(S, "Height", def.Height), 1, 100000, def.Height);
  s.Width = InRange(ini.ReadInteger(S, "Width", def.Width), 1, 100000, def.Width);
  s.ScreenHeight = Positive(ini.ReadFloat(S, "ScreenHeight", def.ScreenHeight), def.ScreenHeight);
  s.BGcolor = ini.ReadInteger(S, "BGcolor", def.BGcolor);
  s.WorkingFolder = ini.ReadString(S, "WorkingFolder", d.documentsFolder);
  s.SlideShowChecked = ini.ReadBool(S, "SlideShowChecked", def.SlideShowChecked);
  s.Jconvert = ini.ReadBool(S, "Jconvert", def.Jconvert);
  s.Scatter = ini.ReadBool(S, "Scatter", def.Scatter);
  s.MagScreen = Positive(ini.ReadFloat(S, "MagScreen", def.MagScreen), def.MagScreen);
  s.Orientation = ini.ReadInteger(S, "Orientation", def.Orientation);
  s.Pheight = NotNegative(ini.ReadFloat(S, "Pheight", def.Pheight), def.Pheight);
  s.Pwidth = NotNegative(ini.ReadFloat(S, "Pwidth", def.Pwidth), def.Pwidth);
  if (s.SlideShowChecked) s.SlideNumber = ini.ReadInteger(S, "SlideNumber", def.SlideNumber);
  s.LastFile = ini.ReadString(S, "LastFile", s.SlideShowChecked ? std::string() : d.appPath + "Default.qpf");
  s.Version = ini.ReadFloat(S, "Version", 0);
  s.MainFontName = ini.ReadString(S, "Main.Font.Name", "");
  s.RecentFile = d.recentFiles;
  ReadRecentFiles(ini, s.RecentFile);
  s.EnhancedMetafile = ini.ReadBool(S, "EnhancedMetafile", def.EnhancedMetafile);
  s.FontSize = InRange(ini.ReadInteger(S, "FontSize", def.FontSize), 1, 200, def.FontSize);
  s.SymbolVShift = InRange(ini.ReadInteger(S, "SymbolVShift", def.SymbolVShift), -128, 127, def.SymbolVShift);
  const double corrector = ini.ReadFloat(S, "SymbolWidthCorrector", def.SymbolWidthCorrector);
  s.SymbolWidthCorrector = std::isfinite(corrector) ? corrector : def.SymbolWidthCorrector;
  for (int k = 0; k < 6; ++k) s.FontNames[k] = ini.ReadString(S, kFontKeys[k], d.fontNames[k]);
  s.Browser = ini.ReadString(S, "Browser", def.Browser);
  s.DateFormat = ini.ReadString(S, "DateFormat", def.DateFormat);
  return s;
}

Settings LoadSettings(const std::string& path, const SettingsDefaults& defaults, bool* firstRun) {
  if (firstRun) *firstRun = !FileExists(path);
  IniFile ini;
  // A file that cannot be read counts as an empty one: every key its default.
  if (!ini.Load(path)) ini = IniFile();
  return ReadSettings(ini, defaults);
}

void WriteSettings(IniFile& ini, const Settings& s, const std::string& appPath) {
  // The section is written afresh, so its keys come in this order whatever
  // order an older file had; other sections (the formula history) stay.
  ini.EraseSection(S);
  ini.WriteInteger(S, "Height", s.Height);
  ini.WriteInteger(S, "Width", s.Width);
  ini.WriteInteger(S, "BGcolor", s.BGcolor);
  ini.WriteInteger(S, "SymbolVShift", s.SymbolVShift);
  ini.WriteFloat(S, "SymbolWidthCorrector", s.SymbolWidthCorrector);
  ini.WriteFloat(S, "ScreenHeight", s.ScreenHeight);
  ini.WriteFloat(S, "Version", Version);
  ini.WriteFloat(S, "Pheight", s.Pheight);
  ini.WriteFloat(S, "Pwidth", s.Pwidth);
  ini.WriteString(S, "WorkingFolder", s.WorkingFolder);
  ini.WriteString(S, "Path_of_RerizAru", appPath);
  for (int k = 0; k < 6; ++k) ini.WriteString(S, kFontKeys[k], s.FontNames[k]);
  ini.WriteString(S, "LastFile", s.LastFile);
  for (int k = 1; k <= kRecentFileCount; ++k) ini.WriteString(S, "RecentFile" + std::to_string(k), s.RecentFile[k]);
  ini.WriteBool(S, "SlideShowChecked", s.SlideShowChecked);
  ini.WriteFloat(S, "MagScreen", s.MagScreen);
  ini.WriteInteger(S, "SlideNumber", s.SlideNumber);
  ini.WriteInteger(S, "FontSize", s.FontSize);
  ini.WriteBool(S, "EnhancedMetafile", s.EnhancedMetafile);
  ini.WriteBool(S, "Jconvert", s.Jconvert);
  ini.WriteBool(S, "Scatter", s.Scatter);
  ini.WriteInteger(S, "Orientation", s.Orientation);
  ini.WriteString(S, "Main.Font.Name", s.MainFontName);
  ini.WriteString(S, "DateFormat", s.DateFormat);
}

bool SaveSettings(const std::string& path, const Settings& s, const std::string& appPath, std::string* error) {
  IniFile ini;
  // Sections other parts of the program keep in the same file survive; a file that
  // cannot be read is replaced.
  if (!ini.Load(path)) ini = IniFile();
  WriteSettings(ini, s, appPath);
  if (ini.Save(path)) return true;
  if (error) *error = "The settings could not be written to \"" + path + "\".";
  return false;
}

namespace {

// The keys the model holds, as pairs of the settings' field and the model's;
// `copy` runs for each pair in one direction or the other.
template <typename S, typename M, typename Copy>
void ModelKeys(S& s, M& m, Copy copy) {
  copy(s.ScreenHeight, m.ScreenHeight);
  copy(s.BGcolor, m.BGcolor);
  copy(s.WorkingFolder, m.DefDataDir);
  copy(s.Scatter, m.Scatter);
  copy(s.MagScreen, m.mags);
  copy(s.Orientation, m.Orientation);
  copy(s.Pheight, m.Pheight);
  copy(s.Pwidth, m.Pwidth);
  copy(s.SlideNumber, m.SlideNumber);
  copy(s.RecentFile, m.RecentFile);
  copy(s.DateFormat, m.DateFormat);
}

}  // namespace

void ApplySettings(const Settings& s, FigureModel& m) {
  ModelKeys(s, m, [](const auto& from, auto& to) { to = from; });
  if (s.SlideShowChecked) {
    m.SlideShowName = s.LastFile;
  } else {
    m.FigFileName[0] = s.LastFile;
  }
  m.HelpViewer = s.Browser;
}

void CollectSettings(const FigureModel& m, Settings& s) {
  ModelKeys(s, m, [](auto& to, const auto& from) { to = from; });
  const int current = m.NumFigure >= 0 && m.NumFigure <= 20 ? m.NumFigure : 0;
  s.LastFile = s.SlideShowChecked ? m.SlideShowName : m.FigFileName[current];
}

bool ShouldMaximize(int height, int width, int screenHeight, int screenWidth) {
  if (screenHeight <= 0 || screenWidth <= 0) return false;
  const long long h = static_cast<long long>(height) * 100 / screenHeight;
  const long long w = static_cast<long long>(width) * 100 / screenWidth;
  return h > 90 && w > 90;
}
