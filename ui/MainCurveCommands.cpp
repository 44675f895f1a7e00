// The main window's Insert and Tools menu commands: a new formula curve, a new
// regression or nonlinear fit, the definite integral, the value look-up and
// the common parameters.
#include <QAction>
#include <QDialog>
#include <array>

#include "maths/IntegralTool.h"
#include "maths/ValueLookup.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/SeriesSlots.h"
#include "ui/DSlist.h"
#include "ui/DialogHelp.h"
#include "ui/DialogQuestions.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/IntegralDialog.h"
#include "ui/LanguageSection.h"
#include "ui/MainWindow.h"
#include "ui/SeriesListQuestions.h"

namespace {

const char* const kTooManySeries = "The number of data series must be less than 21.";
const char* const kNothingToFit = "The figure has no data series to fit a curve to.";

// Section "ValueLookup": the messages of the value look-up, "Msg1" ..
// "Msg5"; a text the file lacks stays English.
LookupTexts LookupLanguage(const std::string& appPath) {
  LookupTexts texts;
  const LanguageSection lng("ValueLookup", appPath);
  if (!lng.Exists()) return texts;
  int k = 0;
  for (std::string* text : {&texts.question, &texts.questionTitle, &texts.outOfRange, &texts.tooFewPoints,
                            &texts.legendsFull})
    *text = lng.Text("Msg" + std::to_string(++k), QString::fromStdString(*text), true).toStdString();
  return texts;
}

}  // namespace

// A new slot for a curve after the stored series; false (with the message)
// when the figure is full.
bool TMain::AddCurveSlot(int curveMode) {
  FigureModel& m = *m_;
  if (m.NumDataSeries + 1 >= NDS + 1) {
    questions_->Tell(kTooManySeries, "Quillplot", MessageKind::Plain);
    return false;
  }
  const int ds = m.StoredSeriesCount() + 1;
  m.NumDataSeries = static_cast<std::int8_t>(m.NumDataSeries + 1);
  // The slot may still hold a spline curve or a series of an earlier figure.
  ResetCurveSlot(m, ds, curveMode);
  m.DS = static_cast<std::int8_t>(ds);
  m.NewDS = 1;
  return true;
}

void TMain::mmDrawClick() {
  if (!AddCurveSlot(0)) return;
  DSlist_->ObjectSelecting = false;
  DSlist_->ForIntegral = false;
  DSlist_->SelectedDS = m_->DS;
  DSlist_->AutoSelect = true;
  DSlist_->Run();
  DSlist_->AutoSelect = false;
  ForgetUnusedCurveSlot();
  UpdateAxisItems();
  RequestRedraw();
}

void TMain::mmNonlinearFittingClick() {
  const bool linear = sender() == Action(QStringLiteral("mmLinearFitting"));
  if (m_->StoredSeriesCount() < 1) {
    questions_->Tell(kNothingToFit, "Quillplot", MessageKind::Plain);
    return;
  }
  if (!AddCurveSlot(linear ? 1 : 2)) return;
  FigureModel& m = *m_;
  DSlist_->ObjectSelecting = true;
  DSlist_->ForIntegral = false;
  if (m.NumDataSeries == 2) {
    // The only series is the object of the fit.
    m.ObjDataSeries[m.DS] = 1;
    DSlist_->SelectedDS = 1;
    DSlist_->AutoSelect = true;
  } else {
    questions_->Tell(msg_[14], "Quillplot", MessageKind::Plain);
  }
  DSlist_->Run();
  DSlist_->AutoSelect = false;
  DSlist_->ObjectSelecting = false;
  ForgetUnusedCurveSlot();
  UpdateAxisItems();
  RequestRedraw();
}

void TMain::ForgetUnusedCurveSlot() {
  FigureModel& m = *m_;
  // The list was closed before the curve's dialog opened: the slot is not kept.
  const int ds = m.DS;
  if (ds >= 1 && ds == m.StoredSeriesCount() && m.DataSeries[ds].empty()) {
    const std::int8_t modified = m.Modified[m.NumFigure];
    RemoveDataSeries(m, ds);
    m.Modified[m.NumFigure] = modified;
  }
}

void TMain::mmIntegralClick() {
  FigureModel& m = *m_;
  if (m.StoredSeriesCount() < 1) return;
  SeriesListQuestions picker(*questions_, *DSlist_, m);
  const std::optional<int> target = ChooseIntegralTarget(m, picker, msg_);
  if (!target) return;
  // Cancelled (its close box) without a calculation, the tool leaves the
  // figure as it was; OK takes the target and the painting box.
  const int targetBefore = m.Target_of_integral;
  const std::array<double, 4> limitsBefore = {m.Int_ax, m.Int_bx, m.Int_ay, m.Int_by};
  m.Target_of_integral = *target;
  TIntegralDialog dialog(m, *questions_, [this] { RequestRedraw(); }, this);
  if (context_->Map) {
    TContourMap* map = context_->Map.get();
    dialog.Calc.SurfaceValue = [map](double px, double py) { return map->EstimatedValue(px, py, map->NearestTriangle(px, py)); };
    dialog.Calc.Frame = context_->MapFrame;
  }
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  if (dialog.exec() != QDialog::Accepted && !dialog.Calculated()) {
    m.Target_of_integral = targetBefore;
    m.Int_ax = limitsBefore[0];
    m.Int_bx = limitsBefore[1];
    m.Int_ay = limitsBefore[2];
    m.Int_by = limitsBefore[3];
  }
  RequestRedraw();
}

void TMain::mmYvalueClick() {
  const LookupKind kind =
      sender() == Action(QStringLiteral("mmXvalue")) ? LookupKind::XAtY : LookupKind::YAtX;
  FigureModel& m = *m_;
  if (m.StoredSeriesCount() < 1) return;
  SeriesListQuestions picker(*questions_, *DSlist_, m);
  if (RunValueLookup(m, kind, picker, msg_, LookupLanguage(m.AppPath))) {
    m.Modified[m.NumFigure] = 1;
    ListLegends();
    RequestRedraw();
  }
}

void TMain::mmSetGlobalParametersClick() {
  FigureModel& m = *m_;
  TGlobalVariablesDialog dialog(m, *questions_, this);
  HelpFromPages(dialog, HelpSearch_);
  dialog.FormShow();
  if (dialog.exec() == QDialog::Accepted) m.Modified[m.NumFigure] = 1;
  // Either way every formula curve is drawn again with the values now set.
  LoadDataSeries(m, *questions_, msg_);
  RequestRedraw();
}
