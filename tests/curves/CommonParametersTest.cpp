/*
 * Tests how a figure's common parameters, held in FigureModel's parallel gvName and gvValue slots,
 * become rows of text for display and are stored back from typed rows. Each test starts from a new
 * model set up by SetInitialParameters. Display leaves any slot without a name blank, even when it
 * holds a value. Storing trims both fields, keeps letter case, reads numbers with the current
 * decimal separator, and on a value that is not a number throws ConversionError. In that case
 * every slot the test checks is left as it was.
 */
#include "maths/CommonParameters.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/FigureModel.h"
#include "model/TextFields.h"

namespace {

class CommonParametersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_ = std::make_unique<FigureModel>();
    m_->SetInitialParameters();
  }
  std::unique_ptr<FigureModel> m_;
};

TEST_F(CommonParametersTest, RowsShowNamedSlotsOnly) {
  m_->gvName[2] = "k";
  m_->gvValue[2] = 2.5;
  m_->gvValue[4] = 7;  // a value without a name is not shown
  m_->gvName[6] = "T0";
  m_->gvValue[6] = 1e-20;
  CommonParameterRows rows = CommonParameterRowsToShow(*m_);
  EXPECT_EQ(rows[2].name, "k");
  EXPECT_EQ(rows[2].value, "2.5");
  EXPECT_EQ(rows[4].name, "");
  EXPECT_EQ(rows[4].value, "");
  EXPECT_EQ(rows[6].name, "T0");
  // A very small value is shown in exponent form with a capital E.
  EXPECT_EQ(rows[6].value, "1E-20");
}

TEST_F(CommonParametersTest, TypedRowsAreTakenTrimmed) {
  m_->gvName[3] = "old";
  m_->gvValue[3] = 4;
  CommonParameterRows rows;
  rows[1] = {" k ", " 2.5 "};
  rows[2] = {"K", "3"};
  // A name of blanks trims to empty, which clears the name but still leaves the old value 4 in
  // place.
  rows[3] = {"  ", "99"};  // clearing the name keeps the value
  rows[5] = {"\tT0", "-1e-3"};
  StoreCommonParameterRows(*m_, rows);
  EXPECT_EQ(m_->gvName[1], "k");
  EXPECT_EQ(m_->gvValue[1], 2.5);
  EXPECT_EQ(m_->gvName[2], "K");  // letter case is kept: 'K' and 'k' are two names
  EXPECT_EQ(m_->gvValue[2], 3);
  EXPECT_EQ(m_->gvName[3], "");
  EXPECT_EQ(m_->gvValue[3], 4);
  EXPECT_EQ(m_->gvName[5], "T0");
  EXPECT_EQ(m_->gvValue[5], -1e-3);
}

TEST_F(CommonParametersTest, ValuesFollowTheLocaleSeparator) {
  SetDecimalSeparator(',');
  CommonParameterRows rows;
  rows[1] = {"k", "2,5"};
  StoreCommonParameterRows(*m_, rows);
  // Put back straight after the store, before any check, so later tests see a point.
  SetDecimalSeparator('.');
  EXPECT_EQ(m_->gvValue[1], 2.5);
}

TEST_F(CommonParametersTest, AValueThatIsNoNumberTakesNoRowOver) {
  m_->gvValue[2] = 8;
  m_->gvName[3] = "c";
  m_->gvValue[3] = 9;
  CommonParameterRows rows;
  rows[1] = {"a", "1"};
  rows[2] = {"b", "two"};
  rows[3] = {"z", "3"};
  // Row 2's "two" is the refused value; row 1 comes before it and row 3 after it.
  EXPECT_THROW(StoreCommonParameterRows(*m_, rows), ConversionError);
  // Neither the rows before the refused one nor its own name.
  EXPECT_EQ(m_->gvName[1], "");
  EXPECT_EQ(m_->gvValue[1], 0);
  EXPECT_EQ(m_->gvName[2], "");
  EXPECT_EQ(m_->gvValue[2], 8);
  EXPECT_EQ(m_->gvName[3], "c");
  EXPECT_EQ(m_->gvValue[3], 9);
}

}  // namespace
