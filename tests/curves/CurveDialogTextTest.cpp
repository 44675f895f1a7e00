// The curve dialog's texts: list items, definition texts, parameter names,
// the numbered form that finds unused parameters, and common values.
#include <gtest/gtest.h>

#include "maths/CurveDialogText.h"
#include "model/FigureModel.h"

namespace {

struct SplitCase {
  const char* item;
  const char* formula;
  const char* replacement;
  const char* name;
};

class SplitCurveItemTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCurveItemTest, GivesFormulaReplacementAndName) {
  const SplitCase& c = GetParam();
  const CurveItem item = SplitCurveItem(c.item);
  EXPECT_EQ(item.formula, c.formula);
  EXPECT_EQ(item.replacement, c.replacement);
  EXPECT_EQ(item.name, c.name);
}

INSTANTIATE_TEST_SUITE_P(Items, SplitCurveItemTest,
                         ::testing::Values(SplitCase{"a * exp(-b * #)  <x - c>  ?decay", "a * exp(-b * #)", "x - c", "decay"},
                                           SplitCase{"a * x + b", "a * x + b", "", ""},
                                           SplitCase{"a*x  ?line", "a*x", "", "line"},
                                           SplitCase{"a*x  <>  ?", "a*x", "", ""},
                                           // A name may hold "<" once the replacement is closed.
                                           SplitCase{"k*x  <x-1>  ?a<b", "k*x", "x-1", "a<b"},
                                           SplitCase{"a*x  <x-1", "a*x", "x-1", ""}));

TEST(CurveItemText, RoundTripsThroughTheDefinition) {
  const CurveItem item{"a * exp(-b * #)", "x - c", "decay"};
  EXPECT_EQ(CurveItemText(item), "a * exp(-b * #)  <x - c>  ?decay");
  const std::string definition = CurveDefinitionText(" y =", item);
  EXPECT_EQ(definition, " y = a * exp(-b * #)  <x - c>  ?decay");
  const CurveItem back = SplitCurveItem(TextAfterEquals(definition, 500));
  EXPECT_EQ(back.formula, item.formula);
  EXPECT_EQ(back.replacement, item.replacement);
  EXPECT_EQ(back.name, item.name);
  EXPECT_EQ(TextAfterEquals("a * x + b", 500), "a * x + b");
  EXPECT_EQ(TextAfterEquals(" y = 0123456789", 4), "012");
}

TEST(CurveParameterNames, InOrderOfFirstOccurrenceWithTheReplacement) {
  const ParameterNames names = CurveParameterNames("amp * exp(-b * #)", "x - c");
  EXPECT_EQ(names[1], "amp");
  EXPECT_EQ(names[2], "b");
  EXPECT_EQ(names[3], "c");
  EXPECT_EQ(names[4], "");
  // y is a variable, not a parameter.
  EXPECT_EQ(CurveParameterNames("0.5*y^2+k", "")[1], "k");
  EXPECT_EQ(CurveParameterNames("0.5*y^2+k", "")[2], "");
}

struct UnusedCase {
  const char* formula;
  const char* replacement;
  std::array<const char*, 3> names;  // parameters 1..3
  std::array<bool, 3> unused;        // parameters 1..3
};

class UnusedParametersTest : public ::testing::TestWithParam<UnusedCase> {};

TEST_P(UnusedParametersTest, FixesWhatTheFormulaDoesNotUse) {
  const UnusedCase& c = GetParam();
  ParameterNames names;
  for (int k = 0; k < 3; ++k) names[k + 1] = c.names[k];
  const auto unused = UnusedParameters(c.formula, c.replacement, names);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(unused[k + 1], c.unused[k]) << "parameter " << k + 1;
  // A parameter without a name is never used.
  for (int k = 4; k <= 7; ++k) EXPECT_TRUE(unused[k]);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, UnusedParametersTest,
    ::testing::Values(UnusedCase{"a*x", "", {"a", "b", ""}, {false, true, true}},
                      UnusedCase{"a*#", "x-c", {"a", "c", ""}, {false, false, true}},
                      // Letter case does not matter; the longer name is taken first.
                      UnusedCase{"AB*x + b", "", {"ab", "b", ""}, {false, false, true}},
                      // "e" inside exp and "a" inside arctan or abs are not parameters.
                      UnusedCase{"exp(x)+arctan(x)+abs(x)", "", {"e", "a", ""}, {true, true, true}},
                      // sin is not protected: "s" inside it counts as used.
                      UnusedCase{"sin(x)", "", {"s", "", ""}, {false, true, true}}));

TEST(ConvertToAXstyle, NumbersParametersAndKeepsFunctions) {
  ParameterNames names;
  names[1] = "a";
  names[2] = "c";
  EXPECT_EQ(ConvertToAXstyle("a*cos(x)+C*exp(a)", names), "$1*cos(x)+$2*exp($1)");
}

TEST(CommonParameterValue, ExactNameAfterTrimming) {
  FigureModel m;
  m.SetInitialParameters();
  m.gvName[2] = "k";
  m.gvValue[2] = 2.5;
  EXPECT_EQ(CommonParameterValue(m, "  k ="), 2.5);
  EXPECT_FALSE(CommonParameterValue(m, "K").has_value());
  EXPECT_FALSE(CommonParameterValue(m, "     =").has_value());
}

}  // namespace
