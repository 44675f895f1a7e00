/*
 * Tests the figure model's reset, SetInitialParameters. The tests cover which per-series and
 * global fields it sets back and which it keeps: what a figure file always holds, and session
 * state. They also cover the values a newly constructed model starts with and the ten-step cycle
 * of default series colours. The last test checks that point arrays grow only to the points read,
 * with error-bar and z arrays only where needed, and that ClearPoints gives their memory back.
 */
#include "model/FigureModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Models are large; keep them off the stack.
std::unique_ptr<FigureModel> ResetModel() {
  auto m = std::make_unique<FigureModel>();
  m->SetInitialParameters();
  return m;
}

// In these cases the line style is (series + 1) mod 6, for example 20 gives 21 mod 6 = 3. The mark
// style is 10 + series mod 5, and the colour repeats every ten series. Line and mark share the
// colour.
TEST(FigureModelResetTest, SeriesStylesAndColours) {
  auto m = ResetModel();
  struct Case {
    int series;
    int lineStyle;
    int markStyle;
    std::int32_t colour;
  } cases[] = {
      {1, 2, 11, 0x000000},  {2, 3, 12, 0xFF0000},  {3, 4, 13, 0x0080FF},  {4, 5, 14, 0x00FF00},
      {5, 0, 10, 0x0000FF},  {6, 1, 11, 0x008080},  {10, 5, 10, 0xFF0080}, {11, 0, 11, 0x000000},
      {12, 1, 12, 0xFF0000}, {20, 3, 10, 0xFF0080},
  };
  for (const auto& c : cases) {
    // Tags any failure with the series number.
    SCOPED_TRACE(c.series);
    EXPECT_EQ(m->LineStyle[c.series], c.lineStyle);
    EXPECT_EQ(m->MarkStyle[c.series], c.markStyle);
    EXPECT_EQ(m->LineColor[c.series], c.colour);
    EXPECT_EQ(m->MarkColor[c.series], c.colour);
  }
}

TEST(FigureModelResetTest, LegendSlotMargins) {
  auto m = ResetModel();
  for (int slot = 1; slot <= NL; ++slot) {
    // Slots 2 to 5 get no margin; every other slot gets 2.
    float expected = (slot >= 2 && slot <= 5) ? 0.0f : 2.0f;
    EXPECT_EQ(m->lblMargin[slot], expected) << "slot " << slot;
    EXPECT_EQ(m->LegendLspacing[slot], 5.0f) << "slot " << slot;
  }
}

// Every field starts with a value that is not its default, without a reset before. So each
// expectation below shows that the reset itself wrote the field.
TEST(FigureModelResetTest, ResetsWhatAFigureFileMayLeaveUnset) {
  auto m = std::make_unique<FigureModel>();
  for (int i = 1; i <= NDS; ++i) {
    m->Xb[i] = 7; m->Yl[i] = 7; m->Z[i] = 7; m->ReadStart[i] = 9; m->ReadEnd[i] = 9; m->Skip[i] = 9;
    m->XConvert[i] = 1; m->XConverter[i] = "2*X"; m->Xmult[i] = 3; m->Yoffset[i] = 4;
    m->Line_Width[i] = 1; m->MarkSize[i] = 4; m->Spline[i] = true; m->CurveMode[i] = 2;
    m->CXmin[i] = "-1"; m->CXmax[i] = "c"; m->DataSeries[i] = "old.txt"; m->TrimmedDataSeries[i] = 1;
    m->TimeOfTheFile[i] = 1700000000; m->DLcol[i] = 3; m->DLsize[i] = 20; m->Yerhigh[i] = 4;
    m->p[i][8] = 5; m->Pfix[i][8] = true; m->p[i][1] = 5; m->Pfix[i][1] = true;
    m->lblBorderType[i] = 3; m->lblLeft[i] = 100;
  }
  // Global and per-arrow, per-figure fields get the same treatment as the per-series ones above.
  m->MouseCount = 2; m->DSstep = 0.5f; m->NumArrow = 4; m->NumSplineCurve = 2;
  m->OriginDay[2] = 40000; m->ActiveArrow[22] = true; m->DrawBothHead[1] = true; m->NumVisible[4] = false;
  m->gvName[6] = "k"; m->gvValue[6] = 2.5; m->StripeColor = 0x00FF00; m->For_Math = true; m->AutoOxy = false;
  m->Target_of_integral = 3; m->Int_bx = 1; m->f_Int_a = 2; m->IsCurvePastingReady = true;
  m->BackgroundImage = "bg.png"; m->QueryValue = 7;

  m->SetInitialParameters();

  for (int i = 1; i <= NDS; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->Xb[i], 1); EXPECT_EQ(m->Yl[i], 2); EXPECT_EQ(m->Z[i], 3);
    EXPECT_EQ(m->ReadStart[i], 1); EXPECT_EQ(m->ReadEnd[i], 0); EXPECT_EQ(m->Skip[i], 0);
    EXPECT_EQ(m->XConvert[i], 0); EXPECT_EQ(m->XConverter[i], "1 * X + 0");
    EXPECT_EQ(m->YConverter[i], "1 * Y + 0"); EXPECT_EQ(m->ZConverter[i], "1 * Z + 0");
    EXPECT_EQ(m->Xmult[i], 1); EXPECT_EQ(m->Yoffset[i], 0);
    EXPECT_EQ(m->Line_Width[i], 0.2); EXPECT_EQ(m->MarkSize[i], 1.5);
    EXPECT_FALSE(m->Spline[i]); EXPECT_EQ(m->CurveMode[i], 0);
    EXPECT_EQ(m->CXmin[i], "0"); EXPECT_EQ(m->CXmax[i], "0"); EXPECT_EQ(m->DataSeries[i], "");
    EXPECT_EQ(m->TrimmedDataSeries[i], 0); EXPECT_EQ(m->TimeOfTheFile[i], 0);
    EXPECT_EQ(m->DLcol[i], 0); EXPECT_EQ(m->DLsize[i], 8); EXPECT_EQ(m->Yerhigh[i], 0);
    EXPECT_EQ(m->p[i][1], 0); EXPECT_EQ(m->p[i][8], 0);
    EXPECT_FALSE(m->Pfix[i][1]); EXPECT_FALSE(m->Pfix[i][8]);
    EXPECT_EQ(m->lblBorderType[i], 0); EXPECT_EQ(m->lblLeft[i], 0);
  }
  EXPECT_EQ(m->MouseCount, 0); EXPECT_EQ(m->DSstep, 0); EXPECT_EQ(m->NumArrow, 0);
  EXPECT_EQ(m->NumSplineCurve, 0); EXPECT_EQ(m->OriginDay[2], 0);
  EXPECT_FALSE(m->ActiveArrow[22]); EXPECT_FALSE(m->DrawBothHead[1]); EXPECT_TRUE(m->NumVisible[4]);
  EXPECT_EQ(m->gvName[6], ""); EXPECT_EQ(m->gvValue[6], 2.5);  // the value comes from the file
  EXPECT_EQ(m->StripeColor, 0xFFFFFF); EXPECT_FALSE(m->For_Math); EXPECT_TRUE(m->AutoOxy);
  EXPECT_EQ(m->Target_of_integral, 0); EXPECT_EQ(m->Int_bx, -9999); EXPECT_EQ(m->f_Int_a, -9999);
  EXPECT_FALSE(m->IsCurvePastingReady); EXPECT_EQ(m->BackgroundImage, ""); EXPECT_EQ(m->QueryValue, 1.0f);
}

// These fields are changed on a model that was never reset. They must come through
// SetInitialParameters unchanged.
TEST(FigureModelResetTest, LeavesWhatTheFigureFileAlwaysHoldsAndTheSessionState) {
  auto m = std::make_unique<FigureModel>();
  m->Xt[4] = 3; m->Yr[4] = 5; m->PaintBelow[4] = true; m->Precision[4] = 10.2; m->ObjDataSeries[4] = 2;
  m->Gmax[2] = 50; m->Gmin[3] = -5; m->logarithm[1] = 1; m->Gdivision[4] = 7;
  m->Legend[6] = "%legend"; m->NumLegend = 6;
  m->Zmax[9] = 3; m->Zmin[9] = -3; m->Zdivision[9] = 12;
  m->NumDataSeries = 4; m->NumData[4] = 33; m->gvValue[1] = 9; m->Gval[1] = "7";
  m->NumFigure = 1; m->ShowValue = 5;

  m->SetInitialParameters();

  EXPECT_EQ(m->Xt[4], 3); EXPECT_EQ(m->Yr[4], 5); EXPECT_TRUE(m->PaintBelow[4]);
  EXPECT_EQ(m->Precision[4], 10.2); EXPECT_EQ(m->ObjDataSeries[4], 2);
  EXPECT_EQ(m->Gmax[2], 50); EXPECT_EQ(m->Gmin[3], -5); EXPECT_EQ(m->logarithm[1], 1); EXPECT_EQ(m->Gdivision[4], 7);
  EXPECT_EQ(m->Legend[6], "%legend"); EXPECT_EQ(m->NumLegend, 6);
  EXPECT_EQ(m->Zmax[9], 3); EXPECT_EQ(m->Zmin[9], -3); EXPECT_EQ(m->Zdivision[9], 12);
  EXPECT_EQ(m->NumDataSeries, 4); EXPECT_EQ(m->NumData[4], 33); EXPECT_EQ(m->gvValue[1], 9);
  EXPECT_EQ(m->Gval[1], "7");
  EXPECT_EQ(m->ShowValue, 5);  // kept while another figure than the first is current

  // With the first figure current, the same reset does clear ShowValue.
  m->NumFigure = 0;
  m->SetInitialParameters();
  EXPECT_EQ(m->ShowValue, 0);
}

// The constructor alone, without a reset, sets the z bounds to ±1e13 and the date format to "m/d".
TEST(FigureModelTest, ProgramStartValues) {
  auto m = std::make_unique<FigureModel>();
  for (int i = 1; i <= NDS; ++i) {
    EXPECT_EQ(m->Zmax[i], 1e13);
    EXPECT_EQ(m->Zmin[i], -1e13);
  }
  EXPECT_EQ(m->DefDataDir, "");
  EXPECT_EQ(m->DateFormat, "m/d");
}

TEST(FigureModelTest, DefaultColoursRepeatEveryTenSeries) {
  // Series i and i + 10 get the same colour for every i from 1 to 10.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(DefaultSeriesColor(i + 10), DefaultSeriesColor(i)) << i;
  EXPECT_EQ(DefaultSeriesColor(0), DefaultSeriesColor(10));  // folded, never outside the table
}

// A figure with three series of 1000 points holds what those points need and
// not the full 100000 entries per series.
TEST(FigureModelTest, PointMemoryFollowsThePointsRead) {
  // A single array of 100000 doubles takes 800000 bytes, well above the 300 KiB bound below. The
  // bound therefore fails if any series is given full-size arrays.
  auto m = ResetModel();
  m->NumDataSeries = 3;
  for (int i = 1; i <= 3; ++i) {
    m->ResizePoints(i, 1000);
    m->NumData[i] = 1000;
  }
  // Once an error-bar column is set, resizing series 2 again must add its error arrays. Series 1,
  // without one, keeps none.
  m->Yerlow[2] = 4;  // one series with error bars
  m->ResizePoints(2, 1000);

  std::size_t bytes = 0;
  for (int i = 1; i <= NDS; ++i) {
    // Capacity is counted rather than size, so memory reserved beyond the points read also counts
    // against the bound.
    bytes += sizeof(double) * (m->GX[i].raw().capacity() + m->GY[i].raw().capacity() + m->GZ[i].raw().capacity() +
                               m->Erxlow[i].raw().capacity() + m->Erylow[i].raw().capacity() +
                               m->Erxhigh[i].raw().capacity() + m->Eryhigh[i].raw().capacity());
    bytes += sizeof(std::string) * m->DataLabels[i].raw().capacity();
    bytes += sizeof(std::int32_t) * (m->GXs[i].raw().capacity() + m->GYs[i].raw().capacity());
  }
  EXPECT_LT(bytes, 300u * 1024u);
  EXPECT_EQ(m->GX[3].size(), 1000);
  EXPECT_EQ(m->Erylow[2].size(), 1000);
  EXPECT_EQ(m->Erylow[1].size(), 0);  // no error-bar column, no array
  EXPECT_EQ(m->GZ[1].size(), 0);      // scatter mode keeps no z

  // ClearPoints must release the memory, not just empty the arrays, and it sets the point count to
  // zero.
  m->ClearPoints(2);
  EXPECT_EQ(m->GX[2].raw().capacity(), 0u);
  EXPECT_EQ(m->Erylow[2].raw().capacity(), 0u);
  EXPECT_EQ(m->NumData[2], 0);
}

}  // namespace
