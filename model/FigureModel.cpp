/*
 * Sets up the figure model's start-up and per-figure defaults and answers small questions about
 * its series. The constructor gives the values needed at program start. SetInitialParameters
 * resets the per-figure state before a figure is read and calls ResetSeriesDefaults for each
 * series slot. ClearPoints and ResizePoints manage the point arrays of one series, creating the
 * optional arrays only when the series uses them.
 */
#include "model/FigureModel.h"

namespace {
// Range texts of a curve that take the range of the axis.
const std::string kWholeAxis = "0";
constexpr std::int32_t kSeriesColors[10] = {0x000000, 0xFF0000, 0x0080FF, 0x00FF00, 0x0000FF,
                                            0x008080, 0x00FFFF, 0x008000, 0xFF8080, 0xFF0080};
}

// Index 0 folds to ((-1 % 10) + 10) % 10 = 9, the last entry, and index 15 folds to 4, the entry
// of series 5.
std::int32_t DefaultSeriesColor(int i) {
  // Series 11..20 repeat the colours of 1..10; any other number is folded
  // into the same cycle rather than read outside the table.
  return kSeriesColors[((i - 1) % 10 + 10) % 10];
}

FigureModel::FigureModel() {
  for (int i = 1; i <= NDS; ++i) {
    Zmax[i] = 1e13;
    Zmin[i] = -1e13;
  }
  for (int a = 1; a <= 4; ++a) NumVisible[a] = true;
}

void FigureModel::SetInitialParameters() {
  MouseCount = 0;
  // ShowValue is cleared only while figure 0 is current; other figures keep their value.
  if (NumFigure == 0) ShowValue = 0;
  DSstep = 0;
  NumArrow = 0;
  NumSplineCurve = 0;
  for (int i = 1; i <= NDS; ++i) {
    ResetSeriesDefaults(i);
    LegendLspacing[i] = 5.0f;
    // Slots 2..5 get no label margin, and every other slot gets a margin of 2.
    lblMargin[i] = (i >= 2 && i <= 5) ? 0.0f : 2.0f;
    lblLeft[i] = lblTop[i] = lblWidth[i] = lblHeight[i] = 0;
    lblBorderType[i] = 0;
  }
  OriginDay[1] = OriginDay[2] = 0;
  for (int a = 1; a <= MaxNA + 2; ++a) {
    ActiveArrow[a] = false;
    DrawBothHead[a] = false;
  }
  for (int a = 1; a <= 4; ++a) NumVisible[a] = true;
  for (int g = 1; g <= 6; ++g) gvName[g].clear();
  StripeColor = 0xFFFFFF;
  For_Math = false;
  AutoOxy = true;
  Target_of_integral = 0;
  Int_ax = Int_bx = Int_ay = Int_by = -9999;
  f_Int_a = f_Int_b = -9999;
  IsCurvePastingReady = false;
  BackgroundImage.clear();
  QueryValue = 1.0f;
}

void FigureModel::ResetSeriesDefaults(int i) {
  Xb[i] = 1;
  Yl[i] = 2;
  Z[i] = 3;
  ReadStart[i] = 1;
  ReadEnd[i] = 0;
  Skip[i] = 0;
  XConvert[i] = YConvert[i] = ZConvert[i] = 0;
  XConverter[i] = "1 * X + 0";
  YConverter[i] = "1 * Y + 0";
  ZConverter[i] = "1 * Z + 0";
  Xmult[i] = 1;
  Xoffset[i] = 0;
  Ymult[i] = 1;
  Yoffset[i] = 0;
  // Line styles cycle with period 6 and marks with period 5: series 1 gets LineStyle 2 and
  // MarkStyle 11, and series 5 gets 0 and 10.
  LineStyle[i] = (i + 1) % 6;
  Line_Width[i] = 0.2;
  MarkSize[i] = 1.5;
  Spline[i] = false;
  CurveMode[i] = 0;
  CXmin[i] = kWholeAxis;
  CXmax[i] = kWholeAxis;
  DataSeries[i].clear();
  TrimmedDataSeries[i] = 0;
  // A time stamp seen for the previous figure's file must not stand for
  // the file of the figure now read.
  TimeOfTheFile[i] = 0;
  DLcol[i] = 0;
  DLsize[i] = 8;
  Xerlow[i] = Yerlow[i] = Xerhigh[i] = Yerhigh[i] = 0;
  LineColor[i] = MarkColor[i] = DefaultSeriesColor(i);
  MarkStyle[i] = (i % 5) + 10;
  for (int k = 1; k <= 8; ++k) {
    p[i][k] = 0;
    Pfix[i][k] = false;
  }
}

AxisArray<bool> FigureModel::UsedAxes() const {
  AxisArray<bool> used{};
  // The loop stops at NDS even if NumDataSeries says more. An axis counts as used when any series
  // gives it a nonzero column.
  const int count = NumDataSeries < NDS ? NumDataSeries : NDS;
  for (int i = 1; i <= count; ++i) {
    used[AxisXb] = used[AxisXb] || Xb[i] != 0;
    used[AxisXt] = used[AxisXt] || Xt[i] != 0;
    used[AxisYl] = used[AxisYl] || Yl[i] != 0;
    used[AxisYr] = used[AxisYr] || Yr[i] != 0;
  }
  return used;
}

void FigureModel::ClearPoints(int i) {
  GX[i].release();
  GY[i].release();
  GZ[i].release();
  Erxlow[i].release();
  Erylow[i].release();
  Erxhigh[i].release();
  Eryhigh[i].release();
  DataLabels[i].release();
  NumData[i] = 0;
}

void FigureModel::ResizePoints(int i, int n) {
  GX[i].resize(n, 0.0);
  GY[i].resize(n, 0.0);
  // GZ is sized in contour mode. The optional arrays are resized when their column is set or when
  // they already hold points, so an array already allocated keeps the same length as GX.
  if (!Scatter || GZ[i].size() > 0) GZ[i].resize(n, 0.0);
  if (Xerlow[i] > 0 || Erxlow[i].size() > 0) Erxlow[i].resize(n, 0.0);
  if (Yerlow[i] > 0 || Erylow[i].size() > 0) Erylow[i].resize(n, 0.0);
  if (Xerhigh[i] > 0 || Erxhigh[i].size() > 0) Erxhigh[i].resize(n, 0.0);
  if (Yerhigh[i] > 0 || Eryhigh[i].size() > 0) Eryhigh[i].resize(n, 0.0);
  if (DLcol[i] > 0 || DataLabels[i].size() > 0) DataLabels[i].resize(n);
}
