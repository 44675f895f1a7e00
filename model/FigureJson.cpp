/*
 * Writes the whole figure model as one JSON object. WriteFigureJson walks the top-level values,
 * series, frame, axes, legends, arrows and tool settings, and each helper emits one object through
 * a JsonWriter. JsonWriter keeps a stack of open objects and arrays that decides where commas and
 * line breaks go. A flag set by Key stops the value after a key from getting a separator of its
 * own. Text collects in a buffer that goes to the stream once it reaches 64 KiB, and again at the
 * end. Counts read from a file are written as they stand, while the loops over the arrays are
 * clamped to the arrays' bounds.
 */
#include "model/FigureJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/FigureModel.h"
#include "model/TextFields.h"

namespace {

// A JSON string literal. Text is UTF-8; a byte that does not start a valid
// sequence is taken as Latin-1, the way the program reads such text.
void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = Utf8SequenceLength(s, i); n > 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      // The lone byte is re-encoded as the two-byte UTF-8 form of the same code point: 0xE9 gives
      // 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  out += '"';
}

// Streams one JSON value tree with two-space indentation for objects and
// arrays on one line, writing through a small buffer so that point lists
// of any length go straight to the stream.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  // Anything still buffered reaches the stream when the writer goes out of scope, even if the
  // caller never flushed.
  ~JsonWriter() { Flush(); }

  void BeginObject() { Open('{', true); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('[', false); }
  void EndArray() { Close(']'); }

  // The flag set here makes the next value's Separate skip the comma and line break, so a key and
  // its value share one line as "key": value.
  void Key(std::string_view key) {
    Separate();
    AppendJsonString(buf_, key);
    buf_ += ": ";
    afterKey_ = true;
  }

  void Null() { Scalar("null"); }
  void Boolean(bool v) { Scalar(v ? "true" : "false"); }
  void Integer(long long v) { Shortest(v); }
  // The shortest text that reads back to the same double.
  void Number(double v) {
    // JSON has no form for NaN or infinity, so such values are written as null; Single follows the
    // same rule.
    if (!std::isfinite(v)) return Null();
    Shortest(v);
  }
  // The shortest text that reads back to the same 32-bit float.
  void Single(float v) {
    if (!std::isfinite(v)) return Null();
    Shortest(v);
  }
  void Text(std::string_view v) {
    Separate();
    AppendJsonString(buf_, v);
    Spill();
  }

  // A key and its value.
  void Int(std::string_view key, long long v) {
    Key(key);
    Integer(v);
  }
  void Num(std::string_view key, double v) {
    Key(key);
    Number(v);
  }
  void Flt(std::string_view key, float v) {
    Key(key);
    Single(v);
  }
  void Bool(std::string_view key, bool v) {
    Key(key);
    Boolean(v);
  }
  void Str(std::string_view key, std::string_view v) {
    Key(key);
    Text(v);
  }

  void Flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }

 private:
  // One entry per open object or array. empty stays true until the first member, and it decides
  // whether a comma goes before the next member.
  struct Level {
    bool isObject;
    bool empty;
  };

  void Open(char bracket, bool isObject) {
    Separate();
    buf_ += bracket;
    levels_.push_back({isObject, true});
  }

  void Close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    // After the pop, NewLine indents by the parent's depth, so the closing brace lines up with the
    // line that opened the object. An empty object stays as {}, and arrays never break lines.
    if (level.isObject && !level.empty) NewLine();
    buf_ += bracket;
    Spill();
  }

  // Comma and line layout before a key or an array element.
  void Separate() {
    // The value right after a key already has its place on the key's line.
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    // At the top level nothing precedes the first value, so no comma or line break is written.
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) buf_ += ',';
    if (level.isObject) NewLine();
    level.empty = false;
  }

  void NewLine() {
    buf_ += '\n';
    // Two spaces per open level: a key inside a series object sits three levels deep (root, series
    // array, series object), so it gets six spaces.
    buf_.append(2 * levels_.size(), ' ');
  }

  void Scalar(std::string_view text) {
    Separate();
    buf_ += text;
    Spill();
  }

  // std::to_chars straight into a stack buffer: point lists write a number
  // per point, and no text of it needs the heap.
  template <typename T>
  void Shortest(T v) {
    char text[32];
    // The pointer returned by to_chars marks the end of the written digits, so its distance from
    // text is the length of the number.
    Scalar(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)));
  }

  void Spill() {
    if (buf_.size() >= kSpillSize) Flush();
  }

  // The buffer goes to the stream once it holds 65536 bytes or more; the check runs after each
  // scalar, string and closing bracket.
  static constexpr std::size_t kSpillSize = 1 << 16;
  std::ostream& out_;
  std::string buf_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// Clamp(25, 0, 20) gives 20, and Clamp(-3, 0, 20) gives 0.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Points 1..n of one list; entries the list does not hold are written as
// null, so the length always matches NumData.
template <typename T, typename WriteOne>
void PointList(JsonWriter& w, std::string_view key, const OneBased<T>& list, int n, WriteOne writeOne) {
  w.Key(key);
  w.BeginArray();
  // held is the smaller of the list's size and n. A list of 3 entries with n = 5 writes three
  // values, then two nulls; with n = 0 the array is [].
  const int held = list.size() < n ? list.size() : n;
  for (int j = 1; j <= held; ++j) writeOne(list[j]);
  for (int j = held + 1; j <= n; ++j) w.Null();
  w.EndArray();
}

void Numbers(JsonWriter& w, std::string_view key, const OneBased<double>& list, int n) {
  PointList(w, key, list, n, [&](double v) { w.Number(v); });
}

void WriteSeries(JsonWriter& w, const FigureModel& m, int i) {
  w.BeginObject();
  w.Str("DataSeries", m.DataSeries[i]);
  // A negative NumData is still written as it stands under its key, but it yields no point
  // entries.
  const int n = m.NumData[i] > 0 ? m.NumData[i] : 0;
  w.Int("NumData", m.NumData[i]);
  w.Int("Xb", m.Xb[i]);
  w.Int("Xt", m.Xt[i]);
  w.Int("Yl", m.Yl[i]);
  w.Int("Yr", m.Yr[i]);
  w.Int("Z", m.Z[i]);
  w.Int("ReadStart", m.ReadStart[i]);
  w.Int("ReadEnd", m.ReadEnd[i]);
  w.Int("Skip", m.Skip[i]);
  w.Int("LineStyle", m.LineStyle[i]);
  w.Num("Line_Width", m.Line_Width[i]);
  w.Int("LineColor", m.LineColor[i]);
  w.Int("MarkStyle", m.MarkStyle[i]);
  w.Num("MarkSize", m.MarkSize[i]);
  w.Int("MarkColor", m.MarkColor[i]);
  w.Bool("Spline", m.Spline[i]);
  w.Bool("PaintBelow", m.PaintBelow[i]);
  w.Int("XConvert", m.XConvert[i]);
  w.Str("XConverter", m.XConverter[i]);
  w.Int("YConvert", m.YConvert[i]);
  w.Str("YConverter", m.YConverter[i]);
  w.Int("ZConvert", m.ZConvert[i]);
  w.Str("ZConverter", m.ZConverter[i]);
  w.Int("DLcol", m.DLcol[i]);
  w.Int("DLsize", m.DLsize[i]);
  w.Int("Xerlow", m.Xerlow[i]);
  w.Int("Yerlow", m.Yerlow[i]);
  w.Int("Xerhigh", m.Xerhigh[i]);
  w.Int("Yerhigh", m.Yerhigh[i]);
  w.Int("CurveMode", m.CurveMode[i]);
  w.Int("ObjDataSeries", m.ObjDataSeries[i]);
  w.Num("Precision", m.Precision[i]);
  w.Str("CXmin", m.CXmin[i]);
  w.Str("CXmax", m.CXmax[i]);
  w.Key("p");
  w.BeginArray();
  // p and Pfix are read from index 1 to 8, so index 0 of each inner array is never written.
  for (int k = 1; k <= 8; ++k) w.Number(m.p[i][k]);
  w.EndArray();
  w.Key("Pfix");
  w.BeginArray();
  for (int k = 1; k <= 8; ++k) w.Boolean(m.Pfix[i][k]);
  w.EndArray();
  w.Num("Zmax", m.Zmax[i]);
  w.Num("Zmin", m.Zmin[i]);
  w.Int("Zdivision", m.Zdivision[i]);
  Numbers(w, "GX", m.GX[i], n);
  Numbers(w, "GY", m.GY[i], n);
  // GZ is written only in contour mode. Labels and error arrays are written only when their column
  // is set, which matches when ResizePoints creates them.
  if (!m.Scatter) Numbers(w, "GZ", m.GZ[i], n);
  if (m.DLcol[i] > 0) PointList(w, "DataLabels", m.DataLabels[i], n, [&](const std::string& v) { w.Text(v); });
  if (m.Xerlow[i] > 0) Numbers(w, "Erxlow", m.Erxlow[i], n);
  if (m.Xerhigh[i] > 0) Numbers(w, "Erxhigh", m.Erxhigh[i], n);
  if (m.Yerlow[i] > 0) Numbers(w, "Erylow", m.Erylow[i], n);
  if (m.Yerhigh[i] > 0) Numbers(w, "Eryhigh", m.Eryhigh[i], n);
  w.EndObject();
}

void WriteFrame(JsonWriter& w, const FigureModel& m) {
  w.BeginObject();
  w.Int("Gheight", m.Gheight);
  w.Int("Gwidth", m.Gwidth);
  w.Int("Glmargin", m.Glmargin);
  w.Int("Gtmargin", m.Gtmargin);
  w.Num("FLine_Width", m.FLine_Width);
  w.Str("FontName", m.FontName);
  w.Int("FontSize", m.FontSize);
  w.Int("StripeColor", m.StripeColor);
  w.Bool("For_Math", m.For_Math);
  w.Bool("AutoOxy", m.AutoOxy);
  w.EndObject();
}

void WriteAxis(JsonWriter& w, const FigureModel& m, int a) {
  w.BeginObject();
  w.Num("Gmax", m.Gmax[a]);
  w.Num("Gmin", m.Gmin[a]);
  w.Int("Gdivision", m.Gdivision[a]);
  w.Int("Gminordivision", m.Gminordivision[a]);
  w.Int("logarithm", m.logarithm[a]);
  w.Int("GridLine", m.GridLine[a]);
  w.Int("Exponential", m.Exponential[a]);
  w.Bool("NumVisible", m.NumVisible[a]);
  w.Num("GnumeralsXshift", m.GnumeralsXshift[a]);
  w.Num("GnumeralsYshift", m.GnumeralsYshift[a]);
  // OriginDay has entries only for 1..2, the two x axes, so the y axes carry no such key.
  if (a == AxisXb || a == AxisXt) {
    w.Int("OriginDay", m.OriginDay[a]);
  }
  w.EndObject();
}

void WriteLegend(JsonWriter& w, const FigureModel& m, int k) {
  w.BeginObject();
  w.Str("Legend", m.Legend[k]);
  w.Flt("LegendLspacing", m.LegendLspacing[k]);
  w.Flt("LegendXshift", m.LegendXshift[k]);
  w.Flt("LegendYshift", m.LegendYshift[k]);
  w.Int("lblBorderType", m.lblBorderType[k]);
  w.Flt("lblMargin", m.lblMargin[k]);
  w.EndObject();
}

void WriteArrow(JsonWriter& w, const FigureModel& m, int a) {
  w.BeginObject();
  w.Key("ArrowStart");
  w.BeginArray();
  // Only elements 1 and 2 of each point are written; element 0 is skipped.
  w.Single(m.ArrowStart[a][1]);
  w.Single(m.ArrowStart[a][2]);
  w.EndArray();
  w.Key("ArrowDestination");
  w.BeginArray();
  w.Single(m.ArrowDestination[a][1]);
  w.Single(m.ArrowDestination[a][2]);
  w.EndArray();
  w.Int("AHpaint", m.AHpaint[a]);
  w.Int("ALstyle", m.ALstyle[a]);
  w.Int("AHangle", m.AHangle[a]);
  w.Flt("AHlength", m.AHlength[a]);
  w.Flt("ALwidth", m.ALwidth[a]);
  w.Bool("DrawBothHead", m.DrawBothHead[a]);
  w.EndObject();
}

}  // namespace

// Counts such as NumDataSeries, NumLegend and NumArrow are written raw. The number of series,
// legends and arrows actually listed comes from those counts clamped to the array bounds, so a
// list's length can differ from its count.
void WriteFigureJson(const FigureModel& m, std::ostream& out) {
  JsonWriter w(out);
  w.BeginObject();
  w.Num("version", m.FileVersion);
  w.Bool("scatter", m.Scatter);
  w.Int("NumDataSeries", m.NumDataSeries);
  w.Int("NumSplineCurve", m.NumSplineCurve);

  // The counts come from a file; the arrays stay the bounds whatever they say.
  w.Key("series");
  w.BeginArray();
  // Only series stored in the file are listed. With NumDataSeries 5 and NumSplineCurve 2, series
  // 1..3 are written; a negative difference writes none, and anything above NDS stops at 20.
  const int stored = Clamp(m.StoredSeriesCount(), 0, NDS);
  for (int i = 1; i <= stored; ++i) WriteSeries(w, m, i);
  w.EndArray();

  w.Key("frame");
  WriteFrame(w, m);

  w.Key("axes");
  w.BeginArray();
  for (int a = AxisXb; a <= AxisYr; ++a) WriteAxis(w, m, a);
  w.EndArray();

  w.Int("NumLegend", m.NumLegend);
  w.Key("legends");
  w.BeginArray();
  for (int k = 1, n = Clamp(m.NumLegend, 0, NL); k <= n; ++k) WriteLegend(w, m, k);
  w.EndArray();

  w.Int("NumArrow", m.NumArrow);
  w.Key("arrows");
  w.BeginArray();
  // Arrow slots run 1..MaxNA + 2, so at most 22 arrows are listed whatever NumArrow says.
  for (int a = 1, n = Clamp(m.NumArrow, 0, MaxNA + 2); a <= n; ++a) WriteArrow(w, m, a);
  w.EndArray();

  w.Int("Target_of_integral", m.Target_of_integral);
  w.Num("Int_ax", m.Int_ax);
  w.Num("Int_bx", m.Int_bx);
  w.Num("Int_ay", m.Int_ay);
  w.Num("Int_by", m.Int_by);
  w.Key("gvName");
  w.BeginArray();
  for (int g = 1; g <= 6; ++g) w.Text(m.gvName[g]);
  w.EndArray();
  w.Key("gvValue");
  w.BeginArray();
  for (int g = 1; g <= 6; ++g) w.Number(m.gvValue[g]);
  w.EndArray();
  w.Str("BackgroundImage", m.BackgroundImage);
  w.Int("BIxshift", m.BIxshift);
  w.Int("BIyshift", m.BIyshift);
  w.EndObject();
  // The explicit Flush pushes the text to the stream before the function returns, so the
  // destructor then finds an empty buffer.
  w.Flush();
}
