#pragma once
// Axis scales, ticks and numerals of the plot frame.
//
// The figure has one frame and up to four axes on its sides (1..4 = Xb, Xt,
// Yl, Yr). Every step here works on the model's pass geometry (GSwidth,
// GSheight, GSlmargin, GStmargin) for the surface being drawn, and the
// drawing pass calls the steps in its fixed order: stripes and numerals
// before the series, frame and ticks after them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/FigureModel.h"
#include "Components/HyperText.h"
#include "canvas/Canvas.h"

// Major divisions of axis k; a stored count below 1 counts as 1.
int AxisDivisions(const FigureModel& m, int k);
inline bool IsXAxis(int k) { return k == AxisXb || k == AxisXt; }

// ---- Value to pixel ----

// Sets GXmin, GXmax, GYmin, GYmax from the axes of series i (base-10
// logarithms of the range on logarithmic axes).
void SetMappingLimits(FigureModel& m, int i);
// Frame-relative pixel offsets of a value (its logarithm already taken on
// logarithmic axes) under the current mapping limits: px grows rightward,
// py upward from the bottom edge.
int MapXOffset(const FigureModel& m, double v);
int MapYOffset(const FigureModel& m, double v);
// The device point of a point given in axis values (logarithms taken here
// on logarithmic axes kx, ky).
PixelPoint MapToDevice(const FigureModel& m, int kx, int ky, double x, double y);

// ---- Ticks ----

// Major tick length of the current pass; minor ticks are half as long.
int StickLength(const FigureModel& m);
// Device x of division line i of an x axis, and device y (from the top) of
// division line i of a y axis.
int DivisionX(const FigureModel& m, int k, int i);
int DivisionY(const FigureModel& m, int k, int i);

// ---- Number texts ----

// Decimals needed to print multiples of the step x (at most 18).
int GetDecimalNumber(double x);
// Decimals of the fixed-point numerals of an axis whose step is `step` and
// whose numeral of largest magnitude is `largest`: those of the step, but no
// more than leave the largest numeral 7 significant digits.
int NumeralDecimals(double step, double largest);
// d as mantissa x 10 to a power in mark-up: " 1.2x10[^][^]4"; the font name
// decides the spacing and the multiplication sign.
std::string GetExponentialExpression(double d, const std::string& numeralFontName);
// Fixed-point numeral with `decimals` decimals, rounded to 7 significant
// digits; values with more than 7 integer digits come out as "1.234568E+7".
std::string FixedNumeral(double v, int decimals);
// A date serial (days since 1899-12-30, fraction = time of day) in a date
// pattern: d dd ddd dddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh,
// n nn, s ss, text in quotes kept, other characters as they stand.
std::string FormatDateSerial(double serial, const std::string& pattern);
// Settles Exponential[k] = 3 (older files) to 1 or 0 from the axis range.
void DecideExponential(FigureModel& m, int k);

// The text of numeral i of axis k (0 = first division line: left on x
// axes, top on y axes), as drawn.
std::string NumeralText(FigureModel& m, int k, int i);

// ---- Drawing ----

// The canvas of one pass with its scale a (device pixels per mm) and the
// zoom relative to 100 % (a / a0 on the screen image, magp on paper).
// `lang` is the interface language's character set for double-byte font
// names; the numeral font ends the drop shadow of `hyperText` when given.
struct AxisSurface {
  Canvas& canvas;
  double a = 1;
  double zoom = 1;
  bool screen = true;
  int lang = 0;
  THyperText* hyperText = nullptr;
};

// Writes one line of mark-up with its top-left at (x, y) on the pass canvas.
using MarkupWriter = std::function<void(const std::string& text, int x, int y)>;
// The program's writer: the main window's mark-up renderer, horizontal, at
// scale a. The references must outlive the writer.
MarkupWriter HyperTextWriter(THyperText& hyperText, FigureModel& m, const HyperTextContext& context, double a);

// Which axes have series on them (the enabled axis commands), 1..4.
using AxisActivity = std::array<bool, 5>;
// Xt and Yr are active only when a series uses them; Xb and Yl keep the
// state given in `current`.
AxisActivity ActiveAxes(const FigureModel& m, AxisActivity current);

// Puts the numeral font on the canvas.
void SetDefaultFont(const FigureModel& m, const AxisSurface& s);

// Numerals of all active axes whose numerals are visible; in the
// mathematics style only the O, x and y labels (when AutoOxy is set).
void DrawNumerals(FigureModel& m, const AxisSurface& s, const AxisActivity& active, const MarkupWriter& write);
// The O, x and y labels of the mathematics style.
void DrawMathLabels(const FigureModel& m, const AxisSurface& s, const MarkupWriter& write);
// Horizontal stripes between alternate division lines of the left axis.
void DrawStripes(const FigureModel& m, Canvas& c);
// The frame rectangle.
void DrawFrame(const FigureModel& m, const AxisSurface& s);
// Ticks, minor ticks and grid lines of the four sides (none in the
// mathematics style).
void DrawTicks(const FigureModel& m, const AxisSurface& s);
// Arrow slots 21 and 22 become the two axes through the origin of the
// mathematics style; the arrow drawer paints them.
void SetMathAxisArrows(FigureModel& m);
