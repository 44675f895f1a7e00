#pragma once
// The contour-mode step of the drawing pass: one map per contour series,
// built from the series' point positions and values, shaded and contoured
// on the pass's surface. The map of the last series stays in the context for
// "Show the mesh", the pointer read-out and the surface integral.
#include <optional>

#include "Components/ContourMap.h"
#include "maths/IntegralTool.h"
#include "model/FigureModel.h"
#include "canvas/Canvas.h"
#include "render/DrawFigure.h"

// The longest side, in picture pixels, of the shading picture on a page
// that is not the screen image (PDF, SVG, printer): enough for print, and a
// 100 x 100 grid map stays a few megabytes in a vector file.
inline constexpr int MaxPageShadingSide = 2000;

// The canvas pen style of contour lines for LineStyle 1 .. 5 (solid, dash,
// dot, dash-dot, dash-dot-dot); none for any other code, which leaves the
// pen style as it is.
std::optional<PenStyle> ContourPenStyle(int lineStyle);

// Whether series i is graded on a logarithmic scale: Zdivision negative, as
// the contour dialog stores "Logalithmic scale". Zero divisions carry no sign
// and show unchecked in the dialog, so they grade linearly.
bool LogarithmicGrading(const FigureModel& m, int i);
// A value of series i as the map holds it: z, or log10(z) on the logarithmic
// grading with -3 for z zero or negative. Also used for Zmax and Zmin.
double GradedValue(const FigureModel& m, int i, double z);

// The contour map of series i, which replaces context.Map: nodes from the
// point positions (missing values and points with no place on a logarithmic
// axis left out), the mesh, the shading unless the gradation colour is the
// background colour, and the contour lines unless Zdivision is 0. The point
// positions and mapping limits of series i must be those of this pass.
void DrawContourMap(FigureModel& m, Canvas& TargetCanvas, int i, DrawContext& context);

// Step 17 in contour mode: the map of every series in turn. True when a map
// was drawn ("Show the mesh" becomes visible).
bool DrawContourMaps(FigureModel& m, Canvas& TargetCanvas, DrawContext& context);

// "Show the mesh": the triangles of the last map in yellow on the canvas the
// map was drawn on; nothing when there is no map. That canvas must still be
// alive (see DrawContext::Map).
void DrawMesh(DrawContext& context);

// The surface of `map` for the integral: the value at a pixel of the map from
// the triangle nearest to it; none when the map has no triangles or that
// triangle has no plane. The map must outlive the function returned.
SurfaceValueAt SurfaceOf(TContourMap* map);

// The integral's view of the context's last map: its surface and its frame.
void ConnectSurface(IntegralCalculation& calc, DrawContext& context);
