// Deleting an arrow slot and a data point. Everything that belongs to the
// arrow or the point moves with it, so that no arrow takes another's heads
// and no point another's label, error bars or z value.
#include <algorithm>

#include "render/PointerEditing.h"

namespace {

// Removes entry n of a point list that has it; shorter lists (error bars,
// labels and z that the series does not use) are left alone.
template <typename T>
void RemoveEntry(OneBased<T>& list, int n) {
  if (n < 1 || n > list.size()) return;
  list.raw().erase(list.raw().begin() + (n - 1));
}

}  // namespace

void DeleteArrowSlot(FigureModel& m, int na) {
  if (na < 1 || na > m.NumArrow) return;
  --m.NumArrow;
  for (int k = na; k <= m.NumArrow; ++k) {
    m.ArrowStart[k] = m.ArrowStart[k + 1];
    m.ArrowDestination[k] = m.ArrowDestination[k + 1];
    m.AHpaint[k] = m.AHpaint[k + 1];
    m.ALstyle[k] = m.ALstyle[k + 1];
    m.AHangle[k] = m.AHangle[k + 1];
    m.AHlength[k] = m.AHlength[k + 1];
    m.ALwidth[k] = m.ALwidth[k + 1];
    m.DrawBothHead[k] = m.DrawBothHead[k + 1];
    m.ActiveArrow[k] = m.ActiveArrow[k + 1];
  }
  // The slot left free above carries no flags into the next new arrow.
  const int freed = m.NumArrow + 1;
  m.DrawBothHead[freed] = false;
  m.ActiveArrow[freed] = false;
}

void DeleteDataPoint(FigureModel& m, int i, int n) {
  if (i < 1 || i > NDS || n < 1 || n > m.NumData[i]) return;
  m.TrimmedDataSeries[i] = 1;
  RemoveEntry(m.GX[i], n);
  RemoveEntry(m.GY[i], n);
  RemoveEntry(m.GZ[i], n);
  RemoveEntry(m.Erxlow[i], n);
  RemoveEntry(m.Erylow[i], n);
  RemoveEntry(m.Erxhigh[i], n);
  RemoveEntry(m.Eryhigh[i], n);
  RemoveEntry(m.DataLabels[i], n);
  // The positions follow too, so a press before the next drawing finds the
  // points where they are shown.
  RemoveEntry(m.GXs[i], n);
  RemoveEntry(m.GYs[i], n);
  --m.NumData[i];
}

void PointerEditing::DeleteData() {
  DeleteDataPoint(m_, m_.SelectedDS, m_.SelectedDataNumber);
  points_.Invalidate();
  m_.Modified[m_.NumFigure] = 1;
  host_.RequestRedraw();
}
