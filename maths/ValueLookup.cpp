/*
 * Reads a value off a stored data series and can mark it on the figure. RunValueLookup picks the
 * series through PickDataSeries, swaps in its spline curve when it has one, asks for the key with
 * AskValue, and LookUpValue interpolates the answer. After a Yes, PlaceResult writes the rounded
 * result into a new legend slot, and AddArrows sets two dashed arrows in frame fractions from
 * FrameFraction, with the legend shifted beside them.
 */
#include "maths/ValueLookup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "maths/CurvePoints.h"
#include "maths/Interpolation.h"
#include "maths/SeriesChoice.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

constexpr int HelpContextLookup = 39;
// With NumArrow at 17 the lookup takes arrows 18 and 19; from 18 on, PlaceResult still adds the
// legend but no arrows.
constexpr int MaxArrowsBeforeLookup = 18;  // the two new arrows must stay within the 19 user slots

// Asks for the value; nothing when the user cancels or the text is not a number.
std::optional<double> AskValue(FigureModel& m, LookupKind kind, UserQuestions& ui, const LookupTexts& texts) {
  const std::string prompt = kind == LookupKind::YAtX ? "            X = " : "            Y = ";
  const auto text = ui.ReceiveString("Quillplot", prompt, std::string(21, ' '), FormatGeneralSingle(m.QueryValue),
                                     HelpContextLookup);
  if (!text) return std::nullopt;
  double entered = 0;
  try {
    entered = StrToFloat(*text);
  } catch (const ConversionError& e) {
    ui.Tell(e.what(), "Quillplot", MessageKind::Error);
    return std::nullopt;
  }
  // QueryValue holds a float: 1E39 parses as a double but becomes infinite as a float and is
  // refused, while 0.1 comes back as 0.100000001490116.
  const float stored = static_cast<float>(entered);
  if (!std::isfinite(stored)) {
    ui.Tell(FillPlaceHolders(texts.outOfRange, {*text}), "Quillplot", MessageKind::Error);
    return std::nullopt;
  }
  m.QueryValue = stored;
  return static_cast<double>(m.QueryValue);
}

// Position of a value along an axis as a fraction of the frame.
double FrameFraction(const FigureModel& m, int axis, double v) {
  // A linear axis 0..10 puts v = 2.5 at 0.25; a logarithmic axis 1..100 puts v = 10 at (1 - 0) /
  // (2 - 0) = 0.5.
  double lo = m.Gmin[axis], hi = m.Gmax[axis];
  if (m.logarithm[axis] == 1) {
    lo = std::log10(lo);
    hi = std::log10(hi);
    if (v != 0) v = std::log10(v);
  }
  return (v - lo) / (hi - lo);
}

void SetLookupArrow(FigureModel& m, int k, float headLength, double x1, double y1, double x2, double y2) {
  m.ActiveArrow[k] = true;
  m.DrawBothHead[k] = false;
  m.ALstyle[k] = 2;  // dash
  m.AHangle[k] = 12;
  m.ALwidth[k] = 0.2f;
  m.AHpaint[k] = 1;
  m.AHlength[k] = headLength;
  m.ArrowStart[k][1] = static_cast<float>(x1);
  m.ArrowStart[k][2] = static_cast<float>(y1);
  m.ArrowDestination[k][1] = static_cast<float>(x2);
  m.ArrowDestination[k][2] = static_cast<float>(y2);
}

// Two dashed arrows from the axis to the point and from there to the other
// axis, and the legend moved beside them.
void AddArrows(FigureModel& m, int s, LookupKind kind, int slot, double fx, double fy) {
  // With NumArrow 4 the new arrows are 5 and 6. The first has no head, so only the second ends in
  // one.
  m.NumArrow = static_cast<std::int8_t>(m.NumArrow + 2);
  const int first = m.NumArrow - 1, second = m.NumArrow;
  const bool bottom = m.Xb[s] != 0, left = m.Yl[s] != 0;
  // 0 and 1 are frame edges as fractions: ex is the bottom or top edge by the series' x-axis, ey
  // the left or right edge by its y-axis.
  const double ex = bottom ? 0 : 1, ey = left ? 0 : 1;
  if (kind == LookupKind::YAtX) {
    SetLookupArrow(m, first, 0.0f, fx, ex, fx, fy);
    SetLookupArrow(m, second, 3.0f, fx, fy, ey, fy);
  } else {
    SetLookupArrow(m, first, 0.0f, ey, fy, fx, fy);
    SetLookupArrow(m, second, 3.0f, fx, fy, fx, ex);
  }
  m.NA = m.NumArrow;

  // Shifts are kept in mm; before the first drawing there is no scale to convert with.
  const double w = m.GSwidth, h = m.GSheight;
  auto mm = [&](double pixels) { return m.asc > 0 ? pixels / m.asc : 0.0; };
  if (kind == LookupKind::YAtX) {
    m.LegendXshift[slot] = static_cast<float>(left ? mm(-0.5 * w) : mm(0.5 * w - 45));
    m.LegendYshift[slot] = static_cast<float>(mm(h * (0.5 - fy)));
  } else {
    m.LegendXshift[slot] = static_cast<float>(mm(w * (fx - 0.5)));
    m.LegendYshift[slot] = static_cast<float>(bottom ? mm(0.5 * h) : mm(-(0.5 * h - 10)));
  }
}

// Writes the result onto the figure; false when no legend slot is left.
bool PlaceResult(FigureModel& m, int s, LookupKind kind, double x, double y, UserQuestions& ui,
                 const LookupTexts& texts) {
  // Slots 1 to 5 are never taken here: NumLegend 3 gives slot 6, NumLegend 8 gives slot 9.
  const int slot = std::max<int>(m.NumLegend, 5) + 1;
  if (slot > NL) {
    ui.Tell(texts.legendsFull, "Quillplot", MessageKind::Warning);
    return false;
  }
  const double result = kind == LookupKind::YAtX ? y : x;
  m.NumLegend = slot;
  m.Legend[slot] = FormatGeneral(RoundToDecimalSF(result, 4)) + "\\n";
  m.lblMargin[slot] = 0;
  if (m.NumArrow < MaxArrowsBeforeLookup) {
    const double fx = FrameFraction(m, XAxisOf(m, s), x);
    const double fy = FrameFraction(m, YAxisOf(m, s), y);
    AddArrows(m, s, kind, slot, fx, fy);
  }
  return true;
}

}  // namespace

std::optional<double> LookUpValue(const FigureModel& m, int s, LookupKind kind, double v) {
  const bool yAtX = kind == LookupKind::YAtX;
  const auto& keys = yAtX ? m.GX[s] : m.GY[s];
  const auto& values = yAtX ? m.GY[s] : m.GX[s];
  const bool logarithmic = m.logarithm[yAtX ? YAxisOf(m, s) : XAxisOf(m, s)] == 1;
  // Pairs j, j + 1 are tried from the first, and the first enclosing pair wins, so a key the curve
  // crosses twice gives its first crossing in series order.
  for (int j = 1; j < m.NumData[s]; ++j) {
    const double k1 = keys[j], k2 = keys[j + 1], v1 = values[j], v2 = values[j + 1];
    if (FigureModel::IsMissing(k1) || FigureModel::IsMissing(k2)) continue;
    if (FigureModel::IsMissing(v1) || FigureModel::IsMissing(v2)) continue;
    if (!((k1 <= v && v <= k2) || (k1 >= v && v >= k2))) continue;
    if (logarithmic && (v1 <= 0 || v2 <= 0)) continue;  // no place on a logarithmic axis
    // Equal keys would divide by zero. Linear: keys 0 and 2, values 0 and 4, v = 1 gives 4 + (1 -
    // 2)(0 - 4)/(0 - 2) = 2. Logarithmic, values 1 and 100: the logs are interpolated, giving 10.
    if (k1 == k2) return v1;
    if (logarithmic) return std::exp(std::log(v2) + (v - k2) * (std::log(v1) - std::log(v2)) / (k1 - k2));
    return v2 + (v - k2) * (v1 - v2) / (k1 - k2);
  }
  return std::nullopt;
}

bool RunValueLookup(FigureModel& m, LookupKind kind, UserQuestions& ui, const MessageTable& msg,
                    const LookupTexts& texts) {
  const int stored = m.StoredSeriesCount();
  m.DS = static_cast<std::int8_t>(stored);
  int s = 1;
  if (stored > 1) {
    const auto picked = PickDataSeries(m, ui, msg[57]);
    if (!picked) return false;
    s = *picked;
  }
  // A series drawn as a spline is searched along its spline curve.
  const int searched = SplineCurveOrSeries(m, s);
  // The points searched may be the spline curve's, while arrows and axes still follow series s.
  if (m.NumData[searched] < 2) {
    ui.Tell(texts.tooFewPoints, "Quillplot", MessageKind::Warning);
    return false;
  }

  const auto entered = AskValue(m, kind, ui, texts);
  if (!entered) return false;
  const auto found = LookUpValue(m, searched, kind, *entered);
  if (!found) return false;
  const double x = kind == LookupKind::YAtX ? *entered : *found;
  const double y = kind == LookupKind::YAtX ? *found : *entered;

  const std::string text = kind == LookupKind::YAtX ? "y = " + FormatGeneral(y) : "x = " + FormatGeneral(x);
  const Answer answer = ui.Ask(text + texts.question, texts.questionTitle, Buttons::YesNo,
                               MessageKind::Confirmation, HelpContextLookup);
  if (answer != Answer::Yes) return false;
  // True only once the legend is written; a No or a full legend list leaves the figure unchanged.
  return PlaceResult(m, s, kind, x, y, ui, texts);
}
