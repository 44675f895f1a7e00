#pragma once
// Arrows: straight patterned lines with one or two heads. Their ends are
// stored as fractions of the plot frame (x from the left edge, y from the
// bottom edge upwards), so that they follow the frame when it moves or is
// resized; the pixel ends P1, P2 are found again at every drawing.
//
// Slots 1..19 hold the user's arrows, 20 is reserved, and 21 and 22 are
// the axes through the origin of the mathematics style.
#include <cstdint>

#include "Components/StyleLine.h"
#include "model/FigureModel.h"
#include "canvas/Canvas.h"

// The surface an arrow is drawn on, at `a` pixels per mm. `screen` tells
// the screen image apart: elsewhere the dash pattern is scaled by a0 / a.
struct ArrowSurface {
  Canvas& canvas;
  TStyleLine& styleLine;
  double a = 1;
  bool screen = true;
};

// v turned by arg radians (y downward on the device, so positive turns
// clockwise on the screen), rounded to whole pixels.
Point RotateVector(Point v, double arg);
// v brought to length len, rounded to whole pixels; a zero vector stays zero.
Point ResizeVector(Point v, double len);

// Arrow slot i, when active, in colour Acol (reversed on a background that
// is not white). Other slots and inactive ones draw nothing.
void DrawArrow(FigureModel& m, const ArrowSurface& s, int i, std::int32_t Acol);

// The shaft and one head of arrow i from (X1, Y1) to its head at (X2, Y2),
// in fractions of the frame; sets P1[i] and P2[i]. Nothing is drawn when
// both ends fall on the same pixel.
void DrawArrowHead(FigureModel& m, const ArrowSurface& s, int i, std::int32_t Acol, float X1, float Y1,
                   float X2, float Y2);

// The two axis arrows of the mathematics style (slots 21 and 22), placed
// through the origin and drawn in black.
void DrawMathAxisArrows(FigureModel& m, const ArrowSurface& s);
