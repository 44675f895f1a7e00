#include "maths/LinearFitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "maths/CurveDialogMessages.h"
#include "maths/FitPoints.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"

namespace {

constexpr const char* kForms[kLinearFormCount] = {"a * x + b",      "exp(a * x + b)", "a * ln(x) + b",
                                                   "a * x^b",        "a / x + b",      "a * Sqrt(x) + b"};

// The domain message (8, 9 or 10) of the first point the form cannot take, or 0.
int DomainMessage(int form, double x, double y) {
  if ((form == 2 || form == 3 || form == 5) && x <= 0) return 8;
  if (form == 4 && x == 0) return 9;
  if ((form == 1 || form == 3) && y <= 0) return 10;
  return 0;
}

double TransformX(int form, double x) {
  switch (form) {
    case 2:
    case 3: return std::log(x);
    case 4: return 1 / x;
    case 5: return std::sqrt(x);
    default: return x;
  }
}

double TransformY(int form, double y) { return (form == 1 || form == 3) ? std::log(y) : y; }

std::string NoFiniteResultMessage() {
  return "The values of the data series are too large or too small for this equation, so the fit has no finite "
         "result. Nothing was fitted.";
}

}  // namespace

const char* LinearFormText(int form) { return (form >= 0 && form < kLinearFormCount) ? kForms[form] : ""; }

std::optional<LinearFitResult> LinearFitting(FigureModel& m, int i, int form, double& C_Xmin, double C_Xmax,
                                             UserQuestions& ui, const CurveDialogMessages& msg,
                                             std::string* whyNot) {
  auto fail = [&](const std::string& text) {
    TellFitRefused(ui, text, whyNot);
    return std::nullopt;
  };
  if (form < 0 || form >= kLinearFormCount) return fail("There is no regression form " + std::to_string(form) + ".");
  const int o = m.ObjDataSeries[i];
  if (!IsFitTarget(m, i, o)) return fail(FitTargetMissingMessage(o));

  const FitPoints pts = CollectFitPoints(m, o, C_Xmin, C_Xmax);
  const int n = pts.size();
  std::vector<double> X(n), Y(n);
  for (int k = 0; k < n; ++k) {
    if (const int message = DomainMessage(form, pts.x[k], pts.y[k])) {
      // The chosen form stays selected in the slot, as the dialog shows it.
      m.DataSeries[i] = kForms[form];
      m.ReadEnd[i] = form;
      return fail(msg[message]);
    }
    X[k] = TransformX(form, pts.x[k]);
    Y[k] = TransformY(form, pts.y[k]);
  }
  if (n == 0) return fail(FitNoPointInRangeMessage(o, C_Xmin, C_Xmax));
  if (n < 2) return fail(FitTooFewPointsMessage(n, 2));

  // Deviations from the means, so that data far from the origin keep their digits.
  double sumX = 0, sumY = 0;
  for (int k = 0; k < n; ++k) {
    sumX += X[k];
    sumY += Y[k];
  }
  // Equal y-values can leave rounding noise in their mean (three times 0.1
  // average to 0.10000000000000002), which would give a slope and an r made
  // of noise; they are told by comparison instead, and their line is flat.
  const bool constantY = std::all_of(Y.begin(), Y.end(), [&](double y) { return y == Y[0]; });
  const double meanX = sumX / n, meanY = constantY ? Y[0] : sumY / n;
  double covar = 0, ssqrX = 0, ssqrY = 0;
  for (int k = 0; k < n; ++k) {
    const double dx = X[k] - meanX, dy = Y[k] - meanY;
    covar += dy * dx;
    ssqrX += dx * dx;
    ssqrY += dy * dy;
  }
  if (ssqrX == 0) return fail(FitAllXEqualMessage());

  const double slope = covar / ssqrX;
  const double intercept = meanY - slope * meanX;
  LinearFitResult res;
  res.points = n;
  if (form == 3) {
    res.a = std::exp(intercept);
    res.b = slope;
  } else {
    res.a = slope;
    res.b = intercept;
  }
  if (!std::isfinite(res.a) || !std::isfinite(res.b)) return fail(NoFiniteResultMessage());
  res.r = constantY ? std::nan("") : (covar / n) / (std::sqrt(ssqrX / n) * std::sqrt(ssqrY / n));

  m.DataSeries[i] = kForms[form];
  m.ReadEnd[i] = form;
  m.p[i][1] = res.a;
  m.p[i][2] = res.b;
  if ((form == 3 || form == 4) && C_Xmin <= 0) {
    C_Xmin = 1e-6;
    // The slot keeps the range its points were made over: a curve made again
    // from the typed 0 (when the figure is read or its data reloaded) would
    // start at x = 0, where a logarithmic axis cannot show it.
    m.CXmin[i] = FormatGeneral(C_Xmin);
  }

  const std::string crlf = "\r\n";
  res.report = "y = " + std::string(kForms[form]) + crlf + "a = " + FormatReport(res.a) + crlf + "b = " +
               FormatReport(res.b) + crlf + "r = " + (constantY ? msg[22] : " " + FormatReport(res.r)) + crlf;
  OfferReportCopy(ui, res.report, msg);
  return res;
}
