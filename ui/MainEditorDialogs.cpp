// The main window's axis, frame, legend and arrow dialogs: the commands
// that open them from the menus, from a double-click on the figure and for
// the axes of a new series.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "ui/ArrowDialog.h"
#include "ui/AxisDialog.h"
#include "ui/DialogHelp.h"
#include "ui/DialogQuestions.h"
#include "ui/FrameDialog.h"
#include "ui/LegendDialog.h"
#include "ui/MainWindow.h"
#include "ui/WindowEditorDialogs.h"

namespace {

constexpr const char* kLegendsFull = "All fifteen legends are in use; a new legend has no place.";
constexpr const char* kAxisItems[] = {nullptr, "mmXbaxis", "mmXtaxis", "mmYlaxis", "mmYraxis"};

}  // namespace

void WindowEditorDialogs::EditDataSeries(int ds) {
  w_.Model().DS = static_cast<std::int8_t>(ds);
  w_.EditDataSeries();
}

void WindowEditorDialogs::EditAxis(int axis, bool redraw) { w_.EditAxis(axis, redraw); }
void WindowEditorDialogs::EditFrame(bool redraw) { w_.EditFrame(redraw); }
void WindowEditorDialogs::EditLegend(int k) { w_.EditLegend(k); }
ArrowDialogResult WindowEditorDialogs::ShowArrowDialog(int na) { return w_.ShowArrowDialog(na); }

void TMain::EditAxis(int n, bool redraw) {
  if (n < 1 || n > 4) return;
  m_->AxisMode = static_cast<std::int8_t>(n);
  TAxisDialog dialog(*m_, *questions_, HyperText, this);
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  if (dialog.exec() == QDialog::Accepted) UpdateAxisItems();
  if (redraw) RequestRedraw();
  else Timer1_->stop();
}

void TMain::EditFrame(bool redraw) {
  TFrameDialog dialog(*m_, *questions_, HyperText, [this] { mmBGIClick(); }, this);
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  if (dialog.exec() == QDialog::Accepted) UpdateAxisItems();
  // A background picture shown while the dialog was open is drawn away again.
  ChangePanel();
  if (redraw) RequestRedraw();
}

void TMain::EditLegend(int k) {
  if (k < 6 || k > NL) return;
  m_->target = k;
  TLegendDialog dialog(*m_, *questions_, HyperText, this);
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  if (dialog.exec() == QDialog::Accepted) RequestRedraw();
  // An emptied legend leaves its place to the next.
  CompactLegends(*m_);
  ListLegends();
}

void TMain::mmNewLegendClick() {
  FigureModel& m = *m_;
  if (m.NumLegend >= NL) {
    questions_->Tell(kLegendsFull, "Quillplot", MessageKind::Information);
    return;
  }
  m.NumLegend = m.NumLegend < 5 ? 6 : m.NumLegend + 1;
  m.Legend[m.NumLegend].clear();
  EditLegend(m.NumLegend);
}

ArrowDialogResult TMain::ShowArrowDialog(int na) {
  m_->NA = static_cast<std::int8_t>(na);
  TArrowProperties dialog(*m_, *questions_, Action(QStringLiteral("tbNewArrow"))->isChecked(), this);
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  ArrowDialogResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  result.useMouse = dialog.chkUseMouse->isChecked();
  return result;
}

void TMain::OpenAxesOfNewSeries() {
  FigureModel& m = *m_;
  const int ds = m.DS;
  const bool onlyNewSeries = m.NumDataSeries == 1 && m.NewDataSeries;
  // An axis that was not in use before this series gets its dialog.
  const auto open = [&](int axis) {
    if (!Action(QString::fromLatin1(kAxisItems[axis]))->isEnabled() || onlyNewSeries) EditAxis(axis, false);
  };
  open(m.Xb[ds] == 0 ? AxisXt : AxisXb);
  open(m.Yl[ds] == 0 ? AxisYr : AxisYl);
}

void TMain::BindEditorDialogCommands() {
  const auto bind = [this](const char* name, std::function<void()> command) {
    QAction* item = Action(QString::fromLatin1(name));
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, std::move(command));
  };
  bind("mmFrame", [this] { EditFrame(true); });
  for (int n = 1; n <= 4; ++n) {
    bind(kAxisItems[n], [this, n] {
      // The range of a new series is found when its own dialogs open, not here.
      m_->NewDS = 0;
      EditAxis(n, true);
    });
  }
  for (int n = 1; n <= 5; ++n) {
    const QByteArray name = "Legend" + QByteArray::number(n);
    bind(name.constData(), [this, n] { EditLegend(5 + n); });
  }
  bind("mmNewLegend", [this] { mmNewLegendClick(); });
  UpdateAxisItems();
}
