#include "maths/CurvePoints.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "maths/CurveDialogMessages.h"
#include "maths/FormulaText.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

// Divisions of a curve whose Precision is unset or unusable.
constexpr double kDefaultPrecision = 50;
// Points of a fitted curve.
constexpr int kFittedCurvePoints = 100;
// The name of the independent variable, always the parser's eighth.
const std::string kVariableName = "x";
// The formula part of a definition text is cut to this length.
constexpr std::size_t kMaxFormulaLength = 500;

bool ValidSeries(int i) { return i >= 1 && i <= NDS; }

// Number of points of slot i: mode 0 follows Precision (bounded by the size
// of a series), the fitted curves have a fixed number.
int PointCount(int curveMode, double precision) {
  if (curveMode != 0) return kFittedCurvePoints;
  double divisions = std::ceil(precision);
  if (divisions >= ND - 1) return ND;
  return static_cast<int>(divisions) + 1;
}

// Point k of 0..last spaced geometrically from a to b, which span `decades`
// decades: a times a power of ten whose exponent is formed by multiplying
// before dividing, so that whole decades come out exact (1, 10, 100, 1000,
// where a * (b / a)^(1/3) gives 9.999999999999998). The ends are a and b.
double GeometricPoint(double a, double b, double decades, int k, int last) {
  if (k == 0) return a;
  if (k == last) return b;
  const double exponent = k * decades / last;
  // Dividing by 10^3 is exact where multiplying by 10^-3 is not.
  return exponent >= 0 ? a * std::pow(10.0, exponent) : a / std::pow(10.0, -exponent);
}

}  // namespace

double RoundToDecimalSF(double value, int sigFig) {
  if (value == 0 || !std::isfinite(value)) return value;
  double places = sigFig - std::ceil(std::log10(std::fabs(value)));
  // Beyond what a signed 8-bit count of places holds the rounding has no
  // meaning; the value is returned as it is.
  if (places < -128 || places > 127) return value;
  // Rounding goes to the nearest integer with ties to the even one (the
  // default rounding mode). Dividing by a whole power of ten keeps large
  // values exact where multiplying by an inexact 0.001 would not.
  if (places >= 0) {
    double n = std::pow(10.0, places);
    return std::nearbyint(value * n) / n;
  }
  double n = std::pow(10.0, -places);
  return std::nearbyint(value / n) * n;
}

CurveGenerator::CurveGenerator() : ReferSyntaxQuestion(CurveDialogMessages()[21]) {
  Parser.VName[8] = kVariableName;
}

void CurveGenerator::GetDependentVariable(const std::string& expression, int curveMode) {
  std::string formula = expression;
  std::size_t eq = formula.find('=');
  if (eq != std::string::npos) {
    formula = formula.substr(eq + 1);
    formula = formula.substr(0, formula.find_first_of("<?"));
  }
  bool xOfY = curveMode == 0 && LowerCase(formula).find('y') != std::string::npos;
  Caption = xOfY ? " x =" : " y =";
}

void CurveGenerator::GetLimitValue(FigureModel& m, int i) {
  if (!ValidSeries(i)) throw std::out_of_range("series number out of range");
  if (m.CXmin[i] == "0" && m.CXmax[i] == "0") {
    // The default range of a formula curve comes from the bottom axis, or
    // the left one for x = f(y), whichever axis the curve refers to. A fit
    // takes the range of the horizontal axis it is drawn against, its
    // target's: the target's points lie in that range.
    int axis = Caption == " y =" ? AxisXb : AxisYl;
    if (m.CurveMode[i] != 0) axis = XAxisOf(m, i);
    C_Xmin = m.Gmin[axis];
    C_Xmax = m.Gmax[axis];
    m.CXmin[i] = FormatGeneral(C_Xmin);
    m.CXmax[i] = FormatGeneral(C_Xmax);
    return;
  }
  for (int k = 1; k <= 7; ++k) Parser.V[k] = m.p[i][k];

  auto limitValue = [&](const std::string& text) {
    std::string s = TrimBlanksAndControls(text);
    double v;
    // A plain number takes either decimal mark, so that a figure written in
    // a comma locale opens in a point locale (a formula never holds a comma).
    if (TryStrToFloatU(s, v)) {
      if (!std::isfinite(v)) throw CurveLimitError(FillPlaceHolders(CurveDialogMessages()[25], {text}));
      return v;
    }
    try {
      LimitParser.DetectVariables(s, "x,y");
      LimitParser.SetExpression(s);
    } catch (const std::exception&) {
      throw CurveLimitError(FillPlaceHolders(CurveDialogMessages()[26], {text}));
    }
    // Only the first six parameter names of the curve can be used in a limit;
    // any other name counts as 0.
    for (int k = 1; k <= 6; ++k) {
      LimitParser.V[k] = 0;
      if (LimitParser.VName[k].empty()) continue;
      for (int n = 1; n <= 6; ++n) {
        if (Parser.VName[n] == LimitParser.VName[k]) {
          LimitParser.V[k] = Parser.V[n];
          break;
        }
      }
    }
    if (!LimitParser.TryGetValue(v) || !std::isfinite(v))
      throw CurveLimitError(FillPlaceHolders(CurveDialogMessages()[27], {text}));
    return v;
  };
  double lo = limitValue(m.CXmin[i]);
  double hi = limitValue(m.CXmax[i]);
  C_Xmin = lo;
  C_Xmax = hi;
}

bool CurveGenerator::MakeDots(FigureModel& m, const std::string& equation, int i, UserQuestions& ui) {
  if (!ValidSeries(i)) return false;
  std::string eq = equation;
  ReplaceAll(eq, "\\", "/");
  eq = LowerCase(eq.substr(0, eq.find('?')));
  ReplaceAll(eq, "#", Settler);
  const bool xOfY = Caption == " x =";
  if (xOfY) std::replace(eq.begin(), eq.end(), 'y', 'x');

  Parser.VName[8] = kVariableName;
  Parser.ErrMsg.clear();
  FormulaError.clear();
  try {
    Parser.SetExpression(eq);
  } catch (const std::exception& e) {
    // The parser names bracket and syntax faults itself; a malformed number
    // or operand only carries the conversion error's own text.
    std::string caption = Parser.ErrMsg.empty() ? std::string(e.what()) : Parser.ErrMsg;
    FormulaError = caption;
    if (ui.Ask(ReferSyntaxQuestion, caption, Buttons::YesNo) == Answer::Yes) ui.Tell(Parser.HelpText());
    return false;
  }

  // Precision 0 means the default; so does a value that cannot be a number
  // of divisions.
  double& precision = m.Precision[i];
  if (!(precision > 0)) precision = kDefaultPrecision;
  const int mode = m.CurveMode[i];
  const int n = PointCount(mode, precision);

  for (int k = 1; k <= 7; ++k) Parser.V[k] = m.p[i][k];
  const int axis = xOfY && mode == 0 ? YAxisOf(m, i) : XAxisOf(m, i);
  const double a = C_Xmin, b = C_Xmax;
  // Geometric spacing needs two positive ends; otherwise the points are
  // spaced evenly and the axis leaves out those it cannot show.
  const bool geometric = m.logarithm[axis] == 1 && a > 0 && b > 0;
  const bool tIsX = !xOfY || mode != 0;

  m.ResizePoints(i, n);
  m.NumData[i] = n;
  OneBased<double>& tArray = tIsX ? m.GX[i] : m.GY[i];
  OneBased<double>& vArray = tIsX ? m.GY[i] : m.GX[i];
  const double decades = geometric ? std::log10(b / a) : 0;
  for (int j = 1; j <= n; ++j) {
    double t = geometric ? GeometricPoint(a, b, decades, j - 1, n - 1) : a + (j - 1) * (b - a) / (n - 1);
    Parser.V[8] = t;
    double v;
    if (!Parser.TryGetValue(v) || !std::isfinite(v)) v = MissingValue;
    tArray[j] = t;
    vArray[j] = v;
  }
  return true;
}

bool CurveGenerator::RegenerateCurve(FigureModel& m, int i, UserQuestions& ui) {
  if (!ValidSeries(i)) return false;
  const std::string& text = m.DataSeries[i];
  // The formula runs up to the replacement part "<...>", or up to the name
  // part "?..." when a definition holds no replacement.
  std::size_t lt = text.find('<');
  std::string e = text.substr(0, lt == std::string::npos ? text.find('?') : lt);
  std::string r;
  if (lt != std::string::npos) {
    std::size_t gt = text.find('>', lt + 1);
    r = text.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1);
  }
  Settler = "(" + r + ")";
  ReplaceAll(e, "#", Settler);

  Caption = " y =";
  if (e.find("x = ") != std::string::npos) {
    Caption = " x =";
    std::replace(e.begin(), e.end(), 'y', 'x');
  }
  std::size_t eq = e.find('=');
  UsersEquation = e.substr(eq == std::string::npos ? 0 : eq + 1, kMaxFormulaLength);
  ReplaceAll(UsersEquation, "\\", "/");

  Parser.DetectVariables(UsersEquation, "x, y");
  ApplyCommonParameters(m, i, Parser);
  Parser.VName[8] = kVariableName;
  try {
    GetLimitValue(m, i);
  } catch (const CurveLimitError& err) {
    ui.Tell(err.what(), "Quillplot", MessageKind::Error);
    return false;
  }
  return MakeDots(m, UsersEquation, i, ui);
}

void ApplyCommonParameters(FigureModel& m, int i, const TMathsParser& parser) {
  if (!ValidSeries(i)) return;
  for (int g = 1; g <= 6; ++g) {
    if (m.gvName[g].empty()) continue;
    for (int k = 1; k <= 6; ++k) {
      if (parser.VName[k] == m.gvName[g]) m.p[i][k] = m.gvValue[g];
    }
  }
}

bool IsFormulaCurve(const FigureModel& m, int i) {
  if (!ValidSeries(i)) return false;
  const std::string& text = m.DataSeries[i];
  if (text.find_first_of("<+*") == std::string::npos) return false;
  std::error_code ec;
  if (std::filesystem::is_regular_file(text, ec)) return false;
  std::size_t sep = text.find_last_of("/\\");
  std::string name = sep == std::string::npos ? text : text.substr(sep + 1);
  if (!m.FigDir.empty() && !name.empty() &&
      std::filesystem::is_regular_file(std::filesystem::path(m.FigDir) / name, ec))
    return false;
  return true;
}
