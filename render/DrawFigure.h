#pragma once
// The drawing pass: the whole current figure of the model drawn on one
// surface at one scale, in a fixed order from the background picture up
// to the arrows. Nothing is kept between passes; what the pass leaves
// behind is in the model (point positions, spline slots, screen geometry)
// and in the returned summary.
#include <array>
#include <memory>
#include <string>

#include "Components/ContourMap.h"
#include "Components/HyperText.h"
#include "Components/StyleLine.h"
#include "model/FigureModel.h"
#include "render/Axes.h"
#include "maths/IntegralTool.h"
#include "canvas/Canvas.h"

class MessageTable;
class UserQuestions;

// What a pass needs beyond the model: the main window's renderer, its
// check marks and where questions go.
struct DrawContext {
  DrawContext(UserQuestions& questions, const MessageTable& messages, THyperText& renderer)
      : ui(questions), msg(messages), hyperText(renderer) {}

  UserQuestions& ui;
  const MessageTable& msg;
  THyperText& hyperText;
  // The target is the screen image (sizes relative to a / a0, the frame
  // cleared under auto refresh) rather than the printer or an export page.
  bool onScreenImage = true;
  bool autoRefresh = false;  // "&Auto Refresh"
  bool grayScale = false;    // "Gray Scale"
  int lang = 0;              // character set of the interface language
  // The interface font of the main window, which data labels are written in.
  std::string interfaceFontName = "Arial";
  // The style line shared by series lines, indicator samples and arrows.
  TStyleLine styleLine;
  HyperTextContext textContext;
  AxisActivity activeAxes{true, true, true, true, true};
  // The contour map of the last series the last pass drew in contour mode,
  // for "Show the mesh", the pointer read-out and the surface integral; none
  // after a pass that drew no map (every pass drops the old one first). The
  // map draws on that pass's canvas: whoever keeps this context keeps that
  // canvas alive while the map is used (the main window its screen image),
  // and a context last drawn on a page that is gone must not draw the mesh.
  std::unique_ptr<TContourMap> Map;
  // The frame Map was drawn in, which the integral maps its limits into.
  SurfaceFrame MapFrame;
};

struct PassSummary {
  // False when a series line ended the pass early (a value not positive
  // on a logarithmic axis after its first point).
  bool completed = true;
  // A series was left out for such a value at its first point: the
  // pending redraw requests are to be dropped.
  bool dropRedraws = false;
  // "Show the mesh" stays visible only after a pass that drew a contour map.
  bool showMesh = false;
  // Status panels 2, 3 and 4: empty, or the read-out of the selected point.
  std::array<std::string, 3> status;
  bool crossHairDrawn = false;
  // The first pass after start-up: the main window now sizes itself to
  // the figure extent (GTlmargin[0], GTwidth[0], ...).
  bool sizeWindowToFigure = false;
};

// One drawing pass at `a` device pixels per mm. The caller sets GSlmargin
// and GStmargin for the surface first; at the end all four frame values
// are back in screen pixels.
PassSummary DrawFigure(FigureModel& m, Canvas& TargetCanvas, double a, DrawContext& context);

// The first steps of that pass alone, which draw nothing: spline curves
// rebuilt, titles and legends measured, and so the figure extent
// (GTlmargin[Fig], ...) recorded as the whole pass records it.
void LayOutFigure(FigureModel& m, Canvas& TargetCanvas, double a, DrawContext& context);

// ---- Steps of the pass, exposed for the pass's callers and tests ----

// The background picture centred on the frame, its own pixel size at 100 %
// zoom, moved by BIxshift / BIyshift screen pixels at 100 %.
void DrawBackgroundPicture(const FigureModel& m, Canvas& TargetCanvas, double mag);

// GXs / GYs of series i: frame-relative pixels, y upward. Points zero or
// negative on a logarithmic axis go to (2 GSwidth, 2 GSheight), outside the
// frame; missing points are left untouched.
void SetPointPositions(FigureModel& m, int i);

// Whether series i needs point positions in this pass.
bool NeedsPointPositions(const FigureModel& m, int i);

// Up to 15 significant digits, the shortest form that shows them; an
// exponent is written bare ("1E-5", "2.5E20").
std::string GeneralText(double v);

// The grey cross-hair through the selected point and its status texts;
// false when there is no selected point to show.
bool DrawSelectedPoint(FigureModel& m, Canvas& TargetCanvas, std::array<std::string, 3>& status);
