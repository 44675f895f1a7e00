#pragma once
// The redraw cycle (Timer1Timer) without the window: status texts, clearing,
// storing and reading back the texts of several open figures, one drawing
// pass per figure, the flag file of auto refresh and the green outline of
// the current figure. The window stops its redraw timer, calls
// RunRedrawCycle with the canvas of its screen image, then shows what the
// result says.
#include <array>
#include <string>

#include "canvas/Canvas.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"

struct FigureModel;
class MessageTable;
class UserQuestions;

// Colour of the outline around the current figure when several are open.
inline constexpr std::int32_t CurrentFigureOutline = 0x00FF00;

struct RedrawOptions {
  bool autoRefresh = false;   // "&Auto Refresh" is on: the flag file is made after the passes
  bool slideShow = false;     // the pop-up "SlideShow" is checked
  // The screen image's size now: what is cleared in a slide show and when
  // there is no paper (Pwidth 0); also the window size a slide show fills.
  int imageWidth = 0, imageHeight = 0;
};

struct RedrawResult {
  // Status panels 0 and 1: "Magnification of Display = 100%", "... of Print = 100%".
  std::array<std::string, 2> status;
  // What the last pass (the current figure's) left: read-outs of panels
  // 2..4, the mesh check, whether to size the window to the figure.
  PassSummary lastPass;
  // The screen image size the current figure wants (ChangePanel); the
  // window resizes its image when it differs and requests another redraw.
  ScreenImageSize imageSize;
  // DroppedDataFile is set: the window adds it as a data series ("Open &Data").
  bool addDroppedDataFile = false;
  // The show-slide tool button is visible exactly when SlideEditing is true.
  bool showSlideButton = false;
  int figuresDrawn = 0;
};

// One redraw of every open figure on `screen` at the screen scale asc, all
// that follows the stopping of the timer. Questions raised while figures
// are read back from their texts go to context.ui.
RedrawResult RunRedrawCycle(FigureModel& m, Canvas& screen, DrawContext& context, const RedrawOptions& options);

// The rectangle wiped before the passes when the figure changed, and
// outlined in green after them when several figures are open: figure f's
// bounding box, or, before its first pass (width 0), the frame enlarged
// by a quarter of its width left and right, a quarter of its height above
// and a third below.
PixelRect FigureOutline(const FigureModel& m, int f);
// The extent of all open figures for the image output is FigureExtent
// (render/FigureExport.h).
