#include "ui/SeriesListQuestions.h"

#include <QDialog>
#include <algorithm>

#include "model/FigureModel.h"
#include "ui/DSlist.h"

std::optional<int> SeriesListQuestions::PickRow(const std::string&, const std::vector<std::string>& rows) {
  if (rows.empty()) return std::nullopt;
  // The list writes its choice into the object of the last series and leaves
  // out a fitted curve there; both are put back afterwards, so that picking a
  // series for the integral or the look-up changes no curve.
  const std::int8_t oldDS = m_.DS;
  const int slot = std::clamp<int>(m_.StoredSeriesCount(), 1, NDS);
  const std::int32_t oldMode = m_.CurveMode[slot], oldObject = m_.ObjDataSeries[slot];
  m_.DS = static_cast<std::int8_t>(slot);
  m_.CurveMode[slot] = 0;
  m_.ObjDataSeries[slot] = 0;
  list_.ObjectSelecting = true;
  list_.ForIntegral = true;
  list_.SelectedDS = 1;
  const int result = list_.Run();
  const int picked = m_.ObjDataSeries[slot];
  list_.ObjectSelecting = false;
  list_.ForIntegral = false;
  m_.CurveMode[slot] = oldMode;
  m_.ObjDataSeries[slot] = oldObject;
  m_.DS = oldDS;
  if (result != QDialog::Accepted || picked < 1 || picked > static_cast<int>(rows.size())) return std::nullopt;
  return picked - 1;
}
