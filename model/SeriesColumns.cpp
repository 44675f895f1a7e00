/*
 * Pure helpers behind the series dialogs: column codes to names and back, keeping axis and
 * error-bar choices consistent when one changes, turning stored line and mark styles into dialog
 * items and back, colouring chosen columns, letting a series' line and mark colours follow each
 * other, and checking converter formulas and read ends.
 */
#include "model/SeriesColumns.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "model/FigureModel.h"

std::string ColumnName(int code) {
  if (code == kRowNumberColumn) return "12..";
  if (code < 1 || code > kLastLetterColumn) return "";
  const int letter = (code - 1) % 26;
  // Worked: code 27 gives letter 0 and group 1, "AA"; code 53 gives letter 0 and group 2, "BA";
  // code 78 gives letter 25 and group 2, "BZ".
  const int group = (code - 1) / 26;  // 0: "A", 1: "AA", 2: "BA"
  std::string name;
  if (group > 0) name += static_cast<char>('A' + group - 1);
  name += static_cast<char>('A' + letter);
  return name;
}

int ColumnCode(const std::string& name) {
  if (name.empty()) return 0;
  if (name == "12..") return kRowNumberColumn;
  // A linear search over every lettered code, comparing against the given name upper-cased, so
  // "ab" returns 28; anything not found gives -1.
  for (int code = 1; code <= kLastLetterColumn; ++code) {
    const std::string n = ColumnName(code);
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(),
                   [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
      return code;
  }
  return -1;
}

int ColumnAfter(int taken) {
  // Example: taken 2 ("B") gives 1, taken 5 gives 6, taken 78 gives 1.
  if (taken == 2 || taken >= kLastLetterColumn) return 1;
  return taken + 1;
}

void ChooseAxisColumn(AxisColumns& c, int axis, int code) {
  switch (axis) {
    case 1: c.Xb = code; if (code != 0) c.Xt = 0; break;
    case 2: c.Xt = code; if (code != 0) c.Xb = 0; break;
    case 3: c.Yl = code; if (code != 0) c.Yr = 0; break;
    case 4: c.Yr = code; if (code != 0) c.Yl = 0; break;
    default: return;
  }
  if (code == 0) return;
  const bool xChosen = axis <= 2;
  // other is a reference to whichever column of the opposite pair is in use (the top or right one
  // when set), so the move below writes straight into c. Example: Yl 3, Yr 0, choosing Xb 3 moves
  // Yl to 4; choosing Xb 2 with Yl 2 moves Yl to 1.
  int& other = xChosen ? (c.Yr != 0 ? c.Yr : c.Yl) : (c.Xt != 0 ? c.Xt : c.Xb);
  if (other == code) other = ColumnAfter(code);
}

void ChooseErrorColumn(int& low, int& high, bool isLow, int code) {
  int& mine = isLow ? low : high;
  int& partner = isLow ? high : low;
  mine = code;
  if (code != 0 && partner == 0) partner = code;
}

int ShownLineStyle(int stored, bool newSeries, int fileLines) {
  if (newSeries && fileLines <= kMarksOnlyLines) return 0;
  return stored >= 0 && stored <= 5 ? stored : 0;
}

ShownMark ShownMarkStyle(int stored, bool newSeries, int fileLines) {
  if (newSeries && fileLines > kMarksOnlyLines) return {};
  ShownMark shown;
  // Stored values of 10 and up carry the 3-D look: 13 shows item 3 with threeD set, and
  // StoredMarkStyle turns that back into 13; an item outside 0..5 falls to 0 but keeps its threeD
  // flag.
  shown.threeD = stored >= 10;
  shown.item = shown.threeD ? stored - 10 : stored;
  if (shown.item < 0 || shown.item > 5) shown.item = 0;
  return shown;
}

int StoredMarkStyle(int item, bool threeD) { return threeD && item < 8 ? item + 10 : item; }

std::int32_t ColumnColor(const ColumnChoices& c, int column) {
  if (column <= 0) return kWhite;
  // Checked in this order, so a column used in two roles takes the first colour that matches.
  if (c.axes.X() == column) return kXColumnColor;
  if (c.axes.Y() == column) return kYColumnColor;
  if (c.Z == column) return kZColumnColor;
  if (c.Xerlow == column || c.Xerhigh == column) return kXErrorColor;
  if (c.Yerlow == column || c.Yerhigh == column) return kYErrorColor;
  if (c.DLcol == column) return kLabelColor;
  return kWhite;
}

void ChooseLineColor(FigureModel& m, int i, std::int32_t color) {
  if (m.MarkColor[i] == DefaultSeriesColor(i)) m.MarkColor[i] = color;
  m.LineColor[i] = color;
}

void ChooseMarkColor(FigureModel& m, int i, std::int32_t color) {
  if (m.LineColor[i] == DefaultSeriesColor(i)) m.LineColor[i] = color;
  m.MarkColor[i] = color;
}

bool NamesVariable(const std::string& formula, char variable) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(variable)));
  return std::any_of(formula.begin(), formula.end(),
                     [lower](char ch) { return std::tolower(static_cast<unsigned char>(ch)) == lower; });
}

bool ConverterRefused(const std::string& typed, char variable, const std::string& stored, bool on) {
  if (NamesVariable(typed, variable)) return false;
  const bool blank = typed.find_first_not_of(" \t") == std::string::npos;
  return on || (!blank && typed != stored);
}

int ReadEndOf(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t");
  std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  if (*first == '+') ++first;
  int value = 0;
  // from_chars accepts a leading minus but not a plus, hence the skip above; trailing characters
  // or a value outside int give 0, so " +25 " reads 25 and "25a" reads 0.
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last ? value : 0;
}
