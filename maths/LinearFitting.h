#pragma once
// Regression curves of six fixed forms. Each form is made linear by
// transforming x and/or y, a least-squares straight line is fitted to the
// transformed points, and its slope and intercept give the form's a and b.
#include <optional>
#include <string>

struct FigureModel;
class UserQuestions;
class CurveDialogMessages;

inline constexpr int kLinearFormCount = 6;

// Text of form 0..5 as the curve dialog lists it ("a * x + b", ...); "" outside.
const char* LinearFormText(int form);

struct LinearFitResult {
  double a = 0, b = 0;
  double r = 0;     // correlation coefficient of the transformed points (NaN when all y are equal)
  // The report's r line then says that r is undefined (the dialog's message 22).
  int points = 0;   // points used
  std::string report;  // "y = ..." with a, b and r, as shown and copied
};

// Fits form `form` to the points of series ObjDataSeries[i] with
// C_Xmin <= x <= C_Xmax (missing points left out) and stores the result in
// curve slot i: DataSeries[i] = the form's text, ReadEnd[i] = form,
// p[i][1] = a, p[i][2] = b. Then asks whether to copy the report to the
// clipboard. For forms 3 and 4 a lower limit C_Xmin <= 0 is raised to 1e-6
// afterwards, so that the curve drawn from it starts just right of zero; the
// slot's lower limit CXmin[i] then holds that 1e-6 too.
//
// A point outside the form's domain stops the fit with the dialog's message
// 8, 9 or 10, after the form's text and index were stored. A missing target,
// fewer than two points, equal x-values or a result that is not finite stop
// it with a clear message and change nothing. In every such case nothing is
// returned and `whyNot` (when given) receives the message.
std::optional<LinearFitResult> LinearFitting(FigureModel& m, int i, int form, double& C_Xmin, double C_Xmax,
                                             UserQuestions& ui, const CurveDialogMessages& msg,
                                             std::string* whyNot = nullptr);
