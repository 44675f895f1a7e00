// The main window's data series commands: a new series from a data file,
// the list of data series, and the dialog of one series.
#include <QAction>
#include <QDialog>
#include <cerrno>

#include "maths/CurvePoints.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/RegularFile.h"
#include "model/SeriesSlots.h"
#include "ui/CurveDialog.h"
#include "ui/DSlist.h"
#include "ui/DataSeriesDialog.h"
#include "ui/DataSeriesDialogForContour.h"
#include "ui/DialogHelp.h"
#include "ui/DialogQuestions.h"
#include "ui/MainWindow.h"

namespace {
constexpr const char* kDataFilter = "Text File|*.dat; *.txt; *.xy; *.in; *.out; *.prn; *.csv";

}  // namespace

void TMain::CreateSeriesList() {
  if (dataFilter_.empty()) dataFilter_ = kDataFilter;
  DSlist_ = new TDSlist(*m_, *questions_, [this] { EditDataSeries(); }, this);
}

namespace {

// A slot the curve dialog edits: a new one without a file, a fit, or a
// formula curve. A data file that has gone missing stays with the data
// series dialog, which shows that it is missing.
bool IsCurveSlot(const FigureModel& m, int i) {
  return m.DataSeries[i].empty() || m.CurveMode[i] != 0 || (!FileExists(m.DataSeries[i]) && IsFormulaCurve(m, i));
}

}  // namespace

void TMain::EditDataSeries() {
  FigureModel& m = *m_;
  if (m.DS < 1 || m.DS > m.StoredSeriesCount()) return;
  int result = QDialog::Rejected;
  if (!m.Scatter) {
    TDataSeriesDialogForContour dialog(m, *questions_, msg_, this);
    HelpFromPages(dialog, HelpSearch_);
    dialog.FormShow();
    result = dialog.exec();
  } else if (!IsCurveSlot(m, m.DS)) {
    TDataSeriesDialog dialog(m, *questions_, msg_, this);
    HelpFromPages(dialog, HelpSearch_);
    dialog.FormShow();
    result = dialog.exec();
  } else {
    TCurveDialog dialog(m, *questions_, settingsPath_, this);
    HelpFromPages(dialog, HelpSearch_);
    dialog.FormShow();
    result = dialog.exec();
  }
  if (result != QDialog::Accepted) {
    // A series added for this dialog and not confirmed is not kept.
    if (m.NewDataSeries) {
      const std::int8_t modified = m.Modified[m.NumFigure];
      RemoveDataSeries(m, m.DS);
      m.Modified[m.NumFigure] = modified;
      m.NewDataSeries = false;
    }
    RequestRedraw();
    return;
  }
  ChangePanel();
  OpenAxesOfNewSeries();
  m.NewDataSeries = false;
  UpdateAxisItems();
  RequestRedraw();
}

void TMain::OpenDataClick() {
  FigureModel& m = *m_;
  if (m.NumDataSeries + 1 >= 21) {
    m.DroppedDataFile.clear();
    questions_->Tell("The number of data series must be less than 21.", "Quillplot", MessageKind::Plain);
    return;
  }
  const int ds = m.StoredSeriesCount() + 1;
  std::string file = m.DroppedDataFile;
  m.DroppedDataFile.clear();
  if (file.empty()) {
    FileDialogRequest request;
    request.title = "Open";
    request.folder = m.DefDataDir;
    request.filter = dataFilter_;
    const std::optional<std::string> chosen = questions_->ChooseOpenFile(request);
    if (!chosen) return;
    file = *chosen;
  }
  // A FIFO or a device is no data file: its preview would wait for a writer
  // or never end. (A file that is not there yet is looked for as before.)
  if (RegularFile check; !check.Open(file) && check.Error() != ENOENT) {
    questions_->Tell("The data file \"" + file + "\" cannot be read: " + check.Reason() + ".", "Quillplot",
                     MessageKind::Error);
    return;
  }
  // The slot may still hold a spline curve or a series of an earlier figure.
  m.NumDataSeries = static_cast<std::int8_t>(m.NumDataSeries + 1);
  ResetSeriesSlot(m, ds);
  m.DS = static_cast<std::int8_t>(ds);
  m.NewDS = 1;
  m.DataSeries[ds] = file;
  m.NewDataSeries = true;
  DSlist_->ObjectSelecting = false;
  DSlist_->ForIntegral = false;
  DSlist_->SelectedDS = ds;
  DSlist_->AutoSelect = true;
  DSlist_->Run();
  DSlist_->AutoSelect = false;
  // Closed before the series' dialog opened: the series is not kept.
  if (m.NewDataSeries && m.DS == ds && m.StoredSeriesCount() == ds) {
    const std::int8_t modified = m.Modified[m.NumFigure];
    RemoveDataSeries(m, ds);
    m.Modified[m.NumFigure] = modified;
  }
  m.NewDataSeries = false;
  RequestRedraw();
}

void TMain::mmDataClick() {
  FigureModel& m = *m_;
  m.DS = 1;
  DSlist_->SelectedDS = 1;
  DSlist_->ObjectSelecting = false;
  DSlist_->ForIntegral = false;
  DSlist_->Run();
  if (DSlist_->dumint == TDSlist::kReadValue) {
    m.SelectedDS = m.DS;
    m.SelectedDataNumber = 1;
    m.ShowValue = 1;
    m.Modified[m.NumFigure] = 1;
  }
  UpdateAxisItems();
  RequestRedraw();
}
