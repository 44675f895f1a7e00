// Drawing the numerals of the four axes and the O, x, y labels of the
// mathematics style.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/Axes.h"

namespace {


// A double-byte font name is recognised by a wide character at any of a few
// sample positions (1-based character positions len/4, len/3, len/2, len).
bool IsDoubleByteName(const std::string& name) {
  // Characters of three or more UTF-8 bytes are the ones a double-byte code
  // page would have held (CJK and the like).
  std::vector<bool> wide;
  for (std::size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    wide.push_back(length >= 3);
    at += length;
  }
  const std::size_t len = wide.size();
  for (std::size_t pos : {len / 4, len / 3, len / 2, len})
    if (pos >= 1 && wide[pos - 1]) return true;
  return false;
}

int CeilF(float v) { return static_cast<int>(std::ceil(v)); }

void DrawXNumerals(FigureModel& m, const AxisSurface& s, int k, const MarkupWriter& write) {
  Canvas& c = s.canvas;
  const int n = AxisDivisions(m, k);
  const bool logarithmic = m.logarithm[k] == 1;
  const bool date = m.OriginDay[k] > 0;
  const float a = static_cast<float>(s.a);
  int y = 0;
  if (k == AxisXb)
    y = CeilF(static_cast<float>(s.a * m.GnumeralsYshift[k] + s.a * m.LegendLspacing[1] * 0.3) +
              static_cast<float>(m.GStmargin + m.GSheight));
  else
    y = CeilF(static_cast<float>(s.a * (m.GnumeralsYshift[k] - m.LegendLspacing[1] * 1.2)) +
              static_cast<float>(m.GStmargin));
  for (int i = 0; i <= n; ++i) {
    SetDefaultFont(m, s);
    const std::string text = NumeralText(m, k, i);
    std::string centering = text;
    if (!date && logarithmic) centering = "1011";
    else if (!date && m.Exponential[k] != 0) centering = " d.dx100 ";
    const float w = static_cast<float>(c.TextWidth(centering)) / 2.0f;
    const float line = static_cast<float>(std::ceil(static_cast<double>(i) * m.GSwidth / n)) +
                       static_cast<float>(m.GSlmargin) - w;
    const int x = CeilF(a * static_cast<float>(m.GnumeralsXshift[k]) + line);
    SetDefaultFont(m, s);
    write(text, x, y);
  }
}

void DrawYNumerals(FigureModel& m, const AxisSurface& s, int k, const MarkupWriter& write) {
  Canvas& c = s.canvas;
  const int n = AxisDivisions(m, k);
  const bool logarithmic = m.logarithm[k] == 1;
  if (!logarithmic) DecideExponential(m, k);
  const bool exponential = !logarithmic && m.Exponential[k] != 0;
  // The widest numeral sets the column: fixed-point numerals are aligned on
  // their right ends.
  SetDefaultFont(m, s);
  int widest = 0;
  for (int i = 0; i <= n; ++i) {
    const std::string probe = logarithmic ? "100" : exponential ? " d.dx10 " : NumeralText(m, k, i);
    widest = std::max(widest, c.TextWidth(probe));
  }
  const float W = static_cast<float>(widest);
  for (int i = 0; i <= n; ++i) {
    SetDefaultFont(m, s);
    const std::string text = NumeralText(m, k, i);
    const float r = logarithmic || exponential ? 0.0f : W - static_cast<float>(c.TextWidth(text));
    const float line = static_cast<float>(std::ceil(static_cast<double>(i) * m.GSheight / n)) +
                       static_cast<float>(m.GStmargin) - static_cast<float>(c.TextHeight(text)) / 2.0f;
    const int y = CeilF(static_cast<float>(s.a * m.GnumeralsYshift[k]) + line);
    int x = 0;
    if (k == AxisYl)
      x = CeilF(static_cast<float>(s.a * (m.GnumeralsXshift[k] - 1.0)) +
                (r + static_cast<float>(m.GSlmargin) - W * 1.25f));
    else
      x = CeilF(static_cast<float>(s.a * (m.GnumeralsXshift[k] + 0.5)) + r + W * 0.1f +
                static_cast<float>(m.GSlmargin + m.GSwidth));
    write(text, x, y);
  }
}

// Logarithmic numerals of a range that reaches zero or below have no
// exponent to print.
bool CanNumber(const FigureModel& m, int k) {
  if (m.logarithm[k] != 1 || (IsXAxis(k) && m.OriginDay[k] > 0)) return true;
  return m.Gmin[k] > 0 && m.Gmax[k] > 0;
}

}  // namespace

void SetDefaultFont(const FigureModel& m, const AxisSurface& s) {
  CanvasFont font;
  if (!m.FontName.empty()) font.name = m.FontName;
  const double zoom = s.screen ? s.zoom : static_cast<double>(static_cast<float>(s.zoom));
  font.size = std::trunc(m.FontSize * zoom + 0.01);
  font.charset = IsDoubleByteName(font.name) ? s.lang : 1;
  font.color = m.BGcolor == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
  s.canvas.SetFont(font);
  if (s.hyperText) s.hyperText->Shadow = false;
}

MarkupWriter HyperTextWriter(THyperText& hyperText, FigureModel& m, const HyperTextContext& context, double a) {
  return [&hyperText, &m, &context, a](const std::string& text, int x, int y) {
    WriteHyperText(hyperText, m, context, text, x, y, 0, a);
  };
}

void DrawMathLabels(const FigureModel& m, const AxisSurface& s, const MarkupWriter& write) {
  const double xRange = m.Gmax[AxisXb] - m.Gmin[AxisXb];
  const double yRange = m.Gmax[AxisYl] - m.Gmin[AxisYl];
  if (xRange == 0 || yRange == 0) return;  // no origin to place them by
  SetDefaultFont(m, s);
  // Font size in pixels of this pass: a / a0 is the pass's zoom.
  const double q = m.a0 > 0 ? s.a * m.FontSize / m.a0 : s.zoom * m.FontSize;
  const int ox = static_cast<int>(std::ceil(m.GSwidth * (-m.Gmin[AxisXb] / xRange) - q * 1.2)) + m.GSlmargin;
  const int oy = m.GStmargin + m.GSheight -
                 static_cast<int>(std::ceil(m.GSheight * (-m.Gmin[AxisYl] / yRange) - q * 0.3));
  write("[r]O", ox, oy);
  write("[i]x", static_cast<int>(std::ceil(m.GSwidth - q * 1.2)) + m.GSlmargin, oy);
  write("y", ox, static_cast<int>(std::ceil(q * 0.3)) + m.GStmargin);
}

void DrawNumerals(FigureModel& m, const AxisSurface& s, const AxisActivity& active, const MarkupWriter& write) {
  if (m.For_Math) {
    if (m.AutoOxy) DrawMathLabels(m, s, write);
    return;
  }
  for (int k = AxisXb; k <= AxisYr; ++k) {
    if (!active[k] || !m.NumVisible[k] || !CanNumber(m, k)) continue;
    if (IsXAxis(k)) DrawXNumerals(m, s, k, write);
    else DrawYNumerals(m, s, k, write);
  }
}
