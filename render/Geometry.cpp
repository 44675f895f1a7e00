#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

#include "model/NumberFormat.h"

namespace {

bool Usable(double v) { return std::isfinite(v) && v > 0; }

// A product formed and rounded in single precision, as the frame size is.
double SingleProduct(std::int32_t mm, double a) {
  return static_cast<float>(static_cast<float>(mm) * static_cast<float>(a));
}

std::int32_t Div(std::int32_t v, std::int32_t d) { return v / d; }

// The share of the frame's width left to the plot while the right axis shows numerals.
constexpr double RightNumeralsWidthShare = 0.98;

// The largest millimetre count whose drawn length is within `pixels`, from
// the estimate pixels / pixelsPerMm checked against the drawing rule itself
// (its single-precision product can fall either side of the estimate).
template <class Drawn>
std::int32_t LargestMmWithin(std::int32_t pixels, double pixelsPerMm, Drawn drawn) {
  if (!Usable(pixelsPerMm)) return 0;
  std::int32_t mm = std::max<std::int32_t>(TruncPixels(pixels / pixelsPerMm), 0);
  // A step or two at most: the rule and the estimate differ by rounding only.
  for (int step = 0; step < 4 && mm > 0 && drawn(mm) > pixels; ++step) --mm;
  for (int step = 0; step < 4 && mm < INT32_MAX && drawn(mm + 1) <= pixels; ++step) ++mm;
  return mm;
}

}  // namespace

void UpdateScreenScale(FigureModel& m) { m.asc = m.mags * m.a0; }

void InitScaleFactors(FigureModel& m, int screenHeightPixels) {
  if (!Usable(m.ScreenHeight)) m.ScreenHeight = DefaultScreenHeight;
  if (!Usable(m.mags)) m.mags = 1.0;
  if (screenHeightPixels > 0) m.a0 = screenHeightPixels / m.ScreenHeight;
  m.magp = 1.0;
  UpdateScreenScale(m);
}

double UpdatePrinterScale(FigureModel& m) {
  m.ap = m.magp * PrinterPixelsPerMm;
  return m.ap;
}

double ZoomRelative(const FigureModel& m, double a, bool onScreenImage) {
  if (!onScreenImage) return m.magp;
  return Usable(m.a0) ? a / m.a0 : 1.0;
}

std::int32_t DrawnFrameWidth(const FigureModel& m, std::int32_t widthMm, double a) {
  const double width = SingleProduct(widthMm, a);
  return TruncPixels(m.NumVisible[AxisYr] ? width * RightNumeralsWidthShare : width);
}

std::int32_t DrawnFrameHeight(std::int32_t heightMm, double a) { return TruncPixels(SingleProduct(heightMm, a)); }

void SetPassGeometry(FigureModel& m, double a) {
  m.GSheight = DrawnFrameHeight(m.Gheight, a);
  m.GSwidth = DrawnFrameWidth(m, m.Gwidth, a);
}

std::int32_t FrameWidthMm(const FigureModel& m, std::int32_t pixels, double a) {
  const double share = m.NumVisible[AxisYr] ? RightNumeralsWidthShare : 1.0;
  return LargestMmWithin(pixels, a * share, [&](std::int32_t mm) { return DrawnFrameWidth(m, mm, a); });
}

std::int32_t FrameHeightMm(std::int32_t pixels, double a) {
  return LargestMmWithin(pixels, a, [&](std::int32_t mm) { return DrawnFrameHeight(mm, a); });
}

void SetPrinterMargins(FigureModel& m) {
  m.GSlmargin = TruncPixels((m.Glmargin - 2.0) * m.ap);
  m.GStmargin = TruncPixels((m.Gtmargin - 3.0) * m.ap);
}

void ResetScreenGeometry(FigureModel& m) {
  // The size comes from the same rule as in a screen pass (single-precision
  // product, 2 % off the width for right-axis numerals): a frame of other
  // pixels than those drawn would put every hit, read-out and placement of
  // the pointer off the lines the user sees.
  SetPassGeometry(m, m.asc);
  m.GSlmargin = TruncPixels(m.Glmargin * m.asc);
  m.GStmargin = TruncPixels(m.Gtmargin * m.asc);
}

ScreenImageSize ChangePanelSize(FigureModel& m, bool slideShow, int windowWidth,
                                int windowHeight) {
  ResetScreenGeometry(m);
  ScreenImageSize size;
  if (m.Pwidth == 0) {
    // The room is measured on the frame's full millimetres, not on the
    // narrower frame drawn beside right-axis numerals: those need it too.
    const std::int32_t width = TruncPixels(m.Gwidth * m.asc);
    const std::int32_t height = TruncPixels(m.Gheight * m.asc);
    // Summed in 64 bits: each part may already sit at the 32-bit limit.
    size.width = SaturatePixels(static_cast<double>(width) + Div(width, 3) + m.GSlmargin);
    size.height = SaturatePixels(static_cast<double>(height) + Div(height, 2) + m.GStmargin + 100);
    size.centreWindow = true;
  } else if (slideShow) {
    size.width = windowWidth;
    size.height = windowHeight;
  } else {
    size.width = CeilPixels(m.Pwidth * m.asc);
    size.height = CeilPixels(m.Pheight * m.asc);
  }
  return size;
}

double ZoomInStep(double mags) {
  if (mags < 1.5) return mags + 0.25;
  if (mags <= 2.5) return mags + 0.5;
  return mags + 1.0;
}

double ZoomOutStep(double mags) {
  if (mags <= 1.5) mags -= 0.25;
  else if (mags <= 2.5) mags -= 0.5;
  else mags -= 1.0;
  return mags <= MinimumDisplayZoom ? MinimumDisplayZoom : mags;
}

bool SetDisplayZoom(FigureModel& m, double percent) {
  const double mags = percent / 100;
  if (!Usable(mags)) return false;
  m.mags = mags;
  UpdateScreenScale(m);
  return true;
}

bool SetPrintZoom(FigureModel& m, double percent, int pageWidthPixels, int pageHeightPixels) {
  const double magp = percent / 100;
  if (!Usable(magp)) return false;
  m.magp = magp;
  m.Pwidth = pageWidthPixels * (1 / magp) / PaperPixelsPerMm;
  m.Pheight = pageHeightPixels * (1 / magp) / PaperPixelsPerMm;
  return true;
}

double DisplaySizeDefault(const FigureModel& m) {
  if (m.ScreenHeight <= 0) return 14.0;
  return std::trunc(m.ScreenHeight * 10 / 0.6 / 25.4) * 0.1;
}

bool SetDisplaySize(FigureModel& m, double inches, int screenHeightPixels) {
  const double height = inches * 15.24;
  if (!Usable(height)) return false;
  m.ScreenHeight = height;
  if (screenHeightPixels > 0) m.a0 = screenHeightPixels / m.ScreenHeight;
  UpdateScreenScale(m);
  return true;
}

PixelRect DisplayZoomWipeRect(const FigureModel& m) {
  const double left = m.GSlmargin, top = m.GStmargin;
  return {SaturatePixels(left - Div(m.GSwidth, 3)), SaturatePixels(top - Div(m.GSheight, 3)),
          SaturatePixels(left + m.GSwidth + Div(m.GSwidth, 3)),
          SaturatePixels(top + m.GSheight + Div(m.GSheight, 2))};
}

PixelRect ClearRect(const FigureModel& m, bool slideShow, int slideWidth) {
  const std::int32_t w = slideShow ? slideWidth : CeilPixels(m.Pwidth * m.asc);
  const std::int32_t h = CeilPixels(m.Pheight * m.asc);
  return {-1, -1, SaturatePixels(w + 1.0), SaturatePixels(h + 1.0)};
}

std::int32_t BackgroundColor(const FigureModel& m) {
  return m.BGcolor == 0xFFFFFF ? 0xFFFFFF : NavyBackground;
}

std::int32_t ToggleBackground(FigureModel& m) {
  m.BGcolor = m.BGcolor == 0xFFFFFF ? NavyBackground : 0xFFFFFF;
  return m.BGcolor;
}

void PaintBackground(Canvas& canvas, const FigureModel& m, const PixelRect& r) {
  const std::int32_t color = BackgroundColor(m);
  canvas.SetPen(color, canvas.PenWidth(), canvas.GetPenStyle());
  canvas.SetBrush(color, BrushStyle::Solid);
  canvas.Rectangle(r.x1, r.y1, r.x2, r.y2);
}

void ClearCanvas(Canvas& canvas, const FigureModel& m, const PixelRect& r) {
  canvas.SetPen(m.BGcolor, canvas.PenWidth(), canvas.GetPenStyle());
  canvas.SetBrush(m.BGcolor, BrushStyle::Solid);
  canvas.FillRect(r.x1, r.y1, r.x2, r.y2);
}

void Frame_Rect(Canvas& canvas, const PixelRect& r) { canvas.FrameRect(r.x1, r.y1, r.x2, r.y2); }

std::string ZoomStatusText(const std::string& label, double zoom) {
  return label + " = " + FormatGeneral(zoom * 100) + "%";
}
