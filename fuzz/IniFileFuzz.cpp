// Fuzz target for the INI reader behind the settings file and the language
// files: any bytes must load, write back as text that loads to the same
// sections and keys, and give settings and message tables the program can
// use (a window size, zoom and font size it can draw with, the built-in text
// of every message the file lacks).
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "model/FigureModel.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"
#include "model/Settings.h"

namespace {

Settings Rewritten(const Settings& s, const SettingsDefaults& defaults) {
  IniFile written;
  WriteSettings(written, s, defaults.appPath);
  IniFile reread;
  reread.LoadFromText(written.ToText());
  Settings again = ReadSettings(reread, defaults);
  // The version written is always the program's own; the browser is never written.
  again.Version = s.Version;
  again.Browser = s.Browser;
  return again;
}

void CheckSettings(const IniFile& ini, bool carriageReturns) {
  SettingsDefaults defaults;
  defaults.appPath = "/opt/quillplot/";
  defaults.documentsFolder = "/home/user/Documents";
  const Settings s = ReadSettings(ini, defaults);
  Check(s.Height > 0 && s.Width > 0, "window size that cannot be used");
  Check(s.FontSize > 0, "interface font size that cannot be used");
  Check(std::isfinite(s.MagScreen) && s.MagScreen > 0, "screen zoom that cannot be used");

  FigureModel m;
  m.SetInitialParameters();
  ApplySettings(s, m);
  Settings back = s;
  CollectSettings(m, back);

  // What is written reads back as it was, but for a carriage return inside a
  // value (written as a blank, since it would end the line).
  const Settings again = Rewritten(s, defaults);
  if (!carriageReturns) Check(again == s, "settings changed by writing them");
  Check(Rewritten(again, defaults) == again, "settings changed by writing them twice");
}

void CheckLanguage(const IniFile& ini) {
  MessageTable table;
  table.SetLanguage(ini);
  // A message the file does not give keeps its built-in text.
  const MessageTable builtIn;
  for (int k = 1; k <= 60; ++k)
    Check(ini.HasKey("Main", "Msg" + std::to_string(k)) || table[k] == builtIn[k], "a message the file lacks lost");
  ReadLanguageText(ini, "CurveDialog", "Msg1", "default", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool carriageReturns = text.find('\r') != std::string::npos;
  IniFile ini;
  ini.LoadFromText(text);
  const std::string once = ini.ToText();
  IniFile again;
  again.LoadFromText(once);
  Check(again.ToText() == once, "an INI file changed by writing it and reading it back");

  ini.ReadInteger("Options", "Height", 0);
  ini.ReadFloat("Options", "MagScreen", 0);
  ini.ReadBool("Options", "Scatter", false);
  CheckSettings(ini, carriageReturns);
  CheckLanguage(ini);
  return 0;
}
