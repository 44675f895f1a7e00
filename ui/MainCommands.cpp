// The main window's commands: files, view, options, insert and help. Each
// changes the model through the documents or the geometry functions and asks
// for a redraw; none draws by itself.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "model/FigureDocuments.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/DataFileReader.h"
#include "model/PasteData.h"
#include "render/Geometry.h"
#include "render/Legends.h"
#include "render/QtCanvas.h"
#include "ui/AboutBox.h"
#include "ui/DialogQuestions.h"
#include "ui/FigureView.h"
#include "ui/FontSelector.h"
#include "ui/MainWindow.h"
#include "ui/MyMessageDlg.h"
#include "ui/Printing.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kPictureFilter = "Image Files|*.jpg;*.bmp;*.png";
constexpr int DialogFieldWidth = 40;

}  // namespace

// ---- File ----

void TMain::mmNewClick() { docs_->New(); }

void TMain::mmOpenClick() {
  // The release that ends a double-click in the file dialog is no edit.
  m_->MouseUpEnabled = 0;
  docs_->Open();
}

void TMain::RecentFileClick(int k) {
  const std::string path = m_->RecentFile[k];
  if (path.empty()) return;
  docs_->OpenFigure(path);
  m_->SlideEditing = false;
}

// A data file pasted or named on the command line joins the figure as a
// new series, through its data series dialog as "Open Data" adds one.
void TMain::AddDroppedDataFile() {
  if (!m_->DroppedDataFile.empty()) OpenDataClick();
}

void TMain::mmPasteDataClick() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  std::optional<std::string> text;
  if (data != nullptr && data->hasText()) text = QApplication::clipboard()->text().toStdString();
  if (PasteData(*m_, text, *questions_, msg_)) RequestRedraw();
}

void TMain::mmSaveClick() { docs_->Save(); }

void TMain::mmSaveAsClick() { docs_->SaveAs(); }

void TMain::mmExitClick() { close(); }

// ---- View ----

void TMain::tbZoomInClick() {
  m_->mags = ZoomInStep(m_->mags);
  ChangeZoom();
}

void TMain::tbZoomOutClick() {
  m_->mags = ZoomOutStep(m_->mags);
  ChangeZoom();
}

void TMain::ChangeZoom() {
  FigureModel& m = *m_;
  UpdateScreenScale(m);
  PaintWholeImage();
  ScrollBox_->horizontalScrollBar()->setValue(0);
  ScrollBox_->verticalScrollBar()->setValue(0);
  RequestRedraw();
}

std::optional<double> TMain::AskFloat(const std::string& prompt, const std::string& unit, double value,
                                      int helpContext) {
  return MyMessageDlg_->ReceiveFloat(QStringLiteral("Quillplot"), Q(prompt), Q(unit), value, DialogFieldWidth,
                                     helpContext);
}

void TMain::mmZoom_of_DisplayClick() {
  FigureModel& m = *m_;
  const std::optional<double> percent = AskFloat(msg_[52], "%", m.mags * 100, 3);
  if (!percent || !SetDisplayZoom(m, *percent)) return;
  // The whole image is wiped, the old figure and its titles with it.
  ChangePanel();
  PaintWholeImage();
  RequestRedraw();
}

void TMain::mmZoomofPrintClick() {
  FigureModel& m = *m_;
  const std::optional<double> percent = AskFloat(msg_[15], "%", m.magp * 100, 3);
  if (!percent) return;
  // The paper extent follows the page of the default printer in points
  // (2.84 of them a millimetre at 72 per inch).
  const QSizeF page = DefaultPageSizePoints();
  if (!SetPrintZoom(m, *percent, static_cast<int>(page.width()), static_cast<int>(page.height()))) return;
  ChangePanel();
  RequestRedraw();
}

void TMain::mmScaleClick() {
  FigureModel& m = *m_;
  const std::optional<double> inches = AskFloat(msg_[5], "inch      ", DisplaySizeDefault(m), 36);
  if (!inches || !SetDisplaySize(m, *inches, ScreenHeightPixels())) return;
  ChangePanel();
  RequestRedraw();
}

void TMain::mmBackgrowndClick() {
  ToggleBackground(*m_);
  ShowBackgroundChecks();
  RequestRedraw();
  SetBGcolor();
}

void TMain::mmGrayScaleClick() {
  // Gray-scale drawing always ends on a white background.
  if (m_->BGcolor == NavyBackground) mmBackgrowndClick();
  else RequestRedraw();
}

void TMain::mmReloadDataClick() { docs_->Reload(); }

void TMain::mmFontSizeShow() {
  for (int size = 9; size <= 13; ++size) Action(QStringLiteral("mmFontSize%1").arg(size))->setChecked(size == fontSize_);
}

void TMain::SetWindowFontSize(int size) {
  fontSize_ = size;
  QFont font = QApplication::font();
  font.setPointSize(size);
  QApplication::setFont(font);
  mmFontSizeShow();
}

// The fonts behind the font tags and of the interface. The names chosen for
// [g] and [m] stand: the language's defaults for them were taken at start.
void TMain::mmFontClick() {
  FontSelector_->InterfaceFontName = QApplication::font().family();
  if (FontSelector_->exec() == QDialog::Accepted) {
    const QString name = FontSelector_->InterfaceFontName;
    QFont font = QApplication::font();
    if (!name.isEmpty()) font.setFamily(name);
    QApplication::setFont(font);
    settings_.MainFontName = name.toStdString();
  }
  RequestRedraw();
}

void TMain::mmShowMeshClick() {
  DrawContext& c = *context_;
  if (!c.Map || GraphImage_->Image().isNull()) return;
  // The mesh is drawn over the screen image the last pass drew the map on.
  QPainter painter(&GraphImage_->Image());
  QtCanvas canvas(painter, ScreenPixelsPerInch);
  c.Map->TargetCanvas = &canvas;
  c.Map->DrawElement(0x00FFFF);
  canvas.Flush();
  c.Map->TargetCanvas = nullptr;
  GraphImage_->update();
}

// ---- Insert ----

void TMain::ListLegends() {
  const auto items = LegendMenuItems(*m_);
  for (int n = 1; n <= 5; ++n) {
    QAction* item = Action(QStringLiteral("Legend%1").arg(n));
    item->setText(Q(items[n].caption));
    item->setVisible(items[n].visible);
  }
}

void TMain::mmBGIClick() {
  FigureModel& m = *m_;
  FileDialogRequest request;
  request.title = "Open Picture";
  request.filter = kPictureFilter;
  request.folder = docs_->DialogStartFolder();
  const std::optional<std::string> picture = questions_->ChooseOpenFile(request);
  if (!picture) return;
  m.BackgroundImage = *picture;
  LoadBackgroundImage(m);
  m.Modified[m.NumFigure] = 1;
  RequestRedraw();
}

// ---- Options ----

void TMain::mmAutoRefreshClick() {
  docs_->ToggleAutoRefresh();
  AutoRefreshChanged(docs_->AutoRefresh());
}

void TMain::mmEnhancedMetafileClick() {
  output_.Click(true);
  ApplyOutputCaption();
}

void TMain::mmAsBMPClick() {
  output_.Click(false);
  ApplyOutputCaption();
}

namespace {

// The key a caption gives ("&&" shows an ampersand), in upper case; none is null.
QChar AccessKeyOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
    ++i;
  }
  return {};
}

// A message-table text is a hint as well as a caption and carries no access
// key. In the menu the item takes the first letter of a word, else any letter,
// that no other item of `menu` uses, so its key is its own in every language.
QString WithOwnAccessKey(const QString& caption, const QMenu* menu, const QAction* item) {
  if (!AccessKeyOf(caption).isNull()) return caption;
  QString shown = caption;
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  QList<QChar> taken;
  for (const QAction* other : menu->actions())
    if (other != item) taken << AccessKeyOf(other->text());
  for (const bool wordStartsOnly : {true, false})
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const bool wordStart = i == 0 || !shown[i - 1].isLetterOrNumber();
      if (!shown[i].isLetter() || (wordStartsOnly && !wordStart) || taken.contains(shown[i].toUpper())) continue;
      return shown.insert(i, QLatin1Char('&'));
    }
  return shown;
}

}  // namespace

void TMain::ApplyOutputCaption() {
  Action(QStringLiteral("mmEnhancedMetafile"))->setChecked(output_.enhancedMetafile);
  Action(QStringLiteral("mmAsBMP"))->setChecked(!output_.enhancedMetafile);
  const QString caption = Q(output_.Caption(msg_));
  QAction* item = Action(QStringLiteral("mmCopyAsMetafile"));
  item->setText(WithOwnAccessKey(caption, Action(QStringLiteral("mmFile"))->menu(), item));
  QAction* tbCopy = Action(QStringLiteral("tbCopy"));
  tbCopy->setText(caption);
  tbCopy->setToolTip(caption);
  tbCopy->setStatusTip(caption);
}

void TMain::mmScatterClick() {
  docs_->SetScatterMode(true);
  ModeChanged(m_->Scatter);
}

void TMain::mmContourClick() {
  docs_->SetScatterMode(false);
  ModeChanged(m_->Scatter);
}

void TMain::mmJconvertClick() {
  // Only stored in the settings; QAction has already turned its mark.
}

// ---- Help ----

void TMain::mmAboutClick() {
  TAboutBox box(Q(m_->AppPath + "Help/"), this);
  box.ProductName()->setText(QStringLiteral("  Quillplot"));
  box.VersionLabel()->setText(VersionCaption(Version));
  box.exec();
}
