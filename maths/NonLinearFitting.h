#pragma once
// Nonlinear least-squares fitting of a curve formula to a data series by the
// Levenberg-Marquardt method (the mrqmin, mrqcof and gaussj scheme) on the
// plain sum of squared residuals, with the exact derivatives of the compiled
// formula and a stopping rule that waits for the optimum.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "maths/FitPoints.h"
#include "maths/MathsParser.h"

struct FigureModel;
class UserQuestions;
class CurveDialogMessages;

// Parameter vectors run 1..ma (index 0 unused); matrices 1..ma x 1..ma.
using FitVector = std::array<double, 8>;
using FitMatrix = std::array<FitVector, 8>;

// "singular matrix in gaussj"
extern const char* const kSingularMatrixMessage;

// Gauss-Jordan elimination with full pivoting: solves a . x = b for n
// unknowns, leaving the inverse in `a` and x in `b`. Among equal pivots the
// one found last wins. Returns false when the matrix is singular (a pivot
// column taken twice, or a zero pivot); `a` and `b` then hold the partial result.
bool gaussj(FitMatrix& a, FitVector& b, int n);

// The model evaluation failed at x: no finite value (ln 0, 1/0, overflow, ...).
class FitEvaluationError : public std::runtime_error {
 public:
  explicit FitEvaluationError(double at);
  double x;
};

class TMarquadt {
 public:
  static constexpr int ma = 7;

  // Compiles `usersEquation` with every "#" replaced by `settler` (already in
  // brackets). The parameter names are the formula's names other than x and y,
  // in order of first occurrence; V8 is x. When the formula does not compile,
  // asks msg[21] with the parser's message as caption, shows the syntax help on
  // Yes, and leaves IsValid false.
  TMarquadt(const std::string& usersEquation, const std::string& settler, UserQuestions& ui,
            const CurveDialogMessages& msg);

  TMathsParser Parser;
  bool IsValid = false;
  std::string CompileError;  // why the formula did not compile

  // The data: points in series order. Sets ndata and Yavg.
  void SetData(FitPoints points);
  // Which parameters move: `fixed[k]` for k = 1..7; a parameter without a
  // name in the formula cannot move either. Call before the fit.
  void SetFixed(const std::array<bool, 9>& fixed);
  // The free parameters, in parameter order.
  const std::vector<int>& FreeParameters() const { return free_; }

  // Runs the fit from `a`; on success `a` holds the fitted values. Stops when
  // seven steps in a row were small (changing, or proposing to change, the
  // sum of squares and every free parameter by less than a relative 1e-10,
  // or by less than 1e-10 of the residuals, or reaching a sum that is
  // negligible against the data), then makes a final step with
  // lambda = 0 and sets Converged; or stops when numRMSEcall exceeds
  // `maxPasses`, leaving Converged false. A refused trial that could not be
  // evaluated is no step. Throws FitEvaluationError, leaving `a` unchanged,
  // when the formula cannot be evaluated at the initial values.
  void Optimize(FitVector& a, double maxPasses);

  // One Levenberg-Marquardt step; lambda < 0 starts, lambda = 0 ends. A trial
  // step at which the formula cannot be evaluated is refused (TrialFailed).
  void mrqmin(FitVector& a);
  // Curvature matrix, gradient and sum of squares at `a`: one pass that
  // computes the model and its mfit slopes, counted as the mfit + 1 passes
  // that the values and the derivatives take. Also sums, point by point, how
  // much the sum of squares at `a` differs from the one at the current
  // parameters: exact even where both sums round alike.
  void mrqcof(const FitVector& a, FitMatrix& alpha, FitVector& beta, double& objFunc);
  // One pass: the model at every data point into `out`.
  void EstimatedValues(const FitVector& a, std::vector<double>& out);
  // Root-mean-square residual at `a` over the data (one pass).
  double RMSE(const FitVector& a);
  // Asymptotic standard errors of the free parameters at the current
  // parameters: sqrt(diag((J'J)^-1) * SSR / (n - p)), 1..7, not a number
  // for fixed parameters and where they cannot be had (J'J singular or so
  // nearly singular that a diagonal of its inverse is not above 0, no more
  // points than free parameters). Never -0.
  FitVector StandardErrors() const;

  int ndata = 0;
  double Yavg = 0;
  int numRMSEcall = 0;  // passes of the model over the data
  double lambda = -1;
  double ObjFunc = 0;   // plain sum of squared residuals at the current parameters
  double ObjChange = 0;  // what the last step changed ObjFunc by (0 when refused)
  bool Converged = false;  // the last Optimize ended at the optimum, not at the limit of passes
  bool TrialFailed = false;  // the last step's trial values could not be evaluated
  UserQuestions& ui;
  // The passes of a large fit may share the work with a second thread; the
  // results are the same to the last bit either way.
  bool AllowTwoThreads = true;

 private:
  // Whether the last mrqmin, from the parameters `from` and the sum of
  // squares `before`, was a small step.
  bool IsSmallStep(double before, const FitVector& from) const;
  bool UseTwoThreads() const;
  // Sums of mrqcof over the points begin..end-1, in point order.
  struct BlockSums {
    FitMatrix alpha{};  // lower triangle
    FitVector beta{};
    double objFunc = 0;
    double objChange = 0;
    int failedPoint = -1;  // first point whose model value could not be computed
  };
  // mrqcof over the points begin..end-1 with `parser`; their model values go
  // to taken_.
  void CoefficientBlock(TMathsParser& parser, const FitVector& a, int begin, int end, BlockSums& out);
  // The slope of the model in free parameter l at the current point of
  // `parser` by a difference, where the exact slope is not finite (a square
  // root at 0): forward, else backward, else 0.
  double DifferenceSlope(TMathsParser& parser, int l, double value) const;

  FitPoints data_;
  double sumY2_ = 0;    // scale of the data for the exact-fit floor
  std::vector<int> free_;
  FitMatrix alpha_{};
  FitVector beta_{};
  FitVector atry_{}, da_{};
  std::vector<double> ymod_;
  // Model values at the current parameters and at the last ones mrqcof took.
  std::vector<double> current_, taken_;
  double takenChange_ = 0;  // sum of squares at the last parameters taken less at the current
};

struct NonLinearFitResult {
  FitVector a{};                      // 1..7: fitted (or fixed) values
  std::array<std::string, 8> names;   // 1..7: parameter names ("" = unused)
  FitVector errors{};                 // 1..7: standard errors of the free parameters, else NaN
  double rmse = 0;
  bool converged = false;             // false when the limit of passes ended the fit
  int passes = 0;    // numRMSEcall, the RMSE pass included
  int points = 0;    // data points used
  std::string report;
  bool replaced = false;  // the initial values were replaced by the fitted ones
};

// Fits the formula `formula` (with "#" standing for "(" + replacement + ")")
// in curve slot i to the points of ObjDataSeries[i] with xmin <= x <= xmax,
// from the initial values p[i][1..7], keeping Pfix[i] fixed, with Precision[i]
// as the limit of passes. Reports the result, asks whether to copy it to the
// clipboard and whether to replace the initial values (then p[i][k] = a_k for
// every a_k that is not 0).
//
// Returns nothing when the formula does not compile (after the syntax
// question), or when the fit cannot run or fails: the target is missing, no
// point is in range, fewer points than free parameters, equal x-values with
// more than one free parameter, no free parameter, or a formula that cannot be
// evaluated during the fit. These are told with a clear message, nothing is
// changed, and `whyNot` (when given) receives the message.
std::optional<NonLinearFitResult> NonLinearFitting(FigureModel& m, int i, const std::string& formula,
                                                   const std::string& replacement, double xmin, double xmax,
                                                   UserQuestions& ui, const CurveDialogMessages& msg,
                                                   std::string* whyNot = nullptr);
