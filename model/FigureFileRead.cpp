// Reading of figure property files of every version into the figure model.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>
#include <vector>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"

FigureFileError::FigureFileError(int line_, const std::string& detail_)
    : std::runtime_error(FigureErrorMessage(line_) + " (" + detail_ + ")"), line(line_), detail(detail_) {}

std::string FigureErrorMessage(int line) {
  return "An error was found at " + std::to_string(line) + "th line in the figure property file.";
}

namespace {

// No line of a figure file comes near this; a longer one is not a figure file.
constexpr std::size_t kMaxLineLength = 1 << 20;
constexpr int kMaxStoredArrows = MaxUserArrows;

// The lines of a figure file, found as far as they are asked for. A figure
// needs a few hundred of them at the front; whatever follows (a file padded
// with millions of empty lines) is never split up, and so takes no memory
// beyond the text itself.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {}

  // Line r, without its line end; false when the text ends before it.
  bool Find(int r, std::string_view& line) {
    if (r < 0) return false;
    while (static_cast<std::size_t>(r) >= lines_.size() && next_ < text_.size()) {
      std::size_t end = text_.find('\n', next_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view found = text_.substr(next_, end - next_);
      if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
      lines_.push_back(found);
      next_ = end + 1;
    }
    if (static_cast<std::size_t>(r) >= lines_.size()) return false;
    line = lines_[static_cast<std::size_t>(r)];
    return true;
  }

 private:
  std::string_view text_;
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;  // where the first line not yet found begins
};

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
  return s;
}

// "-1"/"0", "1", or the words True and False.
bool ParseBool(const std::string& text) {
  const std::string s = WithoutBlanks(text);
  std::string lower = s;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return StrToFloat(s) != 0;
}

// A number field. Either decimal mark is accepted between two digits, so a
// figure written where the decimal separator is a comma opens where it is a
// point, and the other way round (blanks and tabs separate fields, so a comma
// inside a field is always a decimal mark).
double NextNumber(std::string& cursor) { return StrToFloatU(NextString(cursor)); }

// A field of a 32-bit float variable: a value beyond its range would become
// infinite and make the file that is written from it unreadable.
// The largest float written with 15 digits reads back a hair above it.
float NextSingle(std::string& cursor) {
  constexpr double kMax = std::numeric_limits<float>::max();
  const double v = NextNumber(cursor);
  if (std::fabs(v) <= kMax) return static_cast<float>(v);
  if (std::fabs(v) <= kMax * (1 + 1e-6)) return static_cast<float>(std::copysign(kMax, v));
  throw ConversionError("the value is too large for its field");
}

class FieldList {
 public:
  explicit FieldList(const std::string& line) : fields_(CommaTextSplit(line)) {}
  int Count() const { return static_cast<int>(fields_.size()); }
  const std::string& operator[](int k) const {
    if (k < 0 || k >= Count()) throw ConversionError("field " + std::to_string(k + 1) + " is missing");
    return fields_[static_cast<std::size_t>(k)];
  }
  int Int(int k) const { return StrToInt((*this)[k]); }

 private:
  std::vector<std::string> fields_;
};

class FigureReader {
 public:
  FigureReader(FigureModel& m, std::string_view text, const std::string& figDir, const std::string& fontNameA)
      : m_(m), lines_(text), figDir_(figDir), fontNameA_(fontNameA) {}

  void Read() {
    ReadVersion();
    ReadModeAndCount();
    for (int i = 1; i <= m_.NumDataSeries; ++i) ReadSeries(i);
    ReadFrame();
    ReadAxes();
    ReadLegends();
    if (V_ <= 1.0) return;
    ReadArrows();
    if (V_ > 1.85) ReadIntegral();
    if (V_ > 1.991) ReadCommonParameters();
    if (V_ > 2.1) ReadBackground();
  }

 private:
  // The text of line r, which must exist.
  std::string Line(int r) {
    std::string_view line;
    if (!lines_.Find(r, line)) throw FigureFileError(r + 1, "the file ends before this line");
    if (line.size() > kMaxLineLength) throw FigureFileError(r + 1, "the line is too long");
    return DecodeFileText(line);
  }
  // Moves to the next line and returns its text.
  std::string Next() { return Line(++r_); }
  void Skip(int n) { r_ += n; }

  // Runs `parse` on the next line; any conversion failure names that line.
  template <typename F>
  void ParseNext(F&& parse) {
    std::string text = Next();
    try {
      parse(text);
    } catch (const FigureFileError&) {
      throw;
    } catch (const std::exception& e) {
      throw FigureFileError(r_ + 1, e.what());
    }
  }

  void CheckCount(int count, int limit, const char* what) const {
    if (count < 0 || count > limit)
      throw FigureFileError(r_ + 1, std::string("the number of ") + what + " is " + std::to_string(count) +
                                    "; a figure holds 0 to " + std::to_string(limit));
  }

  void ReadVersion() {
    r_ = 0;
    const std::string header = Line(0);
    const std::size_t at = header.find("ver.");
    double v = 0;
    if (at == std::string::npos || !TryStrToFloatU(header.substr(at + 4, 4), v))
      throw FigureFileError(1, "this is not a figure property file");
    V_ = v;
    m_.FileVersion = v;
  }

  void ReadModeAndCount() {
    bool scatter = true;
    if (V_ > 2.5) {
      Skip(1);
      ParseNext([&](std::string& s) { scatter = ParseBool(s); });
    }
    m_.Scatter = scatter;
    int count = 0;
    Skip(1);
    ParseNext([&](std::string& s) { count = StrToInt(WithoutBlanks(s)); });
    CheckCount(count, NDS, "data series");
    m_.SetInitialParameters();
    m_.NumDataSeries = static_cast<std::int8_t>(count);
  }

  // A path as written: made absolute when it names a file, else kept as read
  // (a formula curve's definition, or a file that is gone).
  void ReadSeriesPath(int i) {
    Skip(1);
    const std::string text = Next();
    const std::string path = ToSlashes(text);
    const std::string absolute = GetAbsoluteDirectory(figDir_, path);
    std::string besideFigure = path;
    for (std::size_t at; (at = besideFigure.find("../")) != std::string::npos;) besideFigure.erase(at, 3);
    besideFigure = figDir_ + "/" + besideFigure;
    if (FileExists(absolute))
      m_.DataSeries[i] = absolute;
    else if (FileExists(besideFigure))
      m_.DataSeries[i] = besideFigure;
    else
      m_.DataSeries[i] = text;
  }

  void SetStyle(int i, int style) {
    m_.Spline[i] = style >= 10;
    m_.LineStyle[i] = style % 10;
  }

  void ReadSeries(int i) {
    ReadSeriesPath(i);
    if (m_.Scatter)
      ReadScatterSeries(i);
    else
      ReadContourSeries(i);
  }

  void ReadContourSeries(int i) {
    ParseNext([&](std::string& s) {
      const FieldList f(s);
      m_.Xb[i] = f.Int(0);
      m_.Yl[i] = f.Int(1);
      m_.Z[i] = f.Int(2);
      m_.ReadStart[i] = f.Int(3);
      m_.ReadEnd[i] = f.Int(4);
    });
    ParseNext([&](std::string& s) {
      SetStyle(i, NextInt(s));
      m_.Line_Width[i] = NextNumber(s);
      m_.LineColor[i] = NextInt(s);
      m_.MarkColor[i] = NextInt(s);
    });
    ParseNext([&](std::string& s) {
      m_.XConvert[i] = static_cast<std::int8_t>(NextInt(s));
      m_.XConverter[i] = NextString(s);
      m_.YConvert[i] = static_cast<std::int8_t>(NextInt(s));
      m_.YConverter[i] = NextString(s);
      m_.ZConvert[i] = static_cast<std::int8_t>(NextInt(s));
      m_.ZConverter[i] = NextString(s);
    });
    ParseNext([&](std::string& s) {
      m_.Zmax[i] = NextNumber(s);
      m_.Zmin[i] = NextNumber(s);
      m_.Zdivision[i] = static_cast<std::int8_t>(NextInt(s));
    });
  }

  void ReadScatterSeries(int i) {
    ParseNext([&](std::string& s) {
      const FieldList f(s);
      m_.Xb[i] = f.Int(0);
      m_.Xt[i] = f.Int(1);
      m_.Yl[i] = f.Int(2);
      m_.Yr[i] = f.Int(3);
      m_.ReadStart[i] = f.Int(4);
      m_.ReadEnd[i] = f.Int(5);
      if (V_ > 1.85) m_.Skip[i] = f.Int(6);
    });
    ParseNext([&](std::string& s) {
      SetStyle(i, NextInt(s));
      double width = NextNumber(s);
      m_.PaintBelow[i] = width >= 10;
      if (m_.PaintBelow[i]) width = WithoutPaintBelowCode(width);
      m_.Line_Width[i] = width;
      m_.LineColor[i] = NextInt(s);
      m_.MarkStyle[i] = NextInt(s);
      m_.MarkSize[i] = NextNumber(s);
      m_.MarkColor[i] = NextInt(s);
    });
    ParseNext([&](std::string& s) {
      if (V_ <= 1.39) {
        m_.Xmult[i] = NextNumber(s);
        m_.Xoffset[i] = NextNumber(s);
        m_.Ymult[i] = NextNumber(s);
        m_.Yoffset[i] = NextNumber(s);
        m_.XConverter[i] = ConverterNumber(m_.Xmult[i]) + "* X + " + ConverterNumber(m_.Xoffset[i]);
        m_.YConverter[i] = ConverterNumber(m_.Ymult[i]) + "* Y + " + ConverterNumber(m_.Yoffset[i]);
        m_.XConvert[i] = 1;
        m_.YConvert[i] = 1;
      } else {
        m_.XConvert[i] = static_cast<std::int8_t>(NextInt(s));
        m_.XConverter[i] = NextString(s);
        m_.YConvert[i] = static_cast<std::int8_t>(NextInt(s));
        m_.YConverter[i] = NextString(s);
      }
    });
    if (IsFormulaCurveBlock(i))
      ReadFormulaCurve(i);
    else if (V_ >= 1.2)
      ReadLabelLine(i);
    FixOldColumns(i);
  }

  // A number of the converter built from an old multiplier or offset: the
  // general number text, unless the formula parser could not read it (an
  // exponent as in "1E-6", or a decimal comma), which would lose every point
  // of the series; then plain decimal digits with a point.
  static std::string ConverterNumber(double v) {
    std::string text = FormatGeneral(v);
    if (text.find_first_not_of("-0123456789.") != std::string::npos) text = FormatPlainDecimal(v);
    return text;
  }

  // The width was written plus 10; the decimals of the text are all it has,
  // so rounding to them gives back the width as typed (10.3 -> 0.3, not
  // 0.3000000000000007).
  static double WithoutPaintBelowCode(double written) {
    const double width = written - 10;
    if (std::fabs(width) >= 1e3) return width;
    return std::round(width * 1e12) / 1e12;
  }

  bool IsFormulaCurveBlock(int i) const {
    const std::string& text = m_.DataSeries[i];
    if (FileExists(text) || FileExists(figDir_ + "/" + FileNameOf(text))) return false;
    return text.find_first_of("<+*") != std::string::npos;
  }

  void ReadFormulaCurve(int i) {
    const int count = V_ <= 1.1 ? 8 : 7;
    ParseNext([&](std::string& s) {
      m_.CurveMode[i] = NextInt(s);
      m_.ObjDataSeries[i] = NextInt(s);
      m_.Precision[i] = NextNumber(s);
    });
    ParseNext([&](std::string& s) {
      m_.CXmin[i] = NextString(s);
      m_.CXmax[i] = NextString(s);
    });
    ParseNext([&](std::string& s) {
      for (int k = 1; k <= count; ++k) m_.p[i][k] = NextNumber(s);
    });
    ParseNext([&](std::string& s) {
      const FieldList f(s);
      for (int k = 1; k <= count; ++k) m_.Pfix[i][k] = ParseBool(f[k - 1]);
    });
  }

  // A block written while its data file was missing carries the four lines of
  // a formula curve instead of this one; such a line does not read, and the
  // rest of that block is passed over.
  void ReadLabelLine(int i) {
    const std::string text = Next();
    try {
      const FieldList f(text);
      const int dlCol = f.Int(0), dlSize = f.Int(1), xLow = f.Int(2), yLow = f.Int(3);
      const int xHigh = V_ < 1.8 ? xLow : f.Int(4);
      const int yHigh = V_ < 1.8 ? yLow : f.Int(5);
      m_.DLcol[i] = dlCol;
      m_.DLsize[i] = dlSize;
      m_.Xerlow[i] = xLow;
      m_.Yerlow[i] = yLow;
      m_.Xerhigh[i] = xHigh;
      m_.Yerhigh[i] = yHigh;
    } catch (const std::exception&) {
      if (V_ >= 1.8) {
        m_.Xerlow[i] = m_.Yerlow[i] = m_.Xerhigh[i] = m_.Yerhigh[i] = 0;
        Skip(3);
      }
    }
  }

  // The row-number column was 27 before version 1.98 and 53 in 1.98; it is
  // 79 now, and 27 and 53 are ordinary columns (AA and BA).
  void FixOldColumns(int i) {
    for (auto* column : {&m_.Xb[i], &m_.Xt[i]}) {
      if (V_ < 1.98 && *column == 27) *column = 79;
      if (V_ >= 1.98 && V_ < 1.99 && *column == 53) *column = 79;
    }
    if (V_ < 2.21) {
      int& mark = m_.MarkStyle[i];
      if (mark == 3)
        mark = 4;
      else if (mark == 4)
        mark = 5;
      else if (mark == 5)
        mark = 3;
    }
  }

  void ReadFrame() {
    Skip(2);  // blank, "[Frame]"
    ParseNext([&](std::string& s) {
      m_.Gheight = NextInt(s);
      m_.Gwidth = NextInt(s);
      m_.Glmargin = NextInt(s);
      m_.Gtmargin = NextInt(s);
      m_.FLine_Width = NextNumber(s);
      m_.FontSize = NextInt(s);
      if (V_ > 1.4) {
        try {
          m_.StripeColor = NextInt(s);
        } catch (const ConversionError&) {
          m_.StripeColor = 0xFFFFFF;
        }
      }
      if (V_ > 1.85) {
        m_.For_Math = NextInt(s) != 0;
        m_.AutoOxy = NextInt(s) != 0;
      }
    });
    const std::string font = Next();
    m_.FontName = font == fontNameA_ ? "Arial" : font;
  }

  void ReadAxes() {
    Skip(1);  // blank
    for (int a = 1; a <= 4; ++a) {
      Skip(1);  // section name
      ParseNext([&](std::string& s) {
        m_.Gmax[a] = NextNumber(s);
        m_.Gmin[a] = NextNumber(s);
        m_.Gdivision[a] = static_cast<std::int8_t>(NextInt(s));
        m_.Gminordivision[a] = static_cast<std::int8_t>(NextInt(s));
        m_.logarithm[a] = static_cast<std::int8_t>(NextInt(s));
        m_.GnumeralsXshift[a] = NextNumber(s);
        m_.GnumeralsYshift[a] = NextNumber(s);
        m_.GridLine[a] = static_cast<std::int8_t>(NextInt(s));
        if (a <= 2) m_.OriginDay[a] = V_ <= 1.0 ? 0 : NextInt(s);
        m_.Exponential[a] = static_cast<std::int8_t>(V_ <= 2.44 ? 3 : NextInt(s));
        m_.NumVisible[a] = m_.GnumeralsXshift[a] != 1000;
        if (!m_.NumVisible[a]) m_.GnumeralsXshift[a] = 0;
      });
    }
  }

  void ReadLegends() {
    Skip(2);  // blank, "[Titles & legends]"
    int count = 0;
    ParseNext([&](std::string& s) { count = StrToInt(WithoutBlanks(s)); });
    CheckCount(count, NL, "title and legend slots");
    m_.NumLegend = count;
    Skip(1);
    for (int k = 1; k <= count; ++k) {
      m_.Legend[k] = Next();
      ParseNext([&](std::string& s) {
        m_.LegendLspacing[k] = NextSingle(s);
        m_.LegendXshift[k] = NextSingle(s);
        m_.LegendYshift[k] = NextSingle(s);
        if (V_ > 1.0) {
          m_.lblBorderType[k] = NextInt(s);
          m_.lblMargin[k] = NextSingle(s);
        }
      });
    }
    for (int k = count + 1; k <= NL; ++k) m_.Legend[k].clear();
  }

  void ReadArrows() {
    Skip(2);  // blank, "[Arrow]"
    int count = 0;
    ParseNext([&](std::string& s) { count = StrToInt(WithoutBlanks(s)); });
    CheckCount(count, kMaxStoredArrows, "arrows");
    m_.NumArrow = static_cast<std::int8_t>(count);
    Skip(1);
    for (int a = 1; a <= count; ++a) {
      m_.ActiveArrow[a] = true;
      ParseNext([&](std::string& s) {
        m_.ArrowStart[a][1] = NextSingle(s);
        m_.ArrowStart[a][2] = NextSingle(s);
        m_.ArrowDestination[a][1] = NextSingle(s);
        m_.ArrowDestination[a][2] = NextSingle(s);
      });
      ParseNext([&](std::string& s) {
        m_.AHpaint[a] = static_cast<std::int8_t>(NextInt(s));
        m_.ALstyle[a] = static_cast<std::int8_t>(NextInt(s));
        m_.AHangle[a] = static_cast<std::int8_t>(NextInt(s));
        m_.AHlength[a] = NextSingle(s);
        m_.ALwidth[a] = NextSingle(s);
        if (V_ > 1.4) m_.DrawBothHead[a] = NextInt(s) != 0;
      });
      Skip(1);
    }
  }

  static bool HasField(const std::string& cursor) {
    return cursor.find_first_not_of(" \t") != std::string::npos;
  }

  void ReadIntegral() {
    Skip(1);  // "[Definite Integral]"
    ParseNext([&](std::string& s) {
      m_.Target_of_integral = NextInt(s);
      m_.Int_ax = NextNumber(s);
      m_.Int_bx = NextNumber(s);
      // Files of this version carry the y limits too; taking them keeps a
      // save and load of the same figure lossless.
      if (V_ >= 2.9 && HasField(s)) m_.Int_ay = NextNumber(s);
      if (V_ >= 2.9 && HasField(s)) m_.Int_by = NextNumber(s);
    });
  }

  void ReadCommonParameters() {
    Skip(2);  // blank, "[Global Variables]"
    int count = 0;
    ParseNext([&](std::string& s) {
      const FieldList f(s);
      count = std::min(f.Count(), 6);
      for (int k = 1; k <= count; ++k) m_.gvName[k] = f[k - 1];
    });
    ParseNext([&](std::string& s) {
      for (int k = 1; k <= count; ++k) m_.gvValue[k] = NextNumber(s);
    });
  }

  void ReadBackground() {
    Skip(2);  // blank, "[Background Image]"
    const std::string path = Next();
    m_.BackgroundImage = path.empty() ? std::string() : GetAbsoluteDirectory(figDir_, path);
    ParseNext([&](std::string& s) {
      const FieldList f(s);
      m_.BIxshift = f.Int(0);
      m_.BIyshift = f.Int(1);
    });
  }

  FigureModel& m_;
  LineIndex lines_;
  std::string figDir_;
  std::string fontNameA_;
  double V_ = 0;
  int r_ = 0;  // the line last taken
};

}  // namespace

void ReadFigureText(FigureModel& m, const std::string& text, const std::string& figDir, const std::string& fontNameA) {
  FigureReader(m, text, figDir, fontNameA).Read();
}
