#include "model/FitTargets.h"

#include <algorithm>

#include "model/FigureModel.h"

namespace {

int StoredCount(const FigureModel& m) { return std::clamp<int>(m.StoredSeriesCount(), 0, NDS); }

}  // namespace

int FitTargetOf(const FigureModel& m, int i) {
  if (i < 1 || i > NDS || (m.CurveMode[i] != 1 && m.CurveMode[i] != 2)) return 0;
  const int o = m.ObjDataSeries[i];
  return o >= 1 && o <= StoredCount(m) && o != i ? o : 0;
}

std::vector<int> FitTargetChoices(const FigureModel& m, int i) {
  std::vector<int> choices;
  for (int o = 1; o <= StoredCount(m); ++o)
    if (o != i) choices.push_back(o);
  return choices;
}

bool FollowFitTarget(FigureModel& m, int i) {
  const int o = FitTargetOf(m, i);
  if (o == 0) return false;
  const bool bottom = m.Xb[o] != 0, left = m.Yl[o] != 0;
  // Only a change of side is written: a curve's own left flag may be any
  // non-zero number.
  if ((m.Xb[i] != 0) == bottom && (m.Yl[i] != 0) == left && (m.Xt[i] != 0) != bottom && (m.Yr[i] != 0) != left)
    return false;
  m.Xb[i] = bottom ? 1 : 0;
  m.Xt[i] = bottom ? 0 : 1;
  m.Yl[i] = left ? 1 : 0;
  m.Yr[i] = left ? 0 : 1;
  return true;
}

void FollowFitTargets(FigureModel& m) {
  // Each pass settles at least one more link of a chain of curves fitted
  // to curves; a loop of them settles as soon as its members agree.
  for (int pass = 0; pass < NDS; ++pass) {
    bool changed = false;
    for (int i = 1; i <= StoredCount(m); ++i) changed = FollowFitTarget(m, i) || changed;
    if (!changed) return;
  }
}
