#pragma once
// Reordering and removing data series. A series is more than its file and
// columns: every value kept under its number (styles, converters, error-bar
// and label columns, z settings, fit parameters, points) travels with it,
// and whatever names a series by number (fitted curves, the integral target,
// the indicators in legends) is renumbered to follow.
#include <functional>
#include <string>

struct FigureModel;

// Gives slot i what a newly added series finds: the defaults of a new
// figure, no top or right axis, no points.
void ResetSeriesSlot(FigureModel& m, int i);

// Gives slot i what a new curve of `curveMode` finds: the defaults of a new
// series, no marks, and a line that shows. Some slots' default line style
// is None, and a curve has no marks: it would draw nothing at all.
void ResetCurveSlot(FigureModel& m, int i, int curveMode);

// Exchanges every value kept under series numbers a and b (1..20).
void SwapSeriesSlots(FigureModel& m, int a, int b);

// Moves stored series k one place towards 1 (up = true) or towards the last
// stored series, with every reference to it. False when it cannot move.
bool SwapDataSeries(FigureModel& m, int k, bool up);

// Removes stored series r: the series after it move down one place, the
// freed slots up to 20 take their defaults, fitted curves and the integral
// target follow their series (a reference to r itself is cleared), and
// legend lines that show r's indicator are dropped. False when r is not a
// stored series.
bool RemoveDataSeries(FigureModel& m, int r);

// The legend text with every series indicator renumbered by `map` (the old
// number to the new one, 0 = drop the line). An indicator is "%" at the
// start of a line followed by one or two digits, as the legend drawing reads
// it ("%12" is series 12, never series 1 followed by "2"; "%01" is series 1);
// a renumbered indicator keeps at least as many digits as it had. Lines
// are separated by the two characters "\n".
std::string RenumberIndicators(const std::string& legend, const std::function<int(int)>& map);

// The series number of the indicator at the start of `line`, with the
// number of digits it takes; 0 when the line has none.
int IndicatorAt(const std::string& line, int* digits = nullptr);
