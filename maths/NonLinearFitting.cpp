#include "maths/NonLinearFitting.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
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

// A change of the sum of squares below this fraction of it counts as small,
// whatever the scale of the data.
constexpr double kRelativeTolerance = 1e-9;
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
  double sum = 0, sumAbs = 0;
  sumY2_ = 0;
  for (double y : data_.y) {
    sum += y;
    sumAbs += std::fabs(y);
    sumY2_ += y * y;
  }
  Yavg = ndata > 0 ? sum / ndata : 0;
  // Where the weight basis 0.001 * Yavg + |f1 - f0| is 0 (data of mean 0 and
  // a model value the step did not move), the same basis taken from the mean
  // size of y stands in; with every y equal to 0, the basis is 1.
  const double basisFloor = ndata > 0 ? 0.001 * sumAbs / ndata : 0;
  weightFloor2_ = basisFloor * basisFloor >= DBL_MIN ? basisFloor * basisFloor : 1;
}

void TMarquadt::SetFixed(const std::array<bool, 9>& fixed) {
  free_.clear();
  for (int k = 1; k <= ma; ++k)
    if (!fixed[k] && !Parser.VName[k].empty()) free_.push_back(k);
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

void TMarquadt::CoefficientBlock(TMathsParser& parser, const FitVector& a, const FitVector& h, int begin, int end,
                                 BlockSums& out) {
  const int mfit = static_cast<int>(free_.size());
  const double* x = data_.x.data();
  double* f0 = ymod0_.data();
  double* f1 = ymod_.data();
  for (int pass = 0; pass <= mfit; ++pass) {
    for (int k = 1; k <= ma; ++k) parser.V[k] = a[k];
    if (pass > 0) parser.V[free_[pass - 1]] += h[pass];
    double* d = pass > 0 ? deriv_[pass - 1].data() : nullptr;
    for (int j = begin; j < end; ++j) {
      parser.V[8] = x[j];
      double v;
      if (!parser.TryGetValue(v)) {
        out.failedPass = pass;
        out.failedPoint = j;
        return;
      }
      if (pass == 0) {
        f0[j] = v;
      } else {
        d[j] = (v - f0[j]) / h[pass];
        f1[j] = v;  // what stays is the last free parameter's step, which gives the weights
      }
    }
  }

  std::array<const double*, 8> d{};
  for (int l = 0; l < mfit; ++l) d[l + 1] = deriv_[l].data();
  const double* y = data_.y.data();
  const double basis = 0.001 * Yavg;
  // Local sums, which the compiler can keep apart from the arrays read.
  FitMatrix alpha{};
  FitVector beta{};
  double objFunc = 0;
  for (int i = begin; i < end; ++i) {
    const double s = basis + std::fabs(f1[i] - f0[i]);
    double s2 = s * s;
    if (!(s2 >= DBL_MIN)) s2 = weightFloor2_;
    const double w = 1 / s2;
    const double r = y[i] - f0[i];
    for (int j = 1; j <= mfit; ++j) {
      const double wd = w * d[j][i];
      for (int k = 1; k <= j; ++k) alpha[j][k] += wd * d[k][i];
      beta[j] += r * wd;
    }
    objFunc += r * r;
  }
  out.alpha = alpha;
  out.beta = beta;
  out.objFunc = objFunc;
}

void TMarquadt::mrqcof(const FitVector& a, FitMatrix& alpha, FitVector& beta, double& objFunc) {
  const int mfit = static_cast<int>(free_.size());
  deriv_.resize(free_.size());
  for (auto& d : deriv_) d.resize(ndata);
  ymod0_.resize(ndata);
  ymod_.resize(ndata);
  FitVector h{};
  for (int l = 1; l <= mfit; ++l) {
    const double ak = a[free_[l - 1]];
    h[l] = ak != 0 ? ak * 1e-6 : 1e-5;
  }

  // The points are taken in fixed chunks, each summed in point order, and the
  // chunk sums are added in chunk order: a second thread may take any of the
  // chunks without changing a bit of the result, and takes more of them when
  // this thread is slowed down.
  const int chunks = (ndata + kChunkPoints - 1) / kChunkPoints;
  std::vector<BlockSums> sums(chunks);
  std::atomic<int> next{0};
  auto work = [&](TMathsParser& parser) {
    for (int c = next++; c < chunks; c = next++)
      CoefficientBlock(parser, a, h, c * kChunkPoints, std::min(ndata, (c + 1) * kChunkPoints), sums[c]);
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

  // The failure that one pass after the other over all points would meet first.
  const BlockSums* failed = nullptr;
  for (const BlockSums& b : sums)
    if (b.failedPass >= 0 && (!failed || b.failedPass < failed->failedPass)) failed = &b;
  if (failed) {
    numRMSEcall += failed->failedPass + 1;
    throw FitEvaluationError(data_.x[failed->failedPoint]);
  }
  numRMSEcall += mfit + 1;

  objFunc = 0;
  for (int j = 1; j <= mfit; ++j) {
    beta[j] = 0;
    for (int k = 1; k <= j; ++k) alpha[j][k] = 0;
  }
  for (const BlockSums& b : sums) {
    objFunc += b.objFunc;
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
    mrqcof(a, alpha_, beta_, ObjFunc);
  }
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
  if (objTry < ObjFunc) {
    lambda *= 0.1;
    ObjFunc = objTry;
    alpha_ = alphaTry;
    beta_ = betaTry;
    a = atry_;
  } else {
    lambda *= 10;
  }
}

bool TMarquadt::IsSmallChange(double before, double after) const {
  return std::fabs(before - after) < kRelativeTolerance * before || after <= kExactFitFloor * sumY2_;
}

void TMarquadt::Optimize(FitVector& a, double maxPasses) {
  FitVector work = a;
  numRMSEcall = 0;
  lambda = -1;
  mrqmin(work);
  int itst = 0;
  for (;;) {
    const double before = ObjFunc;
    mrqmin(work);
    // itst counts the steps since the last real progress: a refused step or a
    // small change adds one, a step that really lowered the sum starts the
    // count again, and a trial the formula could not take is no step at all.
    if (!TrialFailed) itst = IsSmallChange(before, ObjFunc) ? itst + 1 : 0;
    if (itst > 6) {
      lambda = 0;
      mrqmin(work);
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
