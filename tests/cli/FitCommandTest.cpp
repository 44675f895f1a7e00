/*
 * Runs the built program with "--fit" on small data files and checks what it prints: the JSON
 * object on standard output after a successful fit, or a single "quillplot: " line on standard
 * error with exit status 1 or 2. FitCommandRun writes its three data files into a fresh TempFolder
 * in SetUp before each test runs. Fit puts "--fit" before the test's words and starts the program.
 * Output checks that the run succeeded without writing to standard error, then parses the JSON.
 * Keys lists an object's member names so tests can compare them with an expected list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/MiniJson.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs "quillplot --fit ..." on data files written into a fresh folder.
class FitCommandRun : public testing::Test {
 protected:
  // decay.txt starts with a header line of words, so it yields 21 points. line.txt lies exactly on
  // y = 2x + 1, and zero.txt starts at x = 0 for the cases that refuse a zero or negative x.
  void SetUp() override {
    // y = 2 exp(-x/2) at x = 0, 0.5, .., 10; a third column of 10 y.
    std::ofstream exp(Path("decay.txt"));
    // 17 significant digits write each double so that it reads back unchanged, which lets fits on
    // exact data reach errors below 1e-9.
    exp.precision(17);
    exp << "x y 10y\n";
    for (int k = 0; k <= 20; ++k) {
      const double x = 0.5 * k, y = 2 * std::exp(-0.5 * x);
      exp << x << ' ' << y << ' ' << 10 * y << '\n';
    }
    Write("line.txt", "1 3\n2 5\n3 7\n");
    Write("zero.txt", "0 1\n1 2\n2 3\n");
  }
  std::string Path(const std::string& name) const { return folder.Path(name); }
  void Write(const std::string& name, const std::string& text) const { folder.Write(name, text); }

  // The words are taken by value, so inserting "--fit" at the front does not change the caller's
  // list.
  ProgramRun Fit(std::vector<std::string> words) const {
    words.insert(words.begin(), "--fit");
    return RunProgram(QP_BINARY, words);
  }
  // The JSON object printed by a successful run.
  static Json Output(const ProgramRun& run) {
    // Non-fatal EXPECTs are used because gtest's fatal ASSERTs only work in functions returning
    // void. A failed parse still marks the test as failed.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = JsonReader::Parse(run.out);
    EXPECT_TRUE(json.has_value()) << run.out;
    return json.value_or(Json{});
  }
  // Names come back in the order the parsed object holds them, so a comparison with a list checks
  // their order as well as their names.
  static std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.members) keys.push_back(k);
    return keys;
  }

  TempFolder folder{"qp_fitcmd_"};
  // The folder itself is passed as a data file in one of the exit-2 cases.
  fs::path dir = folder.Root();
};

TEST_F(FitCommandRun, NonlinearFitPrintsParametersErrorsRmseConvergedPassesPointsAndReport) {
  const Json j = Output(Fit({"a*exp(-b*x)", Path("decay.txt")}));
  // The keys are compared as an ordered list, so the printed order of the members is part of what
  // this test requires.
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"parameters", "errors", "rmse", "converged", "passes", "points",
                                               "report"}));
  EXPECT_EQ(Keys(j["parameters"]), (std::vector<std::string>{"a", "b"}));
  EXPECT_NEAR(j["parameters"]["a"].number, 2, 1e-9);
  EXPECT_NEAR(j["parameters"]["b"].number, 0.5, 1e-9);
  EXPECT_EQ(Keys(j["errors"]), (std::vector<std::string>{"a", "b"}));
  EXPECT_LT(j["errors"]["a"].number, 1e-9);  // exact data
  EXPECT_LT(j["rmse"].number, 1e-10);
  EXPECT_EQ(j["converged"].type, Json::Type::Boolean);
  EXPECT_TRUE(j["converged"].boolean);
  EXPECT_EQ(j["points"].number, 21);  // the header line is a missing point
  const int passes = static_cast<int>(j["passes"].number);
  EXPECT_GT(passes, 3);
  EXPECT_LT(passes, 1000);
  const std::string& report = j["report"].text;
  // Report lines end in "\r\n", and each parameter is printed with ten decimals.
  EXPECT_EQ(report.rfind("y = a*exp(-b*x)\r\na = 2.0000000000\r\nb = 0.5000000000\r\n", 0), 0u) << report;
  EXPECT_NE(report.find("Iterated " + std::to_string(passes) + " times."), std::string::npos) << report;
}

TEST_F(FitCommandRun, StartFixRangeColumnsAndIterationOptions) {
  // A fixed parameter keeps its start value; parameters not given start at 1.
  Json j = Output(Fit({"a*exp(-b*x)+c", Path("decay.txt"), "--start", "c=0.25,b=0.7", "--fix", "c"}));
  EXPECT_EQ(j["parameters"]["c"].number, 0.25);
  EXPECT_EQ(Keys(j["errors"]), (std::vector<std::string>{"a", "b"}));  // none for the fixed c
  j = Output(Fit({"a*x+b", Path("line.txt"), "--fix", "a"}));
  EXPECT_EQ(j["parameters"]["a"].number, 1);
  // With a fixed at 1 on y = 2x + 1, the residuals are x + 1 - b at x = 1, 2, 3. They are smallest
  // at b = mean(2, 3, 4) = 3.
  EXPECT_NEAR(j["parameters"]["b"].number, 3, 1e-9);  // the best b for a slope of 1

  j = Output(Fit({"a*exp(-b*x)", Path("decay.txt"), "--from", "2", "--to=4.5"}));
  // Both bounds are included: x = 2, 2.5, 3, 3.5, 4, 4.5 makes 6 points. The "--to=4.5" form is
  // accepted beside the separate-word form.
  EXPECT_EQ(j["points"].number, 6);

  j = Output(Fit({"a*exp(-b*x)", Path("decay.txt"), "--columns", "1,3"}));
  // Column 3 holds 10y, so the fitted amplitude is 20 instead of 2.
  EXPECT_NEAR(j["parameters"]["a"].number, 20, 1e-8);

  j = Output(Fit({"a*exp(-b*x)", Path("decay.txt"), "--iterations", "20"}));
  EXPECT_EQ(j["passes"].number, 22);  // three passes a step, the first past 20 stops, then the RMSE
  EXPECT_NE(j["report"].text.find("Iterated 22 times."), std::string::npos);
  EXPECT_FALSE(j["converged"].boolean);
}

TEST_F(FitCommandRun, ErrorsAreTheStandardErrorsOfTheLeastSquaresLine) {
  // For a straight line they have a closed form: s^2 / Sxx for the slope and
  // s^2 (1/n + mean(x)^2 / Sxx) for the intercept, s^2 = SSR / (n - 2).
  const std::vector<double> xs = {1, 2, 3, 4, 5}, ys = {3.1, 4.8, 7.15, 9, 10.95};
  std::string text;
  for (std::size_t k = 0; k < xs.size(); ++k) text += std::to_string(xs[k]) + " " + std::to_string(ys[k]) + "\n";
  Write("noisy.txt", text);
  // mx is the mean of xs, 1 to 5, and n is a double so that 1 / n does not truncate.
  const double n = 5, mx = 3;
  double sxx = 0, sxy = 0, my = 0;
  for (double y : ys) my += y / n;
  for (std::size_t k = 0; k < xs.size(); ++k) sxx += (xs[k] - mx) * (xs[k] - mx), sxy += (xs[k] - mx) * (ys[k] - my);
  const double slope = sxy / sxx, intercept = my - slope * mx;
  double ssr = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) ssr += std::pow(ys[k] - slope * xs[k] - intercept, 2);
  // The residual variance takes n - 2 degrees of freedom because the two parameters a and b are
  // fitted.
  const double s2 = ssr / (n - 2);

  const Json j = Output(Fit({"a*x+b", Path("noisy.txt")}));
  EXPECT_NEAR(j["parameters"]["a"].number, slope, 1e-12);
  EXPECT_NEAR(j["errors"]["a"].number, std::sqrt(s2 / sxx), 1e-12);
  EXPECT_NEAR(j["errors"]["b"].number, std::sqrt(s2 * (1 / n + mx * mx / sxx)), 1e-12);
}

// The MGH10 problem of the NIST reference set from its first start ends by
// the limit of passes with a curvature matrix so nearly singular that a
// diagonal of its inverse comes out -0 or below: that error cannot be
// computed and is null, never "-0".
TEST_F(FitCommandRun, ErrorThatCannotBeComputedIsNullNeverMinusZero) {
  const double ys[] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                       8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
  std::string text;
  for (int k = 0; k < 16; ++k) text += std::to_string(50 + 5 * k) + " " + std::to_string(ys[k]) + "\n";
  Write("mgh10.txt", text);
  const ProgramRun run =
      Fit({"a*exp(b/(x+c))", Path("mgh10.txt"), "--start", "a=2,b=400000,c=25000", "--iterations", "1000"});
  const Json j = Output(run);
  EXPECT_FALSE(j["converged"].boolean);
  // These searches look in the raw text because parsing would turn -0 into a number that equals 0;
  // only the printed text shows the sign.
  EXPECT_EQ(run.out.find("-0,"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("-0}"), std::string::npos) << run.out;
  int nulls = 0;
  for (const auto& [name, error] : j["errors"].members) {
    if (error.type == Json::Type::Null) {
      ++nulls;
      continue;
    }
    EXPECT_GT(error.number, 0) << name;
  }
  EXPECT_GE(nulls, 1) << run.out;
}

TEST_F(FitCommandRun, QuestionsAndWarningsOfTheFitStayOffStandardError) {
  // b has no influence: every step meets a singular matrix, and the fit goes on.
  const Json j = Output(Fit({"a*x+0*b", Path("line.txt")}));
  // On line.txt, sum x·y = 3 + 10 + 21 = 34 and sum x² = 1 + 4 + 9 = 14. Output also requires
  // standard error to stay empty while every step meets a singular matrix.
  EXPECT_NEAR(j["parameters"]["a"].number, 34.0 / 14, 1e-9);  // sum of x y over sum of x squared
}

TEST_F(FitCommandRun, LinearRegressionPrintsABRAndReport) {
  // The straight line is given either by leaving out the formula or as "A * X + B". K is passed
  // either as a separate word or after "=".
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{Path("line.txt"), "--linear", "0"},
        std::vector<std::string>{"A * X + B", Path("line.txt"), "--linear=0"}}) {
    const Json j = Output(Fit(words));
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"a", "b", "r", "report"}));
    EXPECT_NEAR(j["a"].number, 2, 1e-12);
    EXPECT_NEAR(j["b"].number, 1, 1e-12);
    EXPECT_NEAR(j["r"].number, 1, 1e-12);
    // The r line has two spaces after "=", and the whole report is compared exactly.
    EXPECT_EQ(j["report"].text, "y = a * x + b\r\na = 2.0000000000\r\nb = 1.0000000000\r\nr =  1.0000000000\r\n");
  }
}

TEST_F(FitCommandRun, ConstantDataFitWithoutCorrelationCoefficient) {
  // All y-values are equal, so the best line is flat: a = 0, b = 0.1. r comes out as JSON null.
  Write("flat.txt", "1 0.1\n2 0.1\n7 0.1\n");
  const Json j = Output(Fit({Path("flat.txt"), "--linear", "0"}));
  EXPECT_EQ(j["r"].type, Json::Type::Null);
  EXPECT_EQ(j["a"].number, 0);
  EXPECT_EQ(j["b"].number, 0.1);
  EXPECT_EQ(j["report"].text,
            "y = a * x + b\r\na = 0.0000000000\r\nb = 0.1000000000\r\nr = undefined (all y-values are equal)\r\n");
}

TEST_F(FitCommandRun, FitsThatCannotBeDoneExitOneWithTheReason) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // Each case can be read but cannot be fitted. With no "--to", the message names the upper bound
  // as INF. Using "--from 1 --to 1" keeps only the point at x = 1.
  const std::vector<Case> cases = {
      {{Path("zero.txt"), "--linear", "2"},
       "Because at least one x-value of the data series is negative, this equation cannot be used. Please try "
       "another one."},
      {{Path("zero.txt"), "--linear", "4"},
       "Because at least one x-value of the data series is 0, this equation cannot be used. Please try another one."},
      {{"a*exp(-b*x)", Path("decay.txt"), "--from", "100"}, "No point of data series 1 lies between 100 and INF."},
      {{"a*x+b", Path("decay.txt"), "--from", "1", "--to", "1"}, "The fit needs at least 2 points"},
      {{"a*x", Path("decay.txt"), "--fix", "a"}, "Every parameter is fixed"},
      {{"a*ln(x)", Path("zero.txt")}, "The formula cannot be evaluated at x = 0"},
  };
  // Each case must print nothing on standard output and exactly one line on standard error,
  // starting with "quillplot: " followed by the reason.
  for (const Case& c : cases) {
    const ProgramRun run = Fit(c.words);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("quillplot: " + c.message, 0), 0u) << run.err;
  }
}

TEST_F(FitCommandRun, BadFormulaFileOrOptionExitTwoWithOneLine) {
  Write("words.txt", "no numbers here\nat all\n");
  // Each case is a usage error: a formula that cannot be read; a data file that is missing, is a
  // folder or has no numbers; a missing or extra operand; an unknown option; bad columns; a start
  // or fix naming something that is no parameter; a bound that is not a number or has no value;
  // zero iterations; an unknown K; or an option that cannot go with --linear.
  const std::vector<std::vector<std::string>> cases = {
      {"a*x+", Path("line.txt")},
      {"a*x", Path("missing.txt")},
      {"a*x", dir.string()},
      {"a*x", Path("words.txt")},
      {"a*x"},
      {"a*x", Path("line.txt"), "extra"},
      {"a*x", Path("line.txt"), "--bogus", "1"},
      {"a*x", Path("line.txt"), "--columns", "0,2"},
      {"a*x", Path("line.txt"), "--columns", "1"},
      {"a*x", Path("line.txt"), "--start", "q=1"},
      {"a*x", Path("line.txt"), "--start", "a"},
      {"a*x", Path("line.txt"), "--fix", "x"},
      {"a*x", Path("line.txt"), "--from", "two"},
      {"a*x", Path("line.txt"), "--to"},
      {"a*x", Path("line.txt"), "--iterations", "0"},
      {Path("line.txt"), "--linear", "6"},
      {"a*x^b", Path("line.txt"), "--linear", "0"},
      {Path("line.txt"), "--linear", "0", "--start", "a=1"},
  };
  for (const auto& words : cases) {
    const ProgramRun run = Fit(words);
    // PrintToString shows the failing case's words in the message.
    EXPECT_EQ(run.status, 2) << testing::PrintToString(words);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("quillplot: ", 0), 0u) << run.err;
  }
}

// "y = a*x+b" once fitted a parameter named "y=a", and "a*x <> ?c" one
// named "x<>?c": signs that name no parameter are refused as the parser
// refuses them anywhere.
TEST_F(FitCommandRun, SignsThatNameNoParameterAreRefusedWithTheParsersMessage) {
  for (const char* formula : {"y = a*x+b", "a*x <> ?c", "a*x, b"}) {
    const ProgramRun run = Fit({formula, Path("line.txt")});
    EXPECT_EQ(run.status, 2) << formula;
    EXPECT_EQ(run.out, "") << formula;
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("quillplot: the formula '" + std::string(formula) + "' cannot be read: ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("The expression is improper. Please check it."), std::string::npos) << run.err;
  }
}

TEST_F(FitCommandRun, HelpSaysWhereParametersStart) {
  // Help goes to standard output with exit status 0, and it states the default start value and the
  // --linear option.
  const ProgramRun run = Fit({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("every parameter not given starts at 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--linear K"), std::string::npos);
}

}  // namespace
