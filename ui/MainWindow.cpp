#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "maths/InterfaceLanguage.h"
#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/FileAssociation.h"
#include "model/Platform.h"
#include "model/RecentFiles.h"
#include "render/Axes.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "render/RedrawCycle.h"
#include "ui/DialogPlacement.h"
#include "ui/DialogQuestions.h"
#include "ui/FigureView.h"
#include "ui/FontSelector.h"
#include "ui/HelpSearch.h"
#include "ui/MyMessageDlg.h"
#include "ui/PointerWindowHost.h"
#include "ui/WindowEditorDialogs.h"
#include "ui/SplashMessage.h"

namespace {

// The screen image is never made larger than this, counted in device
// pixels (a high-resolution screen multiplies the logical ones): the display
// zoom and the frame of a figure have no upper limit, memory has. A larger
// picture shows its top-left part, which the scroll box can reach anyway.
constexpr int MaxImageSide = 16000;
constexpr double MaxImagePixels = 24e6;
const QColor Teal(0x00, 0x80, 0x80);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The size in logical pixels the screen image gets when width x height is wanted at the
// device pixel ratio `ratio`: within the limits above, the shape kept.
QSize BoundedImageSize(int width, int height, qreal ratio) {
  ratio = std::max<qreal>(ratio, 1);
  const int side = std::max(1, static_cast<int>(MaxImageSide / ratio));
  double w = std::clamp(width, 1, side), h = std::clamp(height, 1, side);
  const double devicePixels = w * h * ratio * ratio;
  if (devicePixels > MaxImagePixels) {
    const double shrink = std::sqrt(MaxImagePixels / devicePixels);
    w = std::max(1.0, std::floor(w * shrink));
    h = std::max(1.0, std::floor(h * shrink));
  }
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

// A window size asked for by the settings or by a figure, within the
// screen's free area: a window larger than the screen shows nothing more,
// while its own picture of that size can take gigabytes.
QSize OnScreen(const QWidget* window, int width, int height) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return QSize(std::max(width, 1), std::max(height, 1));
  const QSize room = screen->availableGeometry().size();
  return QSize(std::clamp(width, 1, std::max(room.width(), 1)), std::clamp(height, 1, std::max(room.height(), 1)));
}

}  // namespace

TMain::TMain(const StartupRequest& startup, QWidget* parent)
    : QMainWindow(parent), m_(std::make_unique<FigureModel>()), startup_(startup) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Quillplot"));
  m_->AppPath = FindAppPath();
  m_->MyDocDir = DocumentsFolder();
  settingsPath_ = SettingsFilePath();
  m_->IniFileName = settingsPath_;
  // Every dialog and box from here on opens over the window it belongs to.
  new DialogPlacement(this);

  MyMessageDlg_ = new TMyMessageDlg(this);
  questions_ = std::make_unique<DialogQuestions>(this, *MyMessageDlg_);
  context_ = std::make_unique<DrawContext>(*questions_, msg_, HyperText);
  docs_ = std::make_unique<FigureDocuments>(*m_, *questions_, msg_, *this);
  slides_ = std::make_unique<SlideShow>(*m_, *docs_, *questions_, msg_, *this);
  docs_->SetSlideShow(slides_.get());
  setProperty("helpContext", helpContext_);

  ScrollBox_ = new QScrollArea(this);
  ScrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  QPalette teal = ScrollBox_->palette();
  teal.setColor(QPalette::Window, Teal);
  ScrollBox_->setPalette(teal);
  ScrollBox_->setBackgroundRole(QPalette::Window);
  ScrollBox_->setAutoFillBackground(true);
  ScrollBox_->setFrameShape(QFrame::NoFrame);
  GraphImage_ = new FigureView;
  ScrollBox_->setWidget(GraphImage_);
  ScrollBox_->setWidgetResizable(false);
  setCentralWidget(ScrollBox_);
  connect(GraphImage_, &FigureView::PixelRatioChanged, this, [this] {
    ChangePanel();
    RequestRedraw();
  });

  BuildMenus();
  BuildToolBar();
  BuildPopupMenu();
  BuildStatusBar();
  BuildTimers();
  BuildPointerEditing();
  BuildSlideKeys();
  ReadSettingsAtStart();
  ApplyLanguage();
  ApplyOutputCaption();
  CreateSeriesList();
  // The installed fonts, which the font boxes of the dialogs list.
  for (const QString& family : QFontDatabase::families()) m_->AvFonts.push_back(family.toStdString());
  HelpSearch_ = new THelpSearch(this);
  SetBrowser(Q(settings_.Browser));
  FontSelector_ = new TFontSelector(HyperText, m_->AvFonts, this);
  m_->Starting = true;
}

TMain::~TMain() {
  // The documents and the figure editor hold references to the questions and the host.
  pointer_.reset();
  docs_.reset();
}

void TMain::ReadSettingsAtStart() {
  FigureModel& m = *m_;
  const std::string lng = LanguageFilePath(m.AppPath);
  LoadInterfaceLanguage(lng, msg_);
  m.LANG = msg_.LANG;
  HyperText.LoadLanguage(lng);
  HyperText.FontNameM = msg_.FontNameM;
  HyperText.FontNameG = msg_.FontNameG;

  SettingsDefaults defaults;
  defaults.appPath = m.AppPath;
  defaults.documentsFolder = m.MyDocDir;
  defaults.recentFiles = SampleRecentFiles(m.AppPath, msg_);
  defaults.fontNames = RendererFonts();
  bool firstRun = false;
  settings_ = LoadSettings(settingsPath_, defaults, &firstRun);
  m.FirstExec = firstRun;
  ApplySettings(settings_, m);

  const RendererFontNames& f = settings_.FontNames;
  HyperText.FontNameA = f[0];
  HyperText.FontNameG = f[1];
  HyperText.FontNameM = f[2];
  HyperText.FontNameR = f[3];
  HyperText.FontNameS = f[4];
  HyperText.FontNameV = f[5];
  HyperText.SymbolVshift = static_cast<std::int8_t>(std::clamp(settings_.SymbolVShift, -128, 127));
  HyperText.SymbolWidthCorrector = settings_.SymbolWidthCorrector;

  // The interface font: its name and size.
  QFont font = QApplication::font();
  if (!settings_.MainFontName.empty()) font.setFamily(Q(settings_.MainFontName));
  fontSize_ = settings_.FontSize;
  font.setPointSize(fontSize_);
  QApplication::setFont(font);

  resize(OnScreen(this, settings_.Width, settings_.Height));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize s = screen->size();
    if (ShouldMaximize(settings_.Height, settings_.Width, s.height(), s.width()))
      setWindowState(windowState() | Qt::WindowMaximized);
  }

  ShowBackgroundChecks();
  Action(QStringLiteral("mmJconvert"))->setChecked(settings_.Jconvert);
  ModeChanged(m.Scatter);
  // Its check marks follow with the output caption.
  output_.enhancedMetafile = settings_.EnhancedMetafile;
  Action(QStringLiteral("mmSlideShow"))->setChecked(false);

  // The first run registers the program for figure files.
  if (m.FirstExec)
    RegisterFileAssociation(QCoreApplication::applicationFilePath().toStdString(), UserDataFolder());
}

void TMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The figure is read once the window is on the screen, so questions
  // about missing data files have a window to stand over.
  QTimer::singleShot(0, this, &TMain::FormShow);
}

void TMain::FormShow() {
  FigureModel& m = *m_;
  RecentFilesChanged();
  InitScaleFactors(m, ScreenHeightPixels());
  // The command line is taken at the first showing only.
  const bool first = !startupTaken_;
  startupTaken_ = true;
  if (first && startup_.executed) {
    m.Executed = true;
    resize(650, 450);
  } else {
    m.Executed = false;
  }
  m.MouseUpEnabled = 1;
  m.DroppedDataFile.clear();
  m.MultipleEditionMode = false;
  m.AllowSave = true;
  ChangePanel();
  SetBGcolor();
  const bool print = docs_->ShowStart(first ? &startup_ : nullptr);
  if (first && startup_.kind == StartupFileKind::None) ResumeStoredSlideShow();
  ChangePanel();
  if (print) {
    QPrinter printer(QPrinter::HighResolution);
    // A run that was only to print fails when nothing was printed.
    if (!PrintFigures(printer)) exitCode_ = 1;
    autoPrinted_ = true;
    close();
    return;
  }
  RequestRedraw();
  // The figure takes the keys.
  GraphImage_->setFocus();
  if (first) Timer4_->start();
  if (!slides_->Presenting()) windowedShown_ = true;
  ScrollBox_->horizontalScrollBar()->setValue(0);
  ScrollBox_->verticalScrollBar()->setValue(0);
}

// "&New" restarts the display as at start-up, without the command line.
void TMain::RestartDisplay() { FormShow(); }

void TMain::closeEvent(QCloseEvent* event) {
  // Unsaved figures are asked about first; Cancel keeps the window open
  // and writes nothing.
  if (!autoPrinted_ && !docs_->QueryClose()) {
    event->ignore();
    RequestRedraw();
    return;
  }
  Timer1_->stop();
  Timer3_->stop();
  WriteSettingsAtClose();
  event->accept();
}

void TMain::WriteSettingsAtClose() {
  // A running show is taken up again at the next start.
  settings_.SlideShowChecked = slides_->Presenting();
  CollectSettings(*m_, settings_);
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  settings_.Height = normal.height();
  settings_.Width = normal.width();
  settings_.EnhancedMetafile = output_.enhancedMetafile;
  settings_.FontSize = fontSize_;
  settings_.Jconvert = Action(QStringLiteral("mmJconvert"))->isChecked();
  settings_.Scatter = m_->Scatter;
  settings_.FontNames = RendererFonts();
  settings_.SymbolVShift = HyperText.SymbolVshift;
  settings_.SymbolWidthCorrector = HyperText.SymbolWidthCorrector;
  std::string error;
  if (!SaveSettings(settingsPath_, settings_, m_->AppPath, &error))
    questions_->Tell("The settings could not be written to " + settingsPath_ + (error.empty() ? "" : ": " + error),
                     "Quillplot", MessageKind::Warning);
}

// ---- Redraw ----

void TMain::RequestRedraw() {
  // A request while one is pending changes nothing: one redraw for all.
  if (!Timer1_->isActive()) Timer1_->start();
}

void TMain::RedrawNow() {
  Timer1Timer();
  QCoreApplication::processEvents();
}

void TMain::Timer1Timer() {
  Timer1_->stop();
  ++redraws_;
  FigureModel& m = *m_;
  if (GraphImage_->Image().isNull()) ChangePanel();
  DrawContext& c = *context_;
  c.autoRefresh = docs_->AutoRefresh();
  c.grayScale = Action(QStringLiteral("mmGrayScale"))->isChecked();
  c.lang = msg_.LANG;
  c.interfaceFontName = QApplication::font().family().toStdString();
  c.textContext.GrayScale = c.grayScale;
  if (const QScreen* screen = this->screen()) c.textContext.ScreenHeightPixels = screen->size().height();
  HyperText.BGcolor = m.BGcolor;
  HyperText.MagScreen = m.mags;
  UpdateAxisItems();

  RedrawResult result;
  {
    QPainter painter(&GraphImage_->Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    QtCanvas canvas(painter, ScreenPixelsPerInch);
    RedrawOptions options;
    options.autoRefresh = docs_->AutoRefresh();
    options.slideShow = Action(QStringLiteral("puSlideShow"))->isChecked();
    options.imageWidth = GraphImage_->LogicalSize().width();
    options.imageHeight = GraphImage_->LogicalSize().height();
    result = RunRedrawCycle(m, canvas, c, options);
  }
  pointer_->PassDrawn();
  GraphImage_->update();
  ShowRedrawResult(result);
}

void TMain::ShowRedrawResult(const RedrawResult& r) {
  for (int k = 0; k < 2; ++k) SetStatusText(k, Q(r.status[k]));
  for (int k = 0; k < 3; ++k) SetStatusText(2 + k, Q(r.lastPass.status[k]));
  Action(QStringLiteral("mmShowMesh"))->setVisible(r.lastPass.showMesh);
  Action(QStringLiteral("tbShowSlide"))->setVisible(r.showSlideButton);
  if (r.lastPass.dropRedraws) Timer1_->stop();
  m_->MouseUpEnabled = 1;

  if (r.lastPass.sizeWindowToFigure && !isMaximized() && !slides_->Presenting()) {
    // The first drawing after a start with a file: the window fits the figure.
    const FigureModel& m = *m_;
    const int w = m.GTlmargin[0] + m.GTwidth[0] + 40;
    const int h = m.GTtmargin[0] + m.GTheight[0] + 40;
    const int chrome = height() - ScrollBox_->height();
    // Never narrower than the five status panels.
    int panels = 40;  // the size grip and the spacing
    for (const QLabel* p : panels_) panels += p->width() + 2;
    // A title placed far out makes the figure's extent huge: the window
    // still fits the screen, and the scroll box shows the rest.
    resize(OnScreen(this, std::max(w, panels), std::max(h + chrome, 200)));
  }
  const QSize want = BoundedImageSize(r.imageSize.width, r.imageSize.height, GraphImage_->devicePixelRatioF());
  if (r.imageSize.width > 0 && want != GraphImage_->LogicalSize()) {
    GraphImage_->SetImageSize(want.width(), want.height(), ToQColor(BackgroundColor(*m_)));
    RequestRedraw();
  }
  if (r.addDroppedDataFile) AddDroppedDataFile();
}

void TMain::UpdateAxisItems() {
  context_->activeAxes = ActiveAxes(*m_, context_->activeAxes);
  const char* names[] = {nullptr, "mmXbaxis", "mmXtaxis", "mmYlaxis", "mmYraxis"};
  for (int k = 1; k <= 4; ++k) context_->textContext.AxisMenuEnabled[k] = context_->activeAxes[k];
  // An axis no series uses has nothing to edit.
  for (int k = 1; k <= 4; ++k) Action(QString::fromLatin1(names[k]))->setEnabled(context_->activeAxes[k]);
}

void TMain::ChangePanel() {
  FigureModel& m = *m_;
  const ScreenImageSize size = ChangePanelSize(m, slides_->Presenting(), ScrollBox_->width(), ScrollBox_->height());
  // A zoom or a frame this large shows the top-left part of the paper.
  const QSize bounded = BoundedImageSize(size.width, size.height, GraphImage_->devicePixelRatioF());
  GraphImage_->SetImageSize(bounded.width(), bounded.height(), ToQColor(BackgroundColor(m)));
  if (size.centreWindow && !isMaximized() && isVisible()) {
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
}

void TMain::PaintWholeImage() {
  QImage& image = GraphImage_->Image();
  if (image.isNull()) return;
  QPainter painter(&image);
  QtCanvas canvas(painter, ScreenPixelsPerInch);
  const QSize s = GraphImage_->LogicalSize();
  PaintBackground(canvas, *m_, PixelRect{-1, -1, s.width() + 1, s.height() + 1});
  GraphImage_->update();
}

void TMain::SetBGcolor() { PaintWholeImage(); }

RendererFontNames TMain::RendererFonts() const {
  return {HyperText.FontNameA, HyperText.FontNameG, HyperText.FontNameM,
          HyperText.FontNameR, HyperText.FontNameS, HyperText.FontNameV};
}

int TMain::ScreenHeightPixels() const {
  if (const QScreen* screen = this->screen()) return screen->size().height();
  return 1080;
}

void TMain::ShowBackgroundChecks() {
  const bool navy = m_->BGcolor != 0xFFFFFF;
  Action(QStringLiteral("mmBackgrownd"))->setChecked(navy);
  Action(QStringLiteral("puBackGround"))->setChecked(navy);
}

// ---- Timers ----

void TMain::Timer3Timer() { docs_->Poll(); }

void TMain::Timer4Timer() {
  Timer4_->stop();
  m_->Starting = false;
  if (!m_->FirstExec) return;
  // The first run: a welcome, then the size of the display.
  TSplashMessage splash(this);
  QPalette white = splash.palette();
  white.setColor(QPalette::Window, Qt::white);
  splash.setPalette(white);
  splash.setAutoFillBackground(true);
  splash.setWindowTitle(QStringLiteral("Quillplot"));
  splash.Label1()->setFont(font());
  splash.MyMessage(Q(msg_[1]), 3);
  mmScaleClick();
}

// ---- Host calls ----

void TMain::UpdateDrawingArea() { ChangePanel(); }

void TMain::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void TMain::RecentFilesChanged() {
  const FigureModel& m = *m_;
  const bool slideShow = docs_->SlideShowMode();
  for (int k = 1; k <= kRecentFileCount; ++k) {
    const QString caption = Q(RecentFileCaption(k, m.RecentFile[k]));
    QAction* item = Action(QStringLiteral("RecentFile%1").arg(k));
    QAction* popup = Action(QStringLiteral("PURF%1").arg(k));
    item->setText(caption);
    item->setVisible(RecentFileVisible(m.RecentFile, k, false, slideShow));
    popup->setText(caption);
    popup->setVisible(RecentFileVisible(m.RecentFile, k, true, slideShow));
  }
}

void TMain::AutoRefreshChanged(bool on) {
  Action(QStringLiteral("mmAutoRefresh"))->setChecked(on);
  if (on) Timer3_->start();
  else Timer3_->stop();
}

void TMain::ModeChanged(bool scatter) {
  Action(QStringLiteral("mmScatter"))->setChecked(scatter);
  Action(QStringLiteral("mmContour"))->setChecked(!scatter);
  Action(QStringLiteral("mmCurve"))->setEnabled(scatter);
}

void TMain::contextMenuEvent(QContextMenuEvent* event) {
  if (GraphImage_->rect().contains(GraphImage_->mapFromGlobal(event->globalPos()))) {
    myPopupMenu_->popup(event->globalPos());
    event->accept();
    return;
  }
  QMainWindow::contextMenuEvent(event);
}
