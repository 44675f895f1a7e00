#include "maths/NonLinearFitting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "maths/CurveDialogMessages.h"
#include "maths/FormulaText.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

const char* const kSingularMatrixMessage = "singular matrix in gaussj";

namespace {

// A step changes the sum of squares and a parameter by less than this
// fraction of them: small, whatever the scale of the data and parameters.
constexpr double kRelativeTolerance = 1e-10;
// A sum of squares below this fraction of the sum of y² is an exact fit:
// rounding leaves nothing to improve.
constexpr double kExactFitFloor = 1e-24;
// Points of one chunk of the passes: a second thread shares a fit of more
// than one chunk.
constexpr int kChunkPoints = 4096;

}  // namespace

FitEvaluationError::FitEvaluationError(double at)
    : std::runtime_error("the formula has no finite value at x = " + FormatGeneral(at)), x(at) {}

bool gaussj(FitMatrix& a, FitVector& b, int n) {
  std::array<int, 8> indxc{}, indxr{}, ipiv{};
  for (int i = 1; i <= n; ++i) {
    double big = 0;
    int irow = 0, icol = 0;
    for (int j = 1; j <= n; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (ipiv[k] == 0) {
          if (std::fabs(a[j][k]) >= big) {
            big = std::fabs(a[j][k]);
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          return false;
        }
      }
    }
    // No candidate at all: every remaining element is not a number.
    if (icol == 0) return false;
    ++ipiv[icol];
    if (irow != icol) {
      std::swap(a[irow], a[icol]);
      std::swap(b[irow], b[icol]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    if (a[icol][icol] == 0) return false;
    const double pivinv = 1 / a[icol][icol];
    a[icol][icol] = 1;
    for (int l = 1; l <= n; ++l) a[icol][l] *= pivinv;
    b[icol] *= pivinv;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      const double dum = a[ll][icol];
      a[ll][icol] = 0;
      for (int l = 1; l <= n; ++l) a[ll][l] -= a[icol][l] * dum;
      b[ll] -= b[icol] * dum;
    }
  }
  for (int l = n; l >= 1; --l) {
    if (indxr[l] == indxc[l]) continue;
    for (int k = 1; k <= n; ++k) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
  }
  return true;
}

TMarquadt::TMarquadt(const std::string& usersEquation, const std::string& settler, UserQuestions& questions,
                     const CurveDialogMessages& msg)
    : ui(questions) {
  std::string formula = usersEquation;
  ReplaceAll(formula, "#", settler);
  Parser.DetectVariables(formula, "x, y");
  Parser.VName[8].assign(1, 'x');  // (a plain assignment trips a false warning of g++ 12)
  try {
    Parser.SetExpression(formula);
    IsValid = true;
  } catch (const std::exception& e) {
    CompileError = e.what();
    const std::string caption = Parser.ErrMsg.empty() ? CompileError : Parser.ErrMsg;
    if (ui.Ask(msg[21], caption, Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes)
      ui.Tell(Parser.HelpText(), "Quillplot", MessageKind::Plain);
  }
}

void TMarquadt::SetData(FitPoints points) {
  data_ = std::move(points);
  ndata = data_.size();
  double sum = 0;
  sumY2_ = 0;
  for (double y : data_.y) {
    sum += y;
    sumY2_ += y * y;
  }
  Yavg = ndata > 0 ? sum / ndata : 0;
}

void TMarquadt::SetFixed(const std::array<bool, 9>& fixed) {
  free_.clear();
  for (int k = 1; k <= ma; ++k)
    if (!fixed[k] && !Parser.VName[k].empty()) free_.push_back(k);
  Parser.SetSlopeVariables(free_.data(), static_cast<int>(free_.size()));
}

bool TMarquadt::UseTwoThreads() const { return AllowTwoThreads && std::thread::hardware_concurrency() >= 2; }

void TMarquadt::EstimatedValues(const FitVector& a, std::vector<double>& out) {
  for (int k = 1; k <= ma; ++k) Parser.V[k] = a[k];
  ++numRMSEcall;
  out.resize(ndata);
  const double* x = data_.x.data();
  double* f = out.data();
  for (int j = 0; j < ndata; ++j) {
    Parser.V[8] = x[j];
    if (!Parser.TryGetValue(f[j])) throw FitEvaluationError(x[j]);
  }
}

double TMarquadt::DifferenceSlope(TMathsParser& parser, int l, double value) const {
  const int k = free_[l];
  const double ak = parser.V[k];
  const double h = ak != 0 ? std::fabs(ak) * 1e-6 : 1e-5;
  double slope = 0;
  for (double step : {h, -h}) {
    parser.V[k] = ak + step;
    double moved;
    const bool ok = parser.TryGetValue(moved);
    parser.V[k] = ak;
    if (ok && std::isfinite((moved - value) / step)) {
      slope = (moved - value) / step;
      break;
    }
  }
  return slope;
}

void TMarquadt::CoefficientBlock(TMathsParser& parser, const FitVector& a, int begin, int end, BlockSums& out) {
  const int mfit = static_cast<int>(free_.size());
  for (int k = 1; k <= ma; ++k) parser.V[k] = a[k];
  const double* x = data_.x.data();
  const double* y = data_.y.data();
  double* taken = taken_.data();
  const double* current = current_.empty() ? nullptr : current_.data();
  // Local sums, which the compiler can keep apart from the arrays read.
  FitMatrix alpha{};
  FitVector beta{};
  double objFunc = 0, objChange = 0;
  std::array<double, TMathsParser::kMaxSlopes> d{};
  for (int i = begin; i < end; ++i) {
    parser.V[8] = x[i];
    double f;
    const auto result = parser.TryGetValueAndSlopes(f, d.data());
    if (result == TMathsParser::SlopeResult::ValueFailed) {
      out.failedPoint = i;
      return;
    }
    if (result == TMathsParser::SlopeResult::SlopeNotFinite)
      for (int l = 0; l < mfit; ++l)
        if (!std::isfinite(d[l])) d[l] = DifferenceSlope(parser, l, f);
    const double r = y[i] - f;
    taken[i] = f;
    // r² - r0² as (r - r0)(r + r0): exact where r and r0 nearly agree.
    if (current) objChange += (current[i] - f) * (r + (y[i] - current[i]));
    for (int j = 1; j <= mfit; ++j) {
      const double dj = d[j - 1];
      for (int k = 1; k <= j; ++k) alpha[j][k] += dj * d[k - 1];
      beta[j] += r * dj;
    }
    objFunc += r * r;
  }
  out.alpha = alpha;
  out.beta = beta;
  out.objFunc = objFunc;
  out.objChange = objChange;
}

void TMarquadt::mrqcof(const FitVector& a, FitMatrix& alpha, FitVector& beta, double& objFunc) {
  const int mfit = static_cast<int>(free_.size());
  taken_.resize(ndata);

  // The points are taken in fixed chunks, each summed in point order, and the
  // chunk sums are added in chunk order: a second thread may take any of the
  // chunks without changing a bit of the result, and takes more of them when
  // this thread is slowed down.
  const int chunks = (ndata + kChunkPoints - 1) / kChunkPoints;
  std::vector<BlockSums> sums(chunks);
  std::atomic<int> next{0};
  auto work = [&](TMathsParser& parser) {
    for (int c = next++; c < chunks; c = next++)
      CoefficientBlock(parser, a, c * kChunkPoints, std::min(ndata, (c + 1) * kChunkPoints), sums[c]);
  };
  bool done = false;
  if (chunks > 1 && UseTwoThreads()) {
    try {
      TMathsParser parser2 = Parser;
      std::thread worker([&] { work(parser2); });
      work(Parser);
      worker.join();
      done = true;
    } catch (const std::system_error&) {
      // No thread to be had: this one does every chunk.
    }
  }
  if (!done) work(Parser);

  // The model values come first: a value that cannot be computed costs the
  // one pass that met it.
  for (const BlockSums& b : sums) {
    if (b.failedPoint >= 0) {
      numRMSEcall += 1;
      throw FitEvaluationError(data_.x[b.failedPoint]);
    }
  }
  numRMSEcall += mfit + 1;

  objFunc = 0;
  takenChange_ = 0;
  for (int j = 1; j <= mfit; ++j) {
    beta[j] = 0;
    for (int k = 1; k <= j; ++k) alpha[j][k] = 0;
  }
  for (const BlockSums& b : sums) {
    objFunc += b.objFunc;
    takenChange_ += b.objChange;
    for (int j = 1; j <= mfit; ++j) {
      beta[j] += b.beta[j];
      for (int k = 1; k <= j; ++k) alpha[j][k] += b.alpha[j][k];
    }
  }
  for (int j = 2; j <= mfit; ++j)
    for (int k = 1; k < j; ++k) alpha[k][j] = alpha[j][k];
}

void TMarquadt::mrqmin(FitVector& a) {
  const int mfit = static_cast<int>(free_.size());
  if (lambda < 0) {
    lambda = 0.01;
    current_.clear();
    mrqcof(a, alpha_, beta_, ObjFunc);
    current_.swap(taken_);
  }
  ObjChange = 0;
  FitMatrix covar = alpha_;
  for (int j = 1; j <= mfit; ++j) covar[j][j] = alpha_[j][j] * (1 + lambda);
  da_ = beta_;
  if (!gaussj(covar, da_, mfit)) ui.Tell(kSingularMatrixMessage, "Quillplot", MessageKind::Error);
  if (lambda == 0) return;

  atry_ = a;
  for (int j = 1; j <= mfit; ++j) atry_[free_[j - 1]] = a[free_[j - 1]] + da_[j];
  FitMatrix alphaTry{};
  FitVector betaTry{};
  double objTry = 0;
  TrialFailed = false;
  try {
    mrqcof(atry_, alphaTry, betaTry, objTry);
  } catch (const FitEvaluationError&) {
    // A step too long for the formula (an overflow, a logarithm of a negative
    // number) is refused like a step that makes the fit worse.
    TrialFailed = true;
    lambda *= 10;
    return;
  }
  // The trial is taken when it lowers the sum of squares. The change is
  // summed point by point, so a step near the optimum that lowers the sum by
  // less than its rounding is still told from one that raises it.
  if (takenChange_ < 0) {
    lambda *= 0.1;
    ObjChange = takenChange_;
    current_.swap(taken_);
    ObjFunc = objTry;
    alpha_ = alphaTry;
    beta_ = betaTry;
    a = atry_;
  } else {
    lambda *= 10;
  }
}

bool TMarquadt::IsSmallStep(double before, const FitVector& from) const {
  const double exactFit = kExactFitFloor * sumY2_;
  if (!(std::fabs(ObjChange) <= kRelativeTolerance * before || ObjFunc <= exactFit)) return false;
  // The step tried, taken or not, in every free parameter: small against the
  // parameter, or moving the model by a negligible part of the residuals
  // (a parameter whose optimum is 0 has no size to compare with). A refused
  // step that was not small is no sign of the optimum: near a narrow valley
  // the undamped step may miss, and a larger lambda is still to be tried.
  const double model2 = std::max(kRelativeTolerance * kRelativeTolerance * before, exactFit);
  for (int j = 1; j <= static_cast<int>(free_.size()); ++j) {
    const double step = da_[j];
    if (std::fabs(step) <= kRelativeTolerance * std::fabs(from[free_[j - 1]])) continue;
    if (step * step * alpha_[j][j] <= model2) continue;
    return false;
  }
  return true;
}

void TMarquadt::Optimize(FitVector& a, double maxPasses) {
  FitVector work = a;
  numRMSEcall = 0;
  lambda = -1;
  Converged = false;
  mrqmin(work);
  int itst = 0;
  for (;;) {
    const double before = ObjFunc;
    const FitVector from = work;
    mrqmin(work);
    // itst counts the small steps in a row: a step that would move nothing
    // of note, taken or refused, adds one, any other starts the count again,
    // and a trial the formula could not take is no step at all. A step along
    // a narrow valley lowers the sum a little but moves the parameters: it
    // is no sign of the optimum.
    if (!TrialFailed) itst = IsSmallStep(before, from) ? itst + 1 : 0;
    if (itst > 6) {
      lambda = 0;
      mrqmin(work);
      Converged = true;
      break;
    }
    if (numRMSEcall > maxPasses) break;
  }
  a = work;
}

double TMarquadt::RMSE(const FitVector& a) {
  EstimatedValues(a, ymod_);
  double sum = 0;
  for (int j = 0; j < ndata; ++j) {
    const double r = data_.y[j] - ymod_[j];
    sum += r * r;
  }
  return ndata > 0 ? std::sqrt(sum / ndata) : 0;
}

FitVector TMarquadt::StandardErrors() const {
  FitVector errors;
  errors.fill(NAN);
  const int mfit = static_cast<int>(free_.size());
  if (ndata <= mfit) return errors;
  // The inverse of J'J scaled to a unit diagonal, which full pivoting then
  // treats alike whatever the units of the parameters.
  FitVector scale{};
  for (int j = 1; j <= mfit; ++j) {
    if (!(alpha_[j][j] > 0)) return errors;
    scale[j] = 1 / std::sqrt(alpha_[j][j]);
  }
  FitMatrix c{};
  FitVector unused{};
  for (int j = 1; j <= mfit; ++j)
    for (int k = 1; k <= mfit; ++k) c[j][k] = alpha_[j][k] * scale[j] * scale[k];
  if (!gaussj(c, unused, mfit)) return errors;
  const double variance = ObjFunc / (ndata - mfit);
  for (int j = 1; j <= mfit; ++j) {
    // The diagonal of the inverse of a positive definite matrix is above 0.
    // One that came out 0, -0 or below (rounding in a nearly singular J'J),
    // or a product that fell below the smallest double, gives no error at
    // all rather than an error of 0 or -0. Only an exact fit (no residual)
    // has an error of 0.
    if (!(c[j][j] > 0)) continue;
    const double v = c[j][j] * scale[j] * scale[j] * variance;
    if (std::isfinite(v) && (v > 0 || variance == 0)) errors[free_[j - 1]] = std::sqrt(v);
  }
  return errors;
}

namespace {

bool AllEqual(const std::vector<double>& v) {
  for (double e : v)
    if (e != v.front()) return false;
  return true;
}

std::string Report(const std::string& formula, const std::string& replacement, const NonLinearFitResult& res,
                   const CurveDialogMessages& msg) {
  const std::string crlf = "\r\n";
  std::string text = "y = " + formula + crlf;
  if (formula.find('#') != std::string::npos) text += "( # = " + replacement + " )" + crlf;
  for (int k = 1; k <= TMarquadt::ma; ++k)
    if (res.a[k] != 0 && !res.names[k].empty()) text += res.names[k] + " = " + FormatReport(res.a[k]) + crlf;
  text += "RMSE = " + FormatReport(res.rmse) + crlf;
  text += msg[14] + std::to_string(res.passes) + msg[15];
  return text;
}

}  // namespace

std::optional<NonLinearFitResult> NonLinearFitting(FigureModel& m, int i, const std::string& formula,
                                                   const std::string& replacement, double xmin, double xmax,
                                                   UserQuestions& ui, const CurveDialogMessages& msg,
                                                   std::string* whyNot) {
  auto fail = [&](const std::string& text) {
    TellFitRefused(ui, text, whyNot);
    return std::nullopt;
  };
  TMarquadt fit(formula, "(" + replacement + ")", ui, msg);
  if (!fit.IsValid) {
    if (whyNot) *whyNot = "The formula cannot be read: " + fit.CompileError;
    return std::nullopt;
  }
  const int o = m.ObjDataSeries[i];
  if (!IsFitTarget(m, i, o)) return fail(FitTargetMissingMessage(o));
  FitPoints pts = CollectFitPoints(m, o, xmin, xmax);
  fit.SetFixed(m.Pfix[i]);
  const int mfit = static_cast<int>(fit.FreeParameters().size());
  if (mfit == 0) return fail(FitNoFreeParameterMessage());
  if (pts.size() == 0) return fail(FitNoPointInRangeMessage(o, xmin, xmax));
  if (pts.size() < mfit) return fail(FitTooFewPointsMessage(pts.size(), mfit));
  if (mfit > 1 && AllEqual(pts.x)) return fail(FitAllXEqualMessage());
  fit.SetData(std::move(pts));

  NonLinearFitResult res;
  for (int k = 1; k <= TMarquadt::ma; ++k) {
    res.a[k] = m.p[i][k];
    res.names[k] = fit.Parser.VName[k];
  }
  try {
    fit.Optimize(res.a, m.Precision[i]);
    res.errors = fit.StandardErrors();
    res.converged = fit.Converged;
    res.rmse = fit.RMSE(res.a);
  } catch (const FitEvaluationError& e) {
    return fail(FitEvaluationFailedMessage(e.x));
  }
  res.passes = fit.numRMSEcall;
  res.points = fit.ndata;
  res.report = Report(formula, replacement, res, msg);

  OfferReportCopy(ui, res.report, msg);
  if (ui.Ask(msg[17], "Confirm", Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes) {
    for (int k = 1; k <= TMarquadt::ma; ++k)
      if (res.a[k] != 0) m.p[i][k] = res.a[k];
    res.replaced = true;
  }
  return res;
}
