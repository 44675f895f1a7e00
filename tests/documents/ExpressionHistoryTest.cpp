// The curve dialog's formula list in the settings file.
#include <gtest/gtest.h>

#include "model/ExpressionHistory.h"
#include "model/IniFile.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ExpressionHistory, WithoutAnyGivesTheFirstFormula) {
  TempFolder dir;
  EXPECT_EQ(LoadExpressionHistory(dir.Path("none.ini")), std::vector<std::string>{"a * x + b"});
}

TEST(ExpressionHistory, KeysInOrderSkippingEmptyOnes) {
  TempFolder dir;
  const std::string path = dir.Write("q.ini", "[Expressions]\n1=b*x  <>  ?\n0=a*x  <>  ?\n2=\n3=c*x\n");
  // Keys are read in numeric order, not file order: key 1 comes before 0 in the file but after it
  // here, and the empty key 2 leaves no entry.
  EXPECT_EQ(LoadExpressionHistory(path), (std::vector<std::string>{"a*x  <>  ?", "b*x  <>  ?", "c*x"}));
}

TEST(ExpressionHistory, SavesTenDistinctFormulasAndKeepsTheOtherSections) {
  TempFolder dir;
  const std::string path = dir.Write("q.ini", "[Options]\nHeight=500\n[Expressions]\n9=old\n");
  std::vector<std::string> items{"a*x  <>  ?", "  <>  ?", "a*x  <>  ?"};
  // Fifteen items in all. The duplicate and the bare "  <>  ?" do not come back, so the ten kept
  // are the first formula and x^0 to x^8, while x^9 to x^11 fall past the limit.
  for (int k = 0; k < 12; ++k) items.push_back("x^" + std::to_string(k));
  ASSERT_TRUE(SaveExpressionHistory(path, items));
  const std::vector<std::string> back = LoadExpressionHistory(path);
  ASSERT_EQ(back.size(), 10u);
  EXPECT_EQ(back[0], "a*x  <>  ?");
  EXPECT_EQ(back[1], "x^0");
  EXPECT_EQ(back[9], "x^8");
  // Reading the file again as a whole shows that the Options section survived the rewrite.
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.ReadInteger("Options", "Height", 0), 500);
}

}  // namespace
