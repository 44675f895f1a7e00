/*
 * Lays out and draws the text slots of a figure. DrawLegends runs WriteLegend over the slots
 * several times. Each run lays a slot out line by line through the mark-up writer and draws a
 * series sample for lines starting with "%". The lbl* boxes left by one run are read by the
 * anchors of the next, by the borders and by UpdateFigureExtent. ExtractText and LegendMenuItems
 * turn slots 6..10 into menu captions.
 */
#include "render/Legends.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Components/Marks.h"
#include "model/FigureFile.h"
#include "render/Geometry.h"

namespace {

// Only slots from here on are legends, and only they get the "?n" common values substituted.
constexpr int FirstLegendSlot = 6;
// After each line break, the text still to be laid out is cut to this many bytes.
constexpr std::size_t MaxRemainingText = 500;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The axis whose menu item decides whether title slot k (2..5) is written.
int AxisOfTitleSlot(int k) { return k - 1; }
bool IsAxisTitleSlot(int k) { return k >= 2 && k <= 5; }

// Slots 2..5 are not laid out in the mathematics style nor while their
// axis is unused.
bool SlotShown(const FigureModel& m, const HyperTextContext& context, int k) {
  if (!IsAxisTitleSlot(k)) return true;
  return !m.For_Math && context.AxisMenuEnabled[AxisOfTitleSlot(k)];
}

// The anchor reads lblWidth and lblHeight from the previous layout, because LayOutSlot zeroes them
// only after calling this. A title therefore centres on the width it had last time.
PixelPoint DefaultAnchor(const FigureModel& m, int k, double a) {
  const double s = m.LegendLspacing[1] * a;
  const double centreX = m.GSwidth * 0.5 + m.GSlmargin;
  const double centreY = m.GSheight * 0.5 + m.GStmargin;
  double x = centreX, y = centreY;
  // Slot 1 sits 4 spacings below the frame, slot 2 1.8 below it, and slot 3 2.2 above it. Slot 4
  // sits left and slot 5 right of the frame, centred on its height. Legends start at the frame's
  // centre and move only by their shifts.
  switch (k) {
    case 1:
      x = centreX - m.lblWidth[1] * 0.5;
      y = m.GStmargin + m.GSheight + 4.0 * s;
      break;
    case 2:
      x = centreX - m.lblWidth[2] * 0.5;
      y = m.GSheight + m.GStmargin + 1.8 * s;
      break;
    case 3:
      x = centreX - m.lblWidth[3] * 0.5;
      y = m.GStmargin - 2.2 * s;
      break;
    case 4:
      x = m.GSlmargin - 3.8 * s;
      y = m.lblHeight[4] * 0.5 + centreY;
      break;
    case 5:
      x = m.GSlmargin + m.GSwidth + 2.5 * s;
      y = m.lblHeight[5] * 0.5 + centreY;
      break;
    default: break;
  }
  return {CeilPixels(x), CeilPixels(y)};
}

void LayOutSlot(FigureModel& m, const LegendSurface& s, int k) {
  const double a = s.surface.a;
  HyperTextContext context = s.context;
  context.LegendIndex = k;
  s.surface.hyperText->TargetCanvas = &s.surface.canvas;

  const int direction = (k == 4 || k == 5) ? 90 : 0;
  const PixelPoint anchor = DefaultAnchor(m, k, a);
  // LegendWithIndicator is read from the previous layout before the reset below, so an indicator
  // line moves the text right by a tenth of the frame width. With GSwidth 600 that is 60 pixels.
  const int w = m.LegendWithIndicator[k] ? m.GSwidth / 10 : 0;
  const int margin = CeilPixels(m.lblMargin[k] * a);
  m.xo[k] = anchor.x + CeilPixels(w + margin + m.LegendXshift[k] * a);
  m.yo[k] = anchor.y + CeilPixels(margin + m.LegendYshift[k] * a);
  int x = m.xo[k], y = m.yo[k];
  m.lblWidth[k] = 0;
  m.lblHeight[k] = 0;

  // A copy is taken, so the slot's own text keeps its placeholders for the next layout.
  std::string text = k >= FirstLegendSlot ? SubstituteCommonValues(m.Legend[k], m.Gval) : m.Legend[k];
  m.LegendWithIndicator[k] = false;
  SetDefaultFont(m, s.surface);
  const int step = CeilPixels(m.LegendLspacing[k] * a);
  while (!text.empty()) {
    // A last line without its "\n" is still a line: nothing typed is dropped.
    const std::size_t lineBreak = text.find("\\n");
    std::string line = text.substr(0, lineBreak);
    // The two characters of the line break are skipped. With no break left, the loop ends after
    // this line.
    text = lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 2, MaxRemainingText);
    if (!line.empty() && line[0] == '%') {
      DrawLegendIndicator(m, s, line, x, y);
      m.LegendWithIndicator[k] = true;
    }
    if (!line.empty() && line.back() == ']') line += ' ';
    WriteHyperText(*s.surface.hyperText, m, context, line, x, y, direction, a);
    // Each line is placed one spacing below the last, even when it was empty.
    y += step;
  }
}

}  // namespace

std::string SubstituteCommonValues(const std::string& text, const std::array<std::string, 11>& Gval) {
  std::string result = text;
  for (int n = 1; n <= 10; ++n) {
    const std::string placeholder = "?" + std::to_string(n);
    std::string replaced;
    std::size_t from = 0;
    // Text is copied around each match into a new string. Gval[n] can itself hold "?m" with m > n,
    // and that is replaced in a later round.
    for (std::size_t at; (at = result.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
      replaced.append(result, from, at - from).append(Gval[n]);
    replaced.append(result, from, std::string::npos);
    result = std::move(replaced);
  }
  return result;
}

int TakeIndicator(std::string& line) {
  // For example, "%12abc" gives 12 and leaves "abc", "%7x" gives 7 and leaves "x", and "%x" gives
  // 0 and leaves "x".
  if (line.size() >= 3 && IsDigit(line[1]) && IsDigit(line[2])) {
    const int series = (line[1] - '0') * 10 + (line[2] - '0');
    line.erase(0, 3);
    return series;
  }
  if (line.size() >= 2 && IsDigit(line[1])) {
    const int series = line[1] - '0';
    line.erase(0, 2);
    return series;
  }
  line.erase(0, 1);
  return 0;
}

void DrawLegendIndicator(FigureModel& m, const LegendSurface& s, std::string& line, int x, int y) {
  const int i = TakeIndicator(line);
  // The prefix is already removed, so with writing off the line is still measured without it.
  if (!m.AllowWrite || i < 1 || i > NDS) return;
  Canvas& canvas = s.surface.canvas;
  const double a = s.surface.a;
  // The sample is drawn half a digit's height below y, level with the middle of the first text
  // line.
  const int y2 = y + canvas.TextHeight("1") / 2;
  if (m.LineStyle[i] != 0) {
    SetLineProperty(canvas, s.styleLine, a, i, m, s.surface.screen, s.context.GrayScale);
    s.styleLine.MoveTo(x - m.GSwidth / 10, y2);
    s.styleLine.LineTo(x, y2);
  }
  if (m.MarkStyle[i] != 0 && m.Scatter) {
    canvas.SetBrush(m.MarkColor[i], BrushStyle::Solid);
    // The outline is a twelfth and the mark half of the scaled mark size.
    canvas.SetPen(canvas.PenColor(), CeilPixels(a * m.MarkSize[i] / 12), PenStyle::Solid);
    PlotMark(canvas, x - m.GSwidth / 20, y2, CeilPixels(a * m.MarkSize[i] * 0.5), i, m, s.context.GrayScale);
    canvas.SetBrush(m.BGcolor, BrushStyle::Solid);
  }
}

void WriteLegend(FigureModel& m, const LegendSurface& s, int ist, int iend) {
  // Requested bounds are clamped to 1..NL, so a NumLegend of 0 writes nothing but still updates
  // the extent.
  for (int k = std::max(ist, 1); k <= std::min(iend, static_cast<int>(NL)); ++k) {
    if (SlotShown(m, s.context, k)) {
      LayOutSlot(m, s, k);
    } else {
      // A title that is not written keeps no box: a box left from an earlier
      // layout would still take room in the extent (and so in the cut of an
      // image) and could be grabbed by the pointer.
      m.lblLeft[k] = m.lblTop[k] = m.lblWidth[k] = m.lblHeight[k] = 0;
    }
  }
  UpdateFigureExtent(m, s.surface.a);
}

void DrawLegendBorders(FigureModel& m, const LegendSurface& s) {
  Canvas& canvas = s.surface.canvas;
  const double a = s.surface.a;
  const bool white = m.BGcolor == 0xFFFFFF;
  const std::int32_t ink = white ? 0x000000 : 0xFFFFFF;
  const int last = std::min(m.NumLegend, static_cast<std::int32_t>(NL));
  const auto framed = [&](int k) { return !m.Legend[k].empty() && SlotShown(m, s.context, k); };

  canvas.SetPen(ink, CeilPixels(a * 0.5 * m.FLine_Width), PenStyle::Solid);
  canvas.SetBrush(m.BGcolor, BrushStyle::Clear);
  // The border offset grows with the frame; a frame 600 pixels wide gives 4.
  const int d = m.GSwidth / 150;
  for (int k = 1; k <= last; ++k) {
    if (!framed(k)) continue;
    const int left = m.lblLeft[k], top = m.lblTop[k];
    const int right = left + m.lblWidth[k], bottom = top + m.lblHeight[k];
    // Shadows are drawn only on a white background; on navy a type 2 box gets the plain border of
    // the second loop.
    if (m.lblBorderType[k] == 2 && white) {
      canvas.SetPen(0x808080, canvas.PenWidth(), PenStyle::Solid);
      canvas.SetBrush(0x808080, BrushStyle::Solid);
      canvas.Rectangle(left + d, top + d, right + d, bottom + d);
      canvas.SetBrush(m.BGcolor, BrushStyle::Clear);
    } else if (m.lblBorderType[k] == 3) {
      canvas.SetPen(ink, CeilPixels(a * 0.25 * m.FLine_Width), PenStyle::Solid);
      canvas.Rectangle(left - d, top - d, right + d, bottom + d);
    }
  }

  canvas.SetPen(ink, canvas.PenWidth(), PenStyle::Solid);
  // The boxes come after all shadows and double borders, so no shadow of one box falls over
  // another box's border.
  for (int k = 1; k <= last; ++k) {
    if (!framed(k) || m.lblBorderType[k] < 1) continue;
    // The shadowed box is filled so that it covers its own shadow.
    const bool filled = m.lblBorderType[k] == 2 && white;
    canvas.SetBrush(m.BGcolor, filled ? BrushStyle::Solid : BrushStyle::Clear);
    canvas.Rectangle(m.lblLeft[k], m.lblTop[k], m.lblLeft[k] + m.lblWidth[k], m.lblTop[k] + m.lblHeight[k]);
  }
}

void DrawLegends(FigureModel& m, const LegendSurface& s) {
  const bool allowWrite = m.AllowWrite;
  // The order matters. The first run fills every box, the second re-centres the title on its new
  // width, and the borders are drawn from those boxes. The last run writes the text over them.
  m.AllowWrite = false;
  WriteLegend(m, s, 1, m.NumLegend);
  WriteLegend(m, s, 1, 1);
  DrawLegendBorders(m, s);
  m.AllowWrite = true;
  WriteLegend(m, s, 1, m.NumLegend);
  m.AllowWrite = allowWrite;
}

void UpdateFigureExtent(FigureModel& m, double a) {
  // Fig indexes the extent arrays, so a figure number out of range leaves them untouched.
  if (m.Fig < 0 || m.Fig >= MaxOpenFigures) return;
  // Starting at 5000 means any box left or above that lowers the bound. Only slots 1..5 can push
  // it further left or up, with a box's left or top of 0 taken as unset.
  std::int32_t left = 5000, width = 0, top = 5000, height = 0;
  // A slot counts with its text and its box; titles that are not written have none.
  const auto laidOut = [&m](int k) {
    return !m.Legend[k].empty() && (m.lblWidth[k] != 0 || m.lblHeight[k] != 0);
  };
  for (int k = 1; k <= 5; ++k) {
    if (!laidOut(k)) continue;
    if (m.lblLeft[k] != 0 && m.lblLeft[k] < left) left = m.lblLeft[k] - 6;
    if (m.lblTop[k] != 0 && m.lblTop[k] < top) top = m.lblTop[k] - 4;
  }
  // The extent always reaches at least 6a left of and 4a above the frame. With a = 2 and GSlmargin
  // 100 the left is 88 or less.
  left = std::min(left, m.GSlmargin - CeilPixels(6 * a));
  top = std::min(top, m.GStmargin - CeilPixels(4 * a));
  for (int k = 1; k <= 10; ++k) {
    if (!laidOut(k)) continue;
    width = std::max(width, CeilPixels(6 * a) + m.lblLeft[k] + m.lblWidth[k] - left);
    if (m.lblTop[k] + m.lblHeight[k] > top + height) height = m.lblTop[k] + m.lblHeight[k] - top + 4;
  }
  // When no slot reaches past it, the extent takes in the frame plus 5a on the right and at the
  // bottom.
  if (width + left < CeilPixels(6 * a) + m.GSlmargin + m.GSwidth)
    width = m.GSlmargin + m.GSwidth + CeilPixels(5 * a) - left;
  if (height + top < CeilPixels(4 * a) + m.GStmargin + m.GSheight)
    height = m.GStmargin + m.GSheight + CeilPixels(5 * a) - top;
  m.GTlmargin[m.Fig] = left;
  m.GTwidth[m.Fig] = width;
  m.GTtmargin[m.Fig] = top;
  m.GTheight[m.Fig] = height;
}

std::array<LegendMenuItem, 6> LegendMenuItems(const FigureModel& m) {
  std::array<LegendMenuItem, 6> items;
  for (int n = 1; n <= 5; ++n) {
    // Item n exists only when slot 5 + n does, so items[0] is never shown.
    if (m.NumLegend < 5 + n) continue;
    items[n].visible = true;
    // An ampersand of the legend is shown as it is, not taken for the item's key.
    std::string excerpt;
    // The leading "&n" makes the digit the item's key.
    for (char c : ExtractText(m.Legend[5 + n])) excerpt += c == '&' ? std::string("&&") : std::string(1, c);
    items[n].caption = "&" + std::to_string(n) + "  " + excerpt + "..";
  }
  return items;
}

std::string ExtractText(std::string S) {
  for (;;) {
    const std::size_t open = S.find('[');
    if (open == std::string::npos) break;
    const std::size_t close = S.find(']', open);
    if (close == std::string::npos) break;
    // What follows the tag is kept up to 100 bytes, as long captions need no more.
    S = S.substr(0, open) + S.substr(close + 1, 100);
  }
  const std::size_t lineBreak = S.find("\\n");
  if (lineBreak != std::string::npos) S.erase(lineBreak, 2);
  // 12 characters, never cutting a UTF-8 sequence in two.
  std::size_t end = 0;
  // Continuation bytes are skipped without counting, so the cut falls on the 13th lead byte. For
  // example, a 20-letter text keeps 12 letters, however many bytes each takes.
  for (int count = 0; end < S.size(); ++end) {
    if ((static_cast<unsigned char>(S[end]) & 0xC0) == 0x80) continue;
    if (count++ == 12) break;
  }
  return S.substr(0, end);
}
