#include <gtest/gtest.h>

#include <string>

#include "model/FigureModel.h"
#include "model/SeriesSlots.h"
#include "tests/support/FigureSetup.h"

namespace {

// Three (or `n`) stored series, each marked by its number in every value
// that must travel with it.
class SeriesSlots : public ::testing::Test {
 protected:
  void Make(int n) {
    m.SetInitialParameters();
    m.NumDataSeries = static_cast<std::int8_t>(n);
    m.NumLegend = 6;
    for (int i = 1; i <= n; ++i) {
      m.DataSeries[i] = "/data/s" + std::to_string(i) + ".txt";
      m.Yl[i] = i + 1;
      m.LineColor[i] = 0x100 * i;
      m.Spline[i] = i == 3;
      m.Xerlow[i] = i + 10;
      m.DLcol[i] = i + 20;
      m.Z[i] = i + 30;
      m.Zmax[i] = 100.0 * i;
      m.Zdivision[i] = static_cast<std::int8_t>(-i);
      m.p[i][2] = 0.5 * i;
      m.Pfix[i][2] = i == 2;
      SetSeriesPoints(m, i, {{1.0 * i, 2.0 * i}, {3.0 * i, 4.0 * i}});
      m.Erxlow[i].raw().assign(2, 7.0 * i);
      m.DataLabels[i].raw().assign(2, "label" + std::to_string(i));
    }
  }
  // True when slot `slot` holds everything of the series first made as `was`.
  void ExpectSeries(int slot, int was) {
    SCOPED_TRACE("slot " + std::to_string(slot) + " holding series " + std::to_string(was));
    EXPECT_EQ(m.DataSeries[slot], "/data/s" + std::to_string(was) + ".txt");
    EXPECT_EQ(m.Yl[slot], was + 1);
    EXPECT_EQ(m.LineColor[slot], 0x100 * was);
    EXPECT_EQ(m.Spline[slot], was == 3);
    EXPECT_EQ(m.Xerlow[slot], was + 10);
    EXPECT_EQ(m.DLcol[slot], was + 20);
    EXPECT_EQ(m.Z[slot], was + 30);
    EXPECT_EQ(m.Zmax[slot], 100.0 * was);
    EXPECT_EQ(m.Zdivision[slot], -was);
    EXPECT_EQ(m.p[slot][2], 0.5 * was);
    EXPECT_EQ(m.Pfix[slot][2], was == 2);
    ASSERT_EQ(m.NumData[slot], 2);
    EXPECT_EQ(m.GX[slot][2], 3.0 * was);
    EXPECT_EQ(m.GY[slot][1], 2.0 * was);
    EXPECT_EQ(m.Erxlow[slot][1], 7.0 * was);
    EXPECT_EQ(m.DataLabels[slot][2], "label" + std::to_string(was));
  }
  FigureModel m;
};

// Slots 5, 11 and 17 have no line by default, and a curve has no marks: a
// new curve in any slot must still show.
TEST_F(SeriesSlots, ANewCurveInEverySlotHasALineAndNoMarks) {
  Make(0);
  for (int mode = 0; mode <= 2; ++mode) {
    for (int i = 1; i <= NDS; ++i) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", slot " + std::to_string(i));
      m.LineStyle[i] = 0;
      m.DataSeries[i] = "/data/old.txt";
      ResetCurveSlot(m, i, mode);
      EXPECT_GE(m.LineStyle[i], 1);
      EXPECT_EQ(m.MarkStyle[i], 0);
      EXPECT_EQ(m.CurveMode[i], mode);
      EXPECT_TRUE(m.DataSeries[i].empty());
    }
  }
  // A slot whose default line shows keeps its own style.
  ResetCurveSlot(m, 2, 0);
  EXPECT_EQ(m.LineStyle[2], 3);
}

TEST_F(SeriesSlots, MovingUpAndDownCarriesEverythingOfTheSeries) {
  Make(3);
  ASSERT_TRUE(SwapDataSeries(m, 3, true));
  ExpectSeries(2, 3);
  ExpectSeries(3, 2);
  ASSERT_TRUE(SwapDataSeries(m, 1, false));
  ExpectSeries(1, 3);
  ExpectSeries(2, 1);
  EXPECT_EQ(m.Modified[0], 1);
}

TEST_F(SeriesSlots, TheEndsCannotMoveOutward) {
  Make(3);
  EXPECT_FALSE(SwapDataSeries(m, 1, true));
  EXPECT_FALSE(SwapDataSeries(m, 3, false));
  ExpectSeries(1, 1);
  ExpectSeries(3, 3);
}

TEST_F(SeriesSlots, SwappingFourAndFiveRenumbersLegendsFitsAndTheIntegral) {
  Make(6);
  m.Legend[6] = "%4 four\\n%5 five\\n%45 not an indicator of 4\\n%04 four again\\nsize 4%5";
  m.CurveMode[6] = 1;
  m.ObjDataSeries[6] = 5;
  m.Target_of_integral = 4;
  m.SelectedDS = 5;
  ASSERT_TRUE(SwapDataSeries(m, 5, true));
  EXPECT_EQ(m.SelectedDS, 4);
  EXPECT_EQ(m.Legend[6], "%5 four\\n%4 five\\n%45 not an indicator of 4\\n%05 four again\\nsize 4%5");
  EXPECT_EQ(m.ObjDataSeries[6], 4);
  EXPECT_EQ(m.Target_of_integral, 5);
  // And back: the target follows in both directions.
  ASSERT_TRUE(SwapDataSeries(m, 4, false));
  EXPECT_EQ(m.Target_of_integral, 4);
  EXPECT_EQ(m.ObjDataSeries[6], 5);
}

TEST_F(SeriesSlots, RemovingSeriesTwoOfThree) {
  Make(3);
  m.NumDataSeries = 4;  // a fitted curve of series 3 in slot 4
  m.DataSeries[4] = "a*x+b";
  m.CurveMode[4] = 1;
  m.ObjDataSeries[4] = 3;
  m.Xt[3] = 4;
  m.Legend[6] = "%1 one\\n%2 two\\n%3 three\\n%12 twelve\\n";
  m.Legend[7] = "%02 two\\n";
  m.NumLegend = 7;
  m.Target_of_integral = 3;
  ASSERT_TRUE(RemoveDataSeries(m, 2));
  EXPECT_EQ(m.NumDataSeries, 3);
  ExpectSeries(1, 1);
  ExpectSeries(2, 3);
  EXPECT_EQ(m.Xt[2], 4);
  EXPECT_EQ(m.DataSeries[3], "a*x+b");
  EXPECT_EQ(m.ObjDataSeries[3], 2);
  EXPECT_EQ(m.Target_of_integral, 2);
  EXPECT_EQ(m.Legend[6], "%1 one\\n%2 three\\n%11 twelve\\n");
  EXPECT_EQ(m.Legend[7], "");
  // The freed slot is a new series' slot again.
  EXPECT_EQ(m.DataSeries[4], "");
  EXPECT_EQ(m.Xb[4], 1);
  EXPECT_EQ(m.Yl[4], 2);
  EXPECT_EQ(m.Xt[4], 0);
  EXPECT_EQ(m.NumData[4], 0);
  EXPECT_EQ(m.MarkSize[4], 1.5);
  EXPECT_EQ(m.Line_Width[4], 0.2);
  EXPECT_EQ(m.Precision[4], 0.001);
  EXPECT_EQ(m.LineColor[4], DefaultSeriesColor(4));
}

TEST_F(SeriesSlots, RemovalResetsFreedSlotsUpToTwenty) {
  Make(12);
  m.Xerlow[13] = 9;  // left over from an earlier series
  m.Z[20] = 7;
  ASSERT_TRUE(RemoveDataSeries(m, 12));
  for (int i = 12; i <= NDS; ++i) {
    EXPECT_EQ(m.DataSeries[i], "") << i;
    EXPECT_EQ(m.Xerlow[i], 0) << i;
    EXPECT_EQ(m.Z[i], 3) << i;
  }
}

TEST_F(SeriesSlots, AFitWhoseSeriesIsRemovedNamesNoSeries) {
  Make(2);
  m.NumDataSeries = 3;
  m.DataSeries[3] = "a*x";
  m.CurveMode[3] = 2;
  m.ObjDataSeries[3] = 1;
  m.Target_of_integral = 1;
  m.SelectedDS = 1;
  m.ShowValue = 1;
  ASSERT_TRUE(RemoveDataSeries(m, 1));
  EXPECT_EQ(m.ObjDataSeries[2], 0);
  EXPECT_EQ(m.Target_of_integral, 0);
  EXPECT_EQ(m.ShowValue, 0);  // its shown point went with it
}

TEST_F(SeriesSlots, RemovalDropsTheSplineCurvesForTheNextDrawing) {
  Make(3);
  m.NumSplineCurve = 1;
  m.NumDataSeries = 4;
  ASSERT_TRUE(RemoveDataSeries(m, 1));
  EXPECT_EQ(m.NumSplineCurve, 0);
  EXPECT_EQ(m.NumDataSeries, 2);
  EXPECT_FALSE(RemoveDataSeries(m, 3));
}

struct IndicatorCase {
  const char* legend;
  const char* expected;
};

class Indicators : public ::testing::TestWithParam<IndicatorCase> {};

// Series 1 removed: 1 goes, 2.. move down one.
TEST_P(Indicators, RemovingSeriesOne) {
  const auto drop1 = [](int s) { return s == 1 ? 0 : s - 1; };
  EXPECT_EQ(RenumberIndicators(GetParam().legend, drop1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Indicators,
    ::testing::Values(IndicatorCase{"%1 a\\n%12 b", "%11 b"},             // "%1" does not match inside "%12"
                      IndicatorCase{"%01 a\\n%02 b", "%01 b"},            // the two-digit form, kept two digits
                      IndicatorCase{"%10 ten", "%09 ten"},                // never "%9" before a following digit
                      IndicatorCase{"%2 a\\n%1", "%1 a"},                 // a last line without its break
                      IndicatorCase{"text %2\\n%x\\n%", "text %2\\n%x\\n%"},  // no indicator: untouched
                      IndicatorCase{"%1", ""}, IndicatorCase{"", ""},
                      IndicatorCase{"a\\n\\n%3", "a\\n\\n%2"}),
    [](const ::testing::TestParamInfo<IndicatorCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
