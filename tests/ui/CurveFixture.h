#pragma once
// What the tests of the curve dialog and of the Insert and Tools menu
// commands share: a figure model with axes 0..10 (the left one -5..5), a data
// series on a file of points, new curve slots, and answers to the windows
// they open.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QTableWidget>
#include <QTextStream>
#include <cmath>

#include "maths/CurvePoints.h"
#include "model/DataFileReader.h"
#include "model/MessageTable.h"
#include "model/SeriesSlots.h"
#include "model/UserQuestions.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CurveDialog.h"

inline QString WritePoints(const QString& dir, const QString& name, const std::vector<std::pair<double, double>>& points) {
  const QString path = dir + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  QTextStream out(&f);
  out.setRealNumberPrecision(17);
  for (const auto& [x, y] : points) out << x << "  " << y << "\n";
  return path;
}

inline QString Cell(const QTableWidget* grid, int row, int column) { return grid->item(row, column)->text().trimmed(); }

// Runs `act` on the next modal dialog of type T (the series list that leads
// to it is left to run).
template <typename T>
void WhenDialog(std::function<void(T*)> act, int timeoutMs = 5000) {
  auto* t = new QTimer;
  auto waited = std::make_shared<int>(0);
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, act, waited, timeoutMs] {
    *waited += 10;
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if ((d != nullptr && d->isVisible()) || *waited > timeoutMs) {
      t->stop();
      t->deleteLater();
      if (d != nullptr) act(d);
    }
  });
  t->start();
}

inline bool Told(const ScriptedQuestions& ui, const std::string& text) {
  for (const auto& r : ui.Log())
    if (r.kind == "tell" && r.text == text) return true;
  return false;
}


class CurveFixture : protected WindowFixture {
 protected:
  void InitCurves() {
    Init();
    m = FigureModel();
    ui = ScriptedQuestions();
    m.SetInitialParameters();
    m.AppPath = home_->path().toStdString() + "/";
    dir = home_->path();
    for (int axis = 1; axis <= 4; ++axis) {
      m.Gmin[axis] = 0;
      m.Gmax[axis] = 10;
    }
    m.Gmin[AxisYl] = -5;
    m.Gmax[AxisYl] = 5;
  }

  // Series 1 on a data file of `points`.
  void DataSeries(FigureModel& fm, const std::vector<std::pair<double, double>>& points) {
    fm.NumDataSeries = static_cast<std::int8_t>(std::max<int>(fm.NumDataSeries, 1));
    fm.DataSeries[1] = WritePoints(dir, QStringLiteral("points.txt"), points).toStdString();
    fm.Xb[1] = 1;
    fm.Yl[1] = 2;
    ScriptedQuestions quiet;
    LoadDataSeries(fm, quiet, msg);
  }

  // A curve slot after the stored series with `definition`; it becomes DS.
  int NewCurve(FigureModel& fm, int mode, const std::string& definition) {
    const int ds = fm.StoredSeriesCount() + 1;
    fm.NumDataSeries = static_cast<std::int8_t>(fm.NumDataSeries + 1);
    ResetSeriesSlot(fm, ds);
    fm.CurveMode[ds] = mode;
    fm.DataSeries[ds] = definition;
    fm.ObjDataSeries[ds] = mode != 0 ? 1 : 0;
    fm.DS = static_cast<std::int8_t>(ds);
    return ds;
  }

  FigureModel m;
  ScriptedQuestions ui;
  MessageTable msg;
  QString dir;
};
