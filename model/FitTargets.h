#pragma once
// A fitted curve and the series it is fitted to. The curve is computed in
// the target's data units, so it is drawn, hit and ranged against the axes
// the target is drawn against; any other pair of axes would show it beside
// the points it was fitted to.
#include <vector>

struct FigureModel;

// The series that slot i is fitted to: ObjDataSeries[i] when slot i is a
// fitted curve (CurveMode 1 or 2) and that names another stored series;
// otherwise 0 (a formula curve, or a fit whose target was removed).
int FitTargetOf(const FigureModel& m, int i);

// The series a fitted curve in slot i may be fitted to: every stored series
// but the curve itself, in order.
std::vector<int> FitTargetChoices(const FigureModel& m, int i);

// Gives fitted curve i the horizontal and vertical axis of its target. A
// curve without a target keeps its own. True when an axis changed.
bool FollowFitTarget(FigureModel& m, int i);

// FollowFitTarget for every stored series, until a curve fitted to another
// fitted curve has its axes too.
void FollowFitTargets(FigureModel& m);
