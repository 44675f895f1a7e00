#include "model/AxisSpan.h"

#include <cmath>
#include <vector>

#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

namespace {

// Half the span: finite for any two finite bounds, where the span itself
// may not be.
double HalfSpan(double lo, double hi) { return std::fabs(hi / 2 - lo / 2); }

const char* const kAxisNames[] = {"", "Xb", "Xt", "Yl", "Yr"};

}  // namespace

bool LinearSpanDrawable(double lo, double hi) {
  return std::isfinite(lo) && std::isfinite(hi) && HalfSpan(lo, hi) <= kWidestAxisSpan / 2;
}

ReducedSpan ReduceToDrawableSpan(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || LinearSpanDrawable(lo, hi)) return {lo, hi};
  // Dividing by a whole power of ten keeps decimal bounds decimal
  // (1.7E308 / 1E9 is the double nearest 1.7E299).
  int decades = static_cast<int>(std::ceil(std::log10(HalfSpan(lo, hi) / (kWidestAxisSpan / 2))));
  if (decades < 1) decades = 1;
  ReducedSpan r{lo / std::pow(10.0, decades), hi / std::pow(10.0, decades)};
  while (!LinearSpanDrawable(r.lo, r.hi)) {
    ++decades;
    r = {lo / std::pow(10.0, decades), hi / std::pow(10.0, decades)};
  }
  return r;
}

void ReduceUndrawableAxisRanges(FigureModel& m, UserQuestions& ui) {
  // An unused axis holds a copy of its partner's range: the two are told as one.
  struct Told {
    std::string axes;
    double lo, hi;
    ReducedSpan to;
  };
  std::vector<Told> told;
  for (int k = AxisXb; k <= AxisYr; ++k) {
    if (m.logarithm[k] == 1 || LinearSpanDrawable(m.Gmin[k], m.Gmax[k])) continue;
    const ReducedSpan r = ReduceToDrawableSpan(m.Gmin[k], m.Gmax[k]);
    const bool partnerTold = (k == AxisXt || k == AxisYr) && !told.empty() && told.back().lo == m.Gmin[k] &&
                             told.back().hi == m.Gmax[k] && told.back().axes == kAxisNames[k - 1];
    if (partnerTold)
      told.back().axes += std::string(" and ") + kAxisNames[k];
    else
      told.push_back({kAxisNames[k], m.Gmin[k], m.Gmax[k], r});
    m.Gmin[k] = r.lo;
    m.Gmax[k] = r.hi;
  }
  if (told.empty()) return;
  std::string text;
  for (const Told& t : told) {
    const bool two = t.axes.find(' ') != std::string::npos;
    text += std::string(text.empty() ? "" : "\n") + "The range of the " + t.axes + (two ? " axes, " : " axis, ") +
            FormatGeneral(t.lo) + " to " + FormatGeneral(t.hi) + ", is too wide to be drawn. It is reduced to " +
            FormatGeneral(t.to.lo) + " to " + FormatGeneral(t.to.hi) + ".";
  }
  ui.Tell(text, "Quillplot", MessageKind::Warning);
}
