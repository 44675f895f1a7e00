// Writing of the figure model as a figure property file of the current version.
#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/NumberFormat.h"

namespace {

std::string Int(int v) { return std::to_string(v); }
std::string Flag01(bool b) { return b ? "1" : "0"; }
std::string FlagMinus1(bool b) { return b ? "-1" : "0"; }

std::string Join(std::initializer_list<std::string> fields, const std::string& separator) {
  std::string out;
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) out += separator;
    out += f;
    first = false;
  }
  return out;
}

// A text written on a line of its own must not break the line count of the
// file: a line break inside it becomes `replacement`.
std::string OneLine(const std::string& s, const std::string& replacement) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += replacement;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

// A formula is one field of its line. An empty one would shift every later
// field of the line and make the file unreadable, so it is written as the
// formula that changes nothing.
std::string FormulaField(const std::string& formula, const char* identity) {
  const std::string text = WithoutBlanks(formula);
  return text.empty() ? identity : text;
}

// The field cursor takes a last field without a separator after it only up
// to 99 characters; a longer one gets a blank behind it to be read whole.
std::string LastField(const std::string& field) { return field.size() >= 99 ? field + " " : field; }

std::string RangeField(const std::string& limit) {
  const std::string text = WithoutBlanks(limit);
  return text.empty() ? "0" : text;
}

// A common parameter name as one comma-text field. An empty name is written
// as an empty quoted field: blanks alone would vanish between the fields, and
// every later name would move down a slot and lose its value.
std::string NameField(const std::string& name) {
  const std::string text = WithoutBlanks(name);
  if (text.empty()) return "\"\"";
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

class FigureWriter {
 public:
  FigureWriter(const FigureModel& m, const std::string& figDir) : m_(m), figDir_(figDir) {}

  std::string Write() {
    Put(kFigureFileHeader);
    Put("");
    Put(FlagMinus1(m_.Scatter));
    Put("");
    const int count = std::clamp(m_.StoredSeriesCount(), 0, static_cast<int>(NDS));
    Put(Int(count));
    for (int i = 1; i <= count; ++i) {
      if (m_.Scatter)
        PutScatterSeries(i);
      else
        PutContourSeries(i);
    }
    PutFrameAndAxes();
    PutLegends();
    PutArrows();
    Put("[Definite Integral]");
    Put(Join({Int(m_.Target_of_integral), FormatGeneral(m_.Int_ax), FormatGeneral(m_.Int_bx),
              FormatGeneral(m_.Int_ay), FormatGeneral(m_.Int_by)},
             "  "));
    Put("");
    PutCommonParameters();
    Put("");
    Put("[Background Image]");
    Put(FileExists(m_.BackgroundImage) ? RelativePath(m_.BackgroundImage) : "");
    Put(Int(m_.BIxshift) + "  " + Int(m_.BIyshift));
    return std::move(out_);
  }

 private:
  void Put(const std::string& line) {
    out_ += line;
    out_ += '\n';
  }

  std::string RelativePath(const std::string& path) const {
    std::string absolute = path;
    if (!absolute.empty() && absolute[0] != '/') {
      std::error_code ec;
      const auto full = std::filesystem::absolute(std::filesystem::path(path), ec);
      if (!ec) absolute = full.string();
    }
    return GetRelativeDirectory(figDir_, absolute);
  }

  // Line 1 of a series block: the data file relative to the figure, or the
  // text as it stands (a formula curve, or a file that is gone).
  std::string SeriesPath(int i) const {
    const std::string& text = m_.DataSeries[i];
    return FileExists(text) ? RelativePath(text) : OneLine(text, " ");
  }

  std::string StyleCode(int i) const { return Int(m_.LineStyle[i] + (m_.Spline[i] ? 10 : 0)); }

  void PutScatterSeries(int i) {
    Put("");
    Put(SeriesPath(i));
    Put(Join({Int(m_.Xb[i]), Int(m_.Xt[i]), Int(m_.Yl[i]), Int(m_.Yr[i]), Int(m_.ReadStart[i]),
              Int(m_.ReadEnd[i]), Int(m_.Skip[i])},
             " "));
    const double width = m_.Line_Width[i] + (m_.PaintBelow[i] ? 10 : 0);
    Put(StyleCode(i) + "  " + FormatGeneral(width) + "  " + Int(m_.LineColor[i]) + " " + Int(m_.MarkStyle[i]) +
        "  " + FormatGeneral(m_.MarkSize[i]) + "  " + Int(m_.MarkColor[i]));
    Put(Int(m_.XConvert[i]) + "   " + FormulaField(m_.XConverter[i], "1*X+0") + "    " + Int(m_.YConvert[i]) +
        "   " + LastField(FormulaField(m_.YConverter[i], "1*Y+0")));
    if (!FileExists(m_.DataSeries[i])) {
      Put(Int(m_.CurveMode[i]) + "  " + Int(m_.ObjDataSeries[i]) + "  " + FormatGeneral(m_.Precision[i]));
      Put(RangeField(m_.CXmin[i]) + "  " + LastField(RangeField(m_.CXmax[i])));
      std::string parameters, fixed;
      for (int k = 1; k <= 8; ++k) {
        parameters += FormatGeneral(m_.p[i][k]) + "  ";
        fixed += FlagMinus1(m_.Pfix[i][k]) + "  ";
      }
      Put(parameters);
      Put(fixed);
    } else {
      Put(Join({Int(m_.DLcol[i]), Int(m_.DLsize[i]), Int(m_.Xerlow[i]), Int(m_.Yerlow[i]), Int(m_.Xerhigh[i]),
                Int(m_.Yerhigh[i])},
               "  "));
    }
  }

  void PutContourSeries(int i) {
    Put("");
    Put(SeriesPath(i));
    Put(Join({Int(m_.Xb[i]), Int(m_.Yl[i]), Int(m_.Z[i]), Int(m_.ReadStart[i]), Int(m_.ReadEnd[i])}, " "));
    Put(StyleCode(i) + "  " + FormatGeneral(m_.Line_Width[i]) + "  " + Int(m_.LineColor[i]) + " " +
        Int(m_.MarkColor[i]));
    Put(Int(m_.XConvert[i]) + "   " + FormulaField(m_.XConverter[i], "1*X+0") + "    " + Int(m_.YConvert[i]) +
        "   " + FormulaField(m_.YConverter[i], "1*Y+0") + "    " + Int(m_.ZConvert[i]) + "   " +
        LastField(FormulaField(m_.ZConverter[i], "1*Z+0")));
    Put(FormatGeneral(m_.Zmax[i]) + "  " + FormatGeneral(m_.Zmin[i]) + "  " + Int(m_.Zdivision[i]));
  }

  void PutFrameAndAxes() {
    Put("");
    Put("[Frame]");
    Put(Join({Int(m_.Gheight), Int(m_.Gwidth), Int(m_.Glmargin), Int(m_.Gtmargin), FormatGeneral(m_.FLine_Width),
              Int(m_.FontSize), Int(m_.StripeColor), Flag01(m_.For_Math), Flag01(m_.AutoOxy)},
             " "));
    Put(OneLine(m_.FontName, " "));
    Put("");
    static const char* const kSections[5] = {"", "[X-axis]", "[U-axis]", "[Y-axis]", "[R-axis]"};
    for (int a = 1; a <= 4; ++a) {
      Put(kSections[a]);
      // Hidden numerals are told by an impossible shift; the model keeps its own.
      const double shift = m_.NumVisible[a] ? m_.GnumeralsXshift[a] : 1000.0;
      std::string line = Join({FormatGeneral(m_.Gmax[a]), FormatGeneral(m_.Gmin[a]), Int(m_.Gdivision[a]),
                               Int(m_.Gminordivision[a]), Int(m_.logarithm[a]), FormatGeneral(shift),
                               FormatGeneral(m_.GnumeralsYshift[a]), Int(m_.GridLine[a])},
                              "  ");
      if (a <= 2) line += "  " + Int(m_.OriginDay[a]);
      line += "  " + Int(m_.Exponential[a]);
      Put(line);
    }
  }

  void PutLegends() {
    Put("");
    Put("[Titles & legends]");
    const int count = std::clamp(m_.NumLegend, 0, static_cast<int>(NL));
    Put(Int(count));
    Put("");
    for (int k = 1; k <= count; ++k) {
      Put(OneLine(m_.Legend[k], "\\n"));
      Put(Join({FormatGeneralSingle(m_.LegendLspacing[k]), FormatFixed(m_.LegendXshift[k], 1),
                FormatFixed(m_.LegendYshift[k], 1), Int(m_.lblBorderType[k]), FormatFixed(m_.lblMargin[k], 1)},
               "  "));
    }
  }

  void PutArrows() {
    Put("");
    Put("[Arrow]");
    const int count = std::clamp(static_cast<int>(m_.NumArrow), 0, MaxUserArrows);
    Put(Int(count));
    Put("");
    for (int a = 1; a <= count; ++a) {
      Put(Join({FormatFixed(m_.ArrowStart[a][1], 3), FormatFixed(m_.ArrowStart[a][2], 3),
                FormatFixed(m_.ArrowDestination[a][1], 3), FormatFixed(m_.ArrowDestination[a][2], 3)},
               "  "));
      Put(Join({Int(m_.AHpaint[a]), Int(m_.ALstyle[a]), Int(m_.AHangle[a]), FormatFixed(m_.AHlength[a], 1),
                FormatFixed(m_.ALwidth[a], 1), Flag01(m_.DrawBothHead[a])},
               "  "));
      Put("");
    }
  }

  void PutCommonParameters() {
    Put("[Global Variables]");
    // Empty slots after the last named one are left as blanks, as they
    // always were: they hold nothing a reader could misplace.
    int lastNamed = 0;
    for (int k = 1; k <= 6; ++k)
      if (!WithoutBlanks(m_.gvName[k]).empty()) lastNamed = k;
    std::string names, values;
    for (int k = 1; k <= 6; ++k) {
      if (k > 1) {
        names += "  ";
        values += "  ";
      }
      if (k <= lastNamed) names += NameField(m_.gvName[k]);
      values += FormatGeneral(m_.gvValue[k]);
    }
    Put(names);
    Put(values);
  }

  const FigureModel& m_;
  std::string figDir_;
  std::string out_;
};

}  // namespace

std::string WriteFigureText(const FigureModel& m, const std::string& figDir) {
  return FigureWriter(m, figDir).Write();
}
