#pragma once
// A figure with series set point by point, and scripted answers to its questions.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "tests/support/FigureSetup.h"

using Points = std::vector<std::pair<double, double>>;

class SeriesFixture : public testing::Test {
 protected:
  SeriesFixture() {
    m.SetInitialParameters();
    m.NumLegend = 5;
    for (int a = 1; a <= 4; ++a) {
      m.Gmin[a] = 0;
      m.Gmax[a] = 10;
    }
  }

  // Gives series i the points `pts` and makes it the last stored series.
  void SetSeries(int i, const Points& pts) {
    SetSeriesPoints(m, i, pts);
    if (m.NumDataSeries < i) m.NumDataSeries = static_cast<std::int8_t>(i);
  }

  Points PointsOf(int i) const {
    Points pts;
    for (int j = 1; j <= m.NumData[i]; ++j) pts.emplace_back(m.GX[i][j], m.GY[i][j]);
    return pts;
  }

  // Texts of the logged questions of one kind.
  std::vector<std::string> Logged(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const auto& r : ui.Log())
      if (r.kind == kind) texts.push_back(r.text);
    return texts;
  }

  FigureModel m;
  ScriptedQuestions ui;
  MessageTable msg;
};
