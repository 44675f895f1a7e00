#pragma once
// Patterned lines drawn dash by dash, so that a dashed polyline looks the
// same on screen and paper and keeps its rhythm across its vertices instead
// of restarting the pen pattern of the canvas at every segment.
#include <array>
#include <cstdint>
#include <vector>

#include "canvas/Canvas.h"

struct FigureModel;

enum TLStyle { lsCustom = 0, lsSolid = 1, lsDot = 2, lsDash = 3, lsDashDot = 4, lsDashDotDot = 5 };

class TStyleLine {
 public:
  static constexpr int MaxPattern = 100;

  // Element lengths in device pixels, 1-based: odd elements are dashes,
  // even elements gaps.
  std::array<std::int32_t, MaxPattern + 1> Pattern{};
  std::int32_t NoOfPattern = 2;
  std::int32_t UnitLength = 40;
  // Where the walk stands: element and position inside it (1 = its start).
  std::int32_t PPattern = 1;
  std::int32_t PPoint = 1;
  TLStyle Style = lsCustom;
  std::int32_t Width = 1;
  // Target canvas, not owned; nothing is drawn while it is unset.
  ::Canvas* Canvas = nullptr;
  // Horizontal resolution of the canvas: patterns are given in points.
  int PixelsPerInch = 96;

  TStyleLine();

  // Draws on `target` from now on, with patterns sized for its resolution:
  // a PDF page or the printer has several times the pixels per inch of the
  // screen, and a pattern sized for the screen would look almost solid there.
  void SetCanvas(::Canvas& target);

  // The named styles set their own pattern; lsSolid and lsCustom keep it.
  void SetStyle(TLStyle style);
  void SetWidth(int w);
  // Lengths in points; a 0 entry ends the list, and an odd element count
  // drops the last one (every dash needs its gap).
  void SetPattern(const std::vector<int>& list);
  // Starts a new polyline: its pattern starts afresh.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);

 private:
  double PixelsPerPoint() const { return PixelsPerInch / 72.0; }
  void SetPixels(const std::vector<int>& pixels);
  // Ends element k at (x, y): a dash draws, a gap moves.
  void Draw(int k, double x, double y);
  void Move(double x, double y);

  PixelPoint pen_;
};

// Prepares the style line and the pen and brush of `target` for series i
// at `a` pixels per mm. `onScreen` tells the screen image's canvas apart
// (patterns there are scaled by the zoom, elsewhere by a0 / a).
void SetLineProperty(::Canvas& target, TStyleLine& ObjectStyleLine, double a, int i,
                     const FigureModel& m, bool onScreen, bool grayScale);
