#pragma once
// A fresh folder that holds a figure and its data files for one test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "tests/support/TempFolder.h"

class FigureFolder : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root_ / "fig"); }

  // The figure's folder; files of a test are named relative to the folder above it.
  std::string FigDir() const { return (root_ / "fig").string(); }
  std::string Path(const std::string& relative) const { return folder_.Path(relative); }
  // Creates a file (and its folders) under the test's root.
  std::string Touch(const std::string& relative, const std::string& text = "1 2\n") const {
    return folder_.Write(relative, text);
  }
  // A model read from `text` with the figure in FigDir().
  std::unique_ptr<FigureModel> Read(const std::string& text) const {
    auto m = std::make_unique<FigureModel>();
    ReadFigureText(*m, text, FigDir());
    return m;
  }

  // A scatter figure that fills every field of the file: a spline series with
  // paint-below whose data lie in a subfolder, a series in a sibling folder,
  // a formula curve, a hidden axis, legends, arrows, the integral, common
  // parameters and a background picture.
  std::unique_ptr<FigureModel> RichFigure() const {
    auto owner = std::make_unique<FigureModel>();
    FigureModel& m = *owner;
    m.SetInitialParameters();
    m.Scatter = true;
    m.NumDataSeries = 3;

    m.DataSeries[1] = Touch("fig/data/one.txt");
    m.Xb[1] = 1, m.Xt[1] = 0, m.Yl[1] = 2, m.Yr[1] = 0;
    m.ReadStart[1] = 3, m.ReadEnd[1] = 40, m.Skip[1] = 1;
    m.LineStyle[1] = 2, m.Spline[1] = true, m.Line_Width[1] = 0.3, m.PaintBelow[1] = true;
    m.LineColor[1] = 255, m.MarkStyle[1] = 12, m.MarkSize[1] = 2.25, m.MarkColor[1] = 0xFF0000;
    m.XConvert[1] = 1, m.XConverter[1] = "2 * X + 1", m.YConvert[1] = 0;
    m.DLcol[1] = 5, m.DLsize[1] = 9, m.Xerlow[1] = 3, m.Yerlow[1] = 4, m.Xerhigh[1] = 6, m.Yerhigh[1] = 7;

    m.DataSeries[2] = Touch("other/two.dat");
    m.Xb[2] = 0, m.Xt[2] = 79, m.Yl[2] = 0, m.Yr[2] = 3;
    m.LineStyle[2] = 0, m.Line_Width[2] = 1.5, m.PaintBelow[2] = true, m.MarkStyle[2] = 0;

    m.DataSeries[3] = "a*x^2+b";
    m.CurveMode[3] = 2, m.ObjDataSeries[3] = 1, m.Precision[3] = 0.001;
    m.CXmin[3] = "-1.5", m.CXmax[3] = "pi*2";
    const double parameters[8] = {0, 1.5, -2, 0, 3e-7, 1e20, 0.1, 42};
    for (int k = 1; k <= 7; ++k) m.p[3][k] = parameters[k];
    m.Pfix[3][2] = true;
    m.PaintBelow[3] = false;

    m.Gheight = 120, m.Gwidth = 160, m.Glmargin = 25, m.Gtmargin = 15, m.FLine_Width = 0.35;
    m.FontName = "Times New Roman", m.FontSize = 11, m.StripeColor = 0xEEEEEE;
    m.For_Math = true, m.AutoOxy = false;
    for (int a = 1; a <= 4; ++a) {
      m.Gmax[a] = 10.0 * a, m.Gmin[a] = -0.5 * a, m.Gdivision[a] = static_cast<std::int8_t>(4 + a);
      m.Gminordivision[a] = 2, m.logarithm[a] = 0, m.GridLine[a] = a % 2;
      m.Exponential[a] = static_cast<std::int8_t>(a % 2), m.GnumeralsXshift[a] = 0.5, m.GnumeralsYshift[a] = -1.25;
    }
    m.logarithm[3] = 1, m.Gmin[3] = 0.01;
    m.NumVisible[2] = false, m.GnumeralsXshift[2] = 3.5;
    m.OriginDay[1] = 43000;

    m.NumLegend = 7;
    const char* texts[8] = {"", "[b]Title\\n", "x / s\\n", "", "y / m\\n", "", "%1 data\\n%2 fit\\n", "T = ?1 K\\n"};
    for (int k = 1; k <= 7; ++k) {
      m.Legend[k] = texts[k];
      m.LegendLspacing[k] = 4.5f, m.LegendXshift[k] = 1.5f * k, m.LegendYshift[k] = -2.5f;
      m.lblBorderType[k] = k % 4, m.lblMargin[k] = 1.5f;
    }

    m.NumArrow = 2;
    for (int a = 1; a <= 2; ++a) {
      m.ActiveArrow[a] = true;
      m.ArrowStart[a] = {0, 0.125f * a, 0.25f};
      m.ArrowDestination[a] = {0, 0.5f, 0.75f * a};
      m.AHpaint[a] = 1, m.ALstyle[a] = static_cast<std::int8_t>(a), m.AHangle[a] = 12;
      m.AHlength[a] = 3.5f, m.ALwidth[a] = 0.5f;
    }
    m.DrawBothHead[2] = true;

    m.Target_of_integral = 1, m.Int_ax = 0.5, m.Int_bx = 4.5, m.Int_ay = -1, m.Int_by = 2.5;
    m.gvName[1] = "k", m.gvName[2] = "m", m.gvValue[1] = 1.5, m.gvValue[2] = -2e-9;
    m.BackgroundImage = Touch("fig/pictures/back.png", "picture");
    m.BIxshift = 10, m.BIyshift = -20;
    return owner;
  }

  TempFolder folder_{"qp_figfile_"};
  std::filesystem::path root_ = folder_.Root();
};

// Line k (from 0) of a text.
inline std::string LineOf(const std::string& text, int k) {
  std::size_t start = 0;
  for (int n = 0; n < k; ++n) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "<no line>";
    ++start;
  }
  return text.substr(start, text.find('\n', start) - start);
}

// The index of the first line equal to `line`, or -1.
inline int FindLine(const std::string& text, const std::string& line) {
  for (int k = 0;; ++k) {
    const std::string l = LineOf(text, k);
    if (l == "<no line>") return -1;
    if (l == line) return k;
  }
}
