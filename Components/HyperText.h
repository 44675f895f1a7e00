#pragma once
// The bracket mark-up renderer: every text of a figure (titles, axis titles,
// legends, numerals, data labels) is one line of a small mark-up in which
// three-character tags such as [b], [^] or [R] switch font, style, size,
// colour and vertical position for the text that follows. THyperText draws
// such a line on a Canvas, horizontal or turned by 90 degrees, or only
// measures it, and reports where the text ended.
#include <array>
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"

struct FigureModel;

class THyperText {
 public:
  // Sets the defaults below; when `languageFile` names an existing file, also
  // reads LANG and Msg[1..4] from its section "HyperText".
  explicit THyperText(const std::string& languageFile = "");

  // ---- Published properties ----
  double MagPrint = 1.0;      // magnification while Printing
  double MagScreen = 1.0;     // magnification otherwise
  double DisplaySize = 14.0;  // display diagonal, inches
  std::int8_t DefaultFontSize = 9;  // base size (points) of the size pre-scan
  std::int32_t BGcolor = 0xFFFFFF;  // decides the colour of [K]
  bool AllowWrite = true;           // false: measure only
  bool Monochrome = false;          // true: colour tags are ignored
  Canvas* TargetCanvas = nullptr;   // not owned
  std::string FontNameA = "Arial";
  std::string FontNameR = "Times New Roman";
  std::string FontNameS = "Symbol";
  std::string FontNameV = "Verdana";
  std::string FontNameG;  // double-byte gothic family
  std::string FontNameM;  // double-byte mincho family
  std::array<std::string, 11> Msg;  // 1..10
  std::int32_t LANG = 0;            // 128 enables [g] and [m]
  bool Printing = false;
  bool Shadow = false;  // drop shadow; persists between calls
  std::int8_t SymbolVshift = 0;        // stored setting only
  double SymbolWidthCorrector = 0.0;  // stored setting only
  // Height of the screen in pixels; scales the size tags. A run without a
  // screen takes a 1080-pixel screen.
  int ScreenHeightPixels = 1080;

  // ---- Results of the last Write ----
  std::int8_t Subscript = 0;    // -1 superscript, 0 normal, 1 subscript
  std::int8_t LocaleShift = 0;  // always 0
  // The digit of the last size tag [0] .. [9] applied, -1 when none was:
  // the size tags scale with the screen, so the drawn size alone does not
  // say which tag set it.
  std::int8_t SizeTag = -1;
  std::int32_t x_end = 0, y_end = 0;

  // Draws (or, with AllowWrite false, measures) `OriginalString` with its
  // top-left at (x, y) on TargetCanvas; `Angle` in degrees (0 or 90). The
  // canvas font is left as the last tag set it and the brush style clear.
  void Write(const std::string& OriginalString, int x, int y, int Angle);

  // Where the text would end if written at (0, 0): (x_end, y_end) of a
  // measuring Write. Unlike Write this leaves the canvas font and brush,
  // Shadow and AllowWrite as they were.
  struct Extent {
    std::int32_t x = 0, y = 0;
    bool operator==(const Extent&) const = default;
  };
  Extent Measure(const std::string& OriginalString, int Angle = 0);

  // Reads LANG and Msg[1..4] from section "HyperText" of a language file;
  // "<br>" in the messages becomes a line break. Missing file: no change.
  void LoadLanguage(const std::string& languageFile);
};

// What the main window's adapter needs beyond the figure model.
struct HyperTextContext {
  int LegendIndex = 0;     // the text slot being written (j), 0 for none
  bool GrayScale = false;  // the check mark of "Glay Scale"
  // Enabled state of the axis menu items Xb, Xt, Yl, Yr (1..4).
  std::array<bool, 5> AxisMenuEnabled{true, true, true, true, true};
  int ScreenHeightPixels = 1080;
};

// The main window's adapter: configures `hyperText` from the figure model,
// writes the text at (x, y) (direction 0 horizontal, else turned upward),
// updates the box of the text slot being written and returns the final
// vertical mode (the global Subscript). `a` is the pass scale, pixels/mm.
std::int8_t WriteHyperText(THyperText& hyperText, FigureModel& m, const HyperTextContext& context,
                           const std::string& OriginalString, int x, int y, int direction, double a);
