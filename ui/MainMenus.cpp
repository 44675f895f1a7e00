// The main window's menus, tool bar, pop-up menu and status bar, with their
// built-in captions, access keys, shortcuts and hints, and the captions the
// language file gives instead.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <vector>

#include "model/FigureDocuments.h"
#include "model/FilePaths.h"
#include "model/IniFile.h"
#include "model/Platform.h"
#include "model/RecentFiles.h"
#include "ui/MainWindow.h"
#include "ui/ToolIcons.h"

namespace {

// A widget that says when its size changed.
class ResizeWatched : public QWidget {
 public:
  ResizeWatched(QWidget* parent, std::function<void()> resized) : QWidget(parent), resized_(std::move(resized)) {}

 protected:
  // Runs the base handling first and the callback after it, so the callback reads the widget's new
  // width. The status strip uses this to lay its panels out again on every resize.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    resized_();
  }

 private:
  // Called after each resize. The status strip passes a lambda that reruns LayoutStatusPanels.
  std::function<void()> resized_;
};

// Room between a panel's frame and its text, and between two panels.
constexpr int kStatusTextPadding = 4;
// Used twice: FitStatusPanels counts one gap after each panel in its total, and LayoutStatusPanels
// adds it after each panel when placing them from left to right.
constexpr int kStatusPanelGap = 2;

}  // namespace

// Names the action, binds it to its handler and keeps it by its name. An
// action without a handler belongs to a dialog the program does not have
// yet: it is shown, disabled.
QAction* TMain::Register(QAction* action, const char* name, void (TMain::*handler)()) {
  // The object name is the key in actions_ and for Action(). ApplyLanguage builds its keys from
  // it, such as "mmOpen.Caption".
  action->setObjectName(QString::fromLatin1(name));
  // The window is the connection's context, so Qt drops the connection when the window is
  // destroyed. Callers that wire a lambda themselves pass no handler and then enable the action
  // again, because the branch below disables it.
  if (handler != nullptr) connect(action, &QAction::triggered, this, handler);
  else action->setEnabled(false);
  // A second action with the same name replaces the first in the map. The earlier one stays in its
  // menu, but Action() no longer finds it.
  actions_[action->objectName()] = action;
  return action;
}

// The action's parent is the window, not the menu. With no handler, the item comes back disabled
// through Register.
QAction* TMain::AddItem(QMenu* menu, const char* name, const QString& caption, void (TMain::*handler)()) {
  auto* action = new QAction(caption, this);
  menu->addAction(action);
  return Register(action, name, handler);
}

// Items "RecentFile1".."RecentFile15" (or "PURF1"..): hidden until the
// list has a file for them.
void TMain::AddRecentItems(QMenu* menu, const char* prefix) {
  // Makes kRecentFileCount slots up front. With prefix "RecentFile" and k = 3, the name is
  // "RecentFile3". Each slot starts with an empty caption and hidden.
  for (int k = 1; k <= kRecentFileCount; ++k) {
    const QByteArray name = QByteArray(prefix) + QByteArray::number(k);
    QAction* item = AddItem(menu, name.constData(), QString());
    // Register disabled it because no member handler was given; the lambda below is its handler
    // instead.
    item->setEnabled(true);
    item->setVisible(false);
    // The 1-based slot number is captured. A File-menu slot and a pop-up slot with the same k call
    // RecentFileClick with the same number.
    connect(item, &QAction::triggered, this, [this, k] { RecentFileClick(k); });
  }
}

// A null parent puts the menu on the menu bar. Only the menuAction is stored under the name.
// Action(name) therefore returns the entry whose text ApplyLanguage replaces and whose visibility
// hides the whole submenu, as done for mmBrowser.
QMenu* TMain::AddMenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  actions_[menu->objectName()] = menu->menuAction();
  return menu;
}

QAction* TMain::AddTool(const char* name, const QString& hint, void (TMain::*handler)()) {
  auto* action = new QAction(ToolIcon(QString::fromLatin1(name)), hint, this);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  ToolBar_->addAction(action);
  return Register(action, name, handler);
}

// Menus appear on the bar in the order of the AddMenu calls below. Items added without a handler
// stay disabled here; BuildPointerEditing later enables and connects mmDrawNewArrow and
// mmEdit_or_Delete.
void TMain::BuildMenus() {
  // ---- File ----
  QMenu* file = AddMenu(nullptr, "mmFile", QStringLiteral("&File"));
  AddItem(file, "mmNew", QStringLiteral("&New"), &TMain::mmNewClick);
  AddItem(file, "mmOpen", QStringLiteral("&Open..."), &TMain::mmOpenClick)->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  QMenu* recent = AddMenu(file, "mmRecentFiles", QStringLiteral("&Recent Files"));
  AddRecentItems(recent, "RecentFile");
  AddItem(file, "mmOpenData", QStringLiteral("Open &Data"), &TMain::OpenDataClick);
  AddItem(file, "mmOpenSlide", QStringLiteral("Open S&lide Program"), &TMain::OpenSlideClick);
  AddItem(file, "mmPasteData", QStringLiteral("Pas&te Data"), &TMain::mmPasteDataClick)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  AddItem(file, "mmSave", QStringLiteral("&Save"), &TMain::mmSaveClick);
  AddItem(file, "mmSaveAs", QStringLiteral("Save &As..."), &TMain::mmSaveAsClick);
  AddItem(file, "mmBackUp", QStringLiteral("&Back up"), &TMain::mmBackUpClick);
  AddItem(file, "mmPrint", QStringLiteral("&Print..."), &TMain::mmPrintClick)->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  // This item shares tbCopyClick with the tool button, so Ctrl+C runs the image or print output.
  AddItem(file, "mmCopyAsMetafile", QStringLiteral("Output as an &Image"), &TMain::tbCopyClick)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  AddItem(file, "mmExit", QStringLiteral("E&xit"), &TMain::mmExitClick);

  // ---- Edit ----
  QMenu* edit = AddMenu(nullptr, "mmEdit", QStringLiteral("&Edit"));
  AddItem(edit, "mmData", QStringLiteral("List of &Data Series"), &TMain::mmDataClick);
  AddItem(edit, "mmFrame", QStringLiteral("&Frame and Title"));
  QMenu* axes = AddMenu(edit, "mmAxes", QStringLiteral("&Axes"));
  AddItem(axes, "mmXbaxis", QStringLiteral("&Xb axis"));
  AddItem(axes, "mmXtaxis", QStringLiteral("X&t axis"));
  AddItem(axes, "mmYlaxis", QStringLiteral("&Yl axis"));
  AddItem(axes, "mmYraxis", QStringLiteral("Y&r axis"));
  QMenu* legends = AddMenu(edit, "mmLegends", QStringLiteral("&Legends"));
  // Five slots, Legend1 to Legend5, each hidden with an empty caption. They are also disabled,
  // since no handler is given.
  for (int n = 1; n <= 5; ++n) {
    const QByteArray name = "Legend" + QByteArray::number(n);
    AddItem(legends, name.constData(), QString())->setVisible(false);
  }
  AddItem(edit, "mmEdit_or_Delete", QStringLiteral("A&rrow"));
  // The axis items and the legend list are refreshed each time the Edit menu opens, not when the
  // figure changes, so what they show matches the figure at the moment the menu is seen.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    UpdateAxisItems();
    ListLegends();
  });

  // ---- View ----
  QMenu* view = AddMenu(nullptr, "mmView", QStringLiteral("&View"));
  AddItem(view, "mmZoom_of_Display", QStringLiteral("&Zoom of Display"), &TMain::mmZoom_of_DisplayClick);
  // A checkable action flips its check mark before triggered is emitted, so the handler sees the
  // new state.
  AddItem(view, "mmBackgrownd", QStringLiteral("&Navy Background"), &TMain::mmBackgrowndClick)->setCheckable(true);
  AddItem(view, "mmReloadData", QStringLiteral("&Reload Data Files"), &TMain::mmReloadDataClick)
      ->setShortcut(QKeySequence(Qt::Key_F5));
  QMenu* fontSize = AddMenu(view, "mmFontSize", QStringLiteral("Font &Size"));
  // The two arrays are parallel. Index k gives the name, the caption and the size 9 + k. For
  // example, k = 2 gives "mmFontSize11", shown as "1&1", which calls SetWindowFontSize(11).
  const char* sizeNames[] = {"mmFontSize9", "mmFontSize10", "mmFontSize11", "mmFontSize12", "mmFontSize13"};
  const char* sizeCaptions[] = {"&9", "1&0", "1&1", "1&2", "1&3"};
  for (int k = 0; k < 5; ++k) {
    QAction* item = AddItem(fontSize, sizeNames[k], QString::fromLatin1(sizeCaptions[k]));
    // Register disabled the item because no member handler was passed; the lambda below is its
    // handler.
    item->setEnabled(true);
    item->setCheckable(true);
    const int size = 9 + k;
    connect(item, &QAction::triggered, this, [this, size] { SetWindowFontSize(size); });
  }
  // mmFontSizeShow runs each time the submenu is about to open, before its items are seen.
  connect(fontSize, &QMenu::aboutToShow, this, &TMain::mmFontSizeShow);
  AddItem(view, "mmGrayScale", QStringLiteral("&Gray Scale"), &TMain::mmGrayScaleClick)->setCheckable(true);
  AddItem(view, "mmShowMesh", QStringLiteral("Show the &Mesh"), &TMain::mmShowMeshClick)->setVisible(false);

  // ---- Insert ----
  QMenu* insert = AddMenu(nullptr, "mmInsert", QStringLiteral("&Insert"));
  AddItem(insert, "mmNewLegend", QStringLiteral("&Legend"));
  QMenu* curve = AddMenu(insert, "mmCurve", QStringLiteral("&Curve"));
  AddItem(curve, "mmDraw", QStringLiteral("&Draw"), &TMain::mmDrawClick);
  AddItem(curve, "mmLinearFitting", QStringLiteral("&Linear Fitting"), &TMain::mmNonlinearFittingClick);
  AddItem(curve, "mmNonlinearFitting", QStringLiteral("&Nonlinear Fitting"), &TMain::mmNonlinearFittingClick);
  AddItem(insert, "mmSetGlobalParameters", QStringLiteral("&Set Common Parameters"), &TMain::mmSetGlobalParametersClick);
  AddItem(insert, "mmDrawNewArrow", QStringLiteral("&Arrow"));
  AddItem(insert, "mmBGI", QStringLiteral("&Background Image"), &TMain::mmBGIClick);

  // ---- Slide ----
  QMenu* slide = AddMenu(nullptr, "mmSlide", QStringLiteral("&Slide"));
  AddItem(slide, "mmSlideList", QStringLiteral("&List"), &TMain::mmSlideListClick);
  AddItem(slide, "mmSlideShow", QStringLiteral("&Show"), &TMain::mmSlideShowClick)->setCheckable(true);

  // ---- Tools ----
  QMenu* tools = AddMenu(nullptr, "mmTools", QStringLiteral("&Tools"));
  AddItem(tools, "mmIntegral", QStringLiteral("&Integral"), &TMain::mmIntegralClick);
  AddItem(tools, "mmYvalue", QStringLiteral("Get &y-value at a given x"), &TMain::mmYvalueClick);
  AddItem(tools, "mmXvalue", QStringLiteral("Get &x-value at a given y"), &TMain::mmYvalueClick);

  // ---- Options ----
  QMenu* options = AddMenu(nullptr, "mmOptions", QStringLiteral("&Options"));
  AddItem(options, "mmScale", QStringLiteral("&Scale"), &TMain::mmScaleClick);
  AddItem(options, "mmZoomofPrint", QStringLiteral("&Zoom of Print"), &TMain::mmZoomofPrintClick);
  AddItem(options, "mmAutoRefresh", QStringLiteral("&Auto Refresh"), &TMain::mmAutoRefreshClick)->setCheckable(true);
  QMenu* type = AddMenu(options, "mmTypeOfMetafile", QStringLiteral("&Type of Output"));
  AddItem(type, "mmEnhancedMetafile", QStringLiteral("&Enhanced Metafile"), &TMain::mmEnhancedMetafileClick)
      ->setCheckable(true);
  AddItem(type, "mmAsBMP", QStringLiteral("&Portable Network Graphics"), &TMain::mmAsBMPClick)->setCheckable(true);
  AddItem(options, "mmFont", QStringLiteral("&Font"), &TMain::mmFontClick);
  QMenu* mode = AddMenu(options, "mmMode", QStringLiteral("&Mode"));
  AddItem(mode, "mmScatter", QStringLiteral("&Scatter"), &TMain::mmScatterClick)->setCheckable(true);
  AddItem(mode, "mmContour", QStringLiteral("&Contour"), &TMain::mmContourClick)->setCheckable(true);
  AddItem(options, "mmJconvert", QStringLiteral("Auto-Convert Japanese Character Codes (&J)"), &TMain::mmJconvertClick)
      ->setCheckable(true);

  // ---- Help ----
  QMenu* help = AddMenu(nullptr, "mmHelp", QStringLiteral("&Help"));
  AddItem(help, "mmContents", QStringLiteral("&Contents"), &TMain::mmContentsClick);
  AddItem(help, "mmIndex", QStringLiteral("&Index and Search"), &TMain::mmIndexClick);
  QMenu* browser = AddMenu(help, "mmBrowser", QStringLiteral("&Browser"));
  // The submenu and its choices are built, but its entry on the Help menu is hidden.
  browser->menuAction()->setVisible(false);
  for (const char* name : {"Konqueror", "Mozilla", "Netscape", "Firefox"}) {
    const QString caption = QString::fromLatin1(name);
    // For example, "Firefox" gives the action name "mmFirefox" and the caption "&Firefox".
    // SetBrowser receives the caption without the '&'.
    const QByteArray item = "mm" + QByteArray(name);
    QAction* choice = AddItem(browser, item.constData(), QLatin1Char('&') + caption);
    choice->setEnabled(true);
    choice->setCheckable(true);
    connect(choice, &QAction::triggered, this, [this, caption] { SetBrowser(caption); });
  }
  AddItem(help, "mmAbout", QStringLiteral("&About..."), &TMain::mmAboutClick);
}

// BuildToolBar must run before any AddTool call, since AddTool adds to ToolBar_. Each icon comes
// from ToolIcon by the action's name, such as "tbNew".
void TMain::BuildToolBar() {
  ToolBar_ = addToolBar(QStringLiteral("ToolBar"));
  ToolBar_->setObjectName(QStringLiteral("ToolBar"));
  ToolBar_->setMovable(false);
  ToolBar_->setIconSize(QSize(16, 16));
  AddTool("tbNew", QStringLiteral("Clear and create a new figure"), &TMain::mmNewClick);
  AddTool("tbOpen", QStringLiteral("Open a settings file (*.qpf, *.fgs or *.fgb)"), &TMain::mmOpenClick);
  AddTool("tbOpenData", QStringLiteral("Add new data series"), &TMain::OpenDataClick);
  AddTool("tbPaste", QStringLiteral("Paste data from the clipboard"), &TMain::mmPasteDataClick);
  AddTool("tbSave", QStringLiteral("Save the current settings"), &TMain::mmSaveClick);
  AddTool("tbPrint", QStringLiteral("Print the current figure"), &TMain::mmPrintClick);
  AddTool("tbCopy", QStringLiteral("Create a metafile"), &TMain::tbCopyClick);
  // No handler is set here, so the button starts disabled. BuildPointerEditing enables it and
  // connects it to the editor. PointerWindowHost reads and sets its check state.
  AddTool("tbNewArrow", QStringLiteral("Add new arrow"), nullptr)->setCheckable(true);
  AddTool("tbZoomIn", QStringLiteral("Zoom in"), &TMain::tbZoomInClick);
  AddTool("tbZoomOut", QStringLiteral("Zoom out"), &TMain::tbZoomOutClick);
  AddTool("tbShowSlide", QStringLiteral("Show Slide"), &TMain::mmSlideShowClick)->setVisible(false);
}

// The pop-up has its own actions that share handlers with the menu items. A check mark on
// puSlideShow is therefore separate from the one on mmSlideShow.
void TMain::BuildPopupMenu() {
  myPopupMenu_ = new QMenu(this);
  myPopupMenu_->setObjectName(QStringLiteral("myPopupMenu"));
  AddItem(myPopupMenu_, "puSlideShow", QStringLiteral("&Slide Show"), &TMain::mmSlideShowClick)->setCheckable(true);
  AddItem(myPopupMenu_, "puBackGround", QStringLiteral("&Navy Background"), &TMain::mmBackgrowndClick)->setCheckable(true);
  AddItem(myPopupMenu_, "puRetreat", QStringLiteral("&Previous Slide"), &TMain::puRetreatClick)->setVisible(false);
  AddItem(myPopupMenu_, "puSlideList", QStringLiteral("&List of Slides"), &TMain::mmSlideListClick)->setVisible(false);
  myPopupMenu_->addSeparator();
  AddItem(myPopupMenu_, "puZoomIn", QStringLiteral("Zoom &In"), &TMain::tbZoomInClick);
  AddItem(myPopupMenu_, "puZoomOut", QStringLiteral("Zoom &Out"), &TMain::tbZoomOutClick);
  myPopupMenu_->addSeparator();
  AddItem(myPopupMenu_, "puExit", QStringLiteral("E&xit"), &TMain::mmExitClick);
  myPopupMenu_->addSeparator();
  // The recent slots are named PURF1 onward. They call the same RecentFileClick(k) as the File
  // menu's slots.
  AddRecentItems(myPopupMenu_, "PURF");
}

void TMain::BuildStatusBar() {
  // The panels stand side by side in a strip of their own, each at its
  // width: a window narrower than all five cuts the last ones off at its
  // edge instead of squeezing them over each other.
  statusStrip_ = new ResizeWatched(this, [this] { LayoutStatusPanels(); });
  statusStrip_->setObjectName(QStringLiteral("StatusPanels"));
  // The Ignored horizontal policy lets the status bar give the strip any width, even less than the
  // panels' sum. The panels are placed by hand, not by a layout.
  statusStrip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  statusStrip_->setFixedHeight(20);
  for (int k = 0; k < 5; ++k) {
    panels_[k] = new QLabel(statusStrip_);
    panels_[k]->setObjectName(QStringLiteral("StatusPanel%1").arg(k));
    panels_[k]->setFrameShape(QFrame::StyledPanel);
    // This sets the starting width from kStatusPanelWidths and a height of 20. LayoutStatusPanels
    // later keeps this height and sets x and width.
    panels_[k]->resize(kStatusPanelWidths[k], 20);
  }
  // The panels are laid out once now. After this, the strip's resize callback and SetStatusText
  // lay them out again.
  LayoutStatusPanels();
  // A stretch of 1 lets the strip take the status bar's spare width.
  statusBar()->addWidget(statusStrip_, 1);
  statusBar()->setFixedHeight(24);
}

void TMain::BuildTimers() {
  struct TimerSetting {
    QTimer** timer;
    int interval;
    bool singleShot;
    const char* name;
  };
  // Each entry writes into its member through a pointer, so Timer(k) returns these timers
  // afterwards. Timers 1 and 4 fire once per start; timers 2 and 3 repeat. None of them is started
  // here.
  const TimerSetting timers[] = {{&Timer1_, 50, true, "Timer1"},
                                 {&Timer2_, 200, false, "Timer2"},
                                 {&Timer3_, 100, false, "Timer3"},
                                 {&Timer4_, 1000, true, "Timer4"}};
  for (const TimerSetting& s : timers) {
    *s.timer = new QTimer(this);
    (*s.timer)->setObjectName(QString::fromLatin1(s.name));
    (*s.timer)->setInterval(s.interval);
    (*s.timer)->setSingleShot(s.singleShot);
  }
  connect(Timer1_, &QTimer::timeout, this, &TMain::Timer1Timer);
  // Timer2 steps the selected point while an arrow key is held; the
  // pointer and keyboard editing drives it.
  connect(Timer3_, &QTimer::timeout, this, &TMain::Timer3Timer);
  connect(Timer4_, &QTimer::timeout, this, &TMain::Timer4Timer);
}

// The language file's captions and hints of the main window, section "Main".
// A key the file lacks keeps the built-in text, as the messages do.
void TMain::ApplyLanguage() {
  // When the file is missing or fails to load, nothing is read and every built-in text stays.
  IniFile lng;
  const std::string path = LanguageFilePath(m_->AppPath);
  if (!FileExists(path) || !lng.Load(path)) return;
  // Names not registered through Action() are skipped. Each key is the name plus ".Caption" in
  // section "Main", with the action's current text as the default.
  static const char* const captions[] = {
      "mmFile", "mmNew", "mmOpen", "mmRecentFiles", "mmOpenData", "mmOpenSlide", "mmPasteData", "mmSave",
      "mmSaveAs", "mmBackUp", "mmPrint", "mmCopyAsMetafile", "mmExit", "mmEdit", "mmData", "mmFrame", "mmAxes",
      "mmXbaxis", "mmXtaxis", "mmYlaxis", "mmYraxis", "mmView", "mmZoom_of_Display", "mmBackgrownd",
      "mmReloadData", "mmFontSize", "mmInsert", "mmLegends", "mmNewLegend", "mmCurve", "mmDraw",
      "mmLinearFitting", "mmNonlinearFitting", "mmSetGlobalParameters", "mmBGI", "mmDrawNewArrow",
      "mmEdit_or_Delete", "mmSlide", "mmSlideList", "mmSlideShow", "mmTools", "mmIntegral", "mmYvalue",
      "mmXvalue", "mmOptions", "mmScale", "mmZoomofPrint", "mmAutoRefresh", "mmTypeOfMetafile", "mmFont",
      "mmJconvert", "mmMode", "mmScatter", "mmContour", "mmHelp", "mmContents", "mmIndex", "mmBrowser",
      "mmAbout", "puSlideShow", "puBackGround", "puRetreat", "puSlideList", "puZoomIn", "puZoomOut", "puExit"};
  for (const char* name : captions) {
    QAction* item = Action(QString::fromLatin1(name));
    if (item == nullptr) continue;
    const std::string text =
        ReadLanguageText(lng, "Main", std::string(name) + ".Caption", item->text().toStdString(), false);
    item->setText(QString::fromStdString(text));
  }
  // Each key is the name plus ".Hint", with the tooltip AddTool set as the default.
  static const char* const hints[] = {"tbNew",  "tbOpen",     "tbOpenData", "tbPaste",  "tbSave",     "tbPrint",
                                      "tbCopy", "tbNewArrow", "tbZoomIn",   "tbZoomOut", "tbShowSlide"};
  for (const char* name : hints) {
    QAction* button = Action(QString::fromLatin1(name));
    const QString hint = QString::fromStdString(
        ReadLanguageText(lng, "Main", std::string(name) + ".Hint", button->toolTip().toStdString(), false));
    // The same string becomes text, tooltip and status tip, keeping the three equal as AddTool
    // left them.
    button->setText(hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
  }
  // Items the list above leaves in English: the gray scale, the mesh and
  // the two output types are read the same way.
  for (const char* name : {"mmGrayScale", "mmShowMesh", "mmEnhancedMetafile", "mmAsBMP"}) {
    QAction* item = Action(QString::fromLatin1(name));
    item->setText(QString::fromStdString(
        ReadLanguageText(lng, "Main", std::string(name) + ".Caption", item->text().toStdString(), false)));
  }
  // The figure filter falls back to the built-in kFigureOpenFilter, while the data filter falls
  // back to its own current value.
  docs_->SetOpenFilter(ReadLanguageText(lng, "Main", "OpenDialog1.Filter", kFigureOpenFilter, false));
  dataFilter_ = ReadLanguageText(lng, "Main", "OpenDialog2.Filter", dataFilter_, false);
}

void TMain::SetStatusText(int k, const QString& text) {
  // Only panels 0 to 4 exist; any other index does nothing.
  if (k < 0 || k >= 5) return;
  // Unchanged text returns early and skips the layout pass.
  if (panels_[k]->text() == text) return;
  panels_[k]->setText(text);
  LayoutStatusPanels();
}

void TMain::LayoutStatusPanels() {
  // Each panel is as wide as its own width or its text, whichever is more
  // (a file name with its date, the frame's size in words of another
  // language). When the strip is too narrow for all of them, panels with
  // room to spare give it up, the last ones first, so that every text
  // stays whole as long as the window leaves room for the texts at all.
  std::vector<int> need(5), width(5);
  for (int k = 0; k < 5; ++k) {
    const QLabel* panel = panels_[k];
    // An empty text needs no width of its own, but the frame, margin and padding still count. For
    // example, 60 px of text with a 1 px frame and no margin gives 60 + 2 + 0 + 8 = 70.
    const int text = panel->text().isEmpty() ? 0 : panel->fontMetrics().horizontalAdvance(panel->text());
    need[k] = text + 2 * panel->frameWidth() + 2 * panel->margin() + 2 * kStatusTextPadding;
    // Before fitting, a panel is never narrower than its set width.
    width[k] = std::max(kStatusPanelWidths[k], need[k]);
  }
  // FitStatusPanels only shrinks a panel toward its need, never below it.
  const std::vector<int> widths = FitStatusPanels(width, need, statusStrip_->width(), kStatusPanelGap);
  int x = 0;
  for (int k = 0; k < 5; ++k) {
    // Panels whose x lies past the strip's width are still placed; the strip's edge cuts them off.
    panels_[k]->setGeometry(x, 0, widths[k], panels_[k]->height());
    x += widths[k] + kStatusPanelGap;
  }
}

// The total counts a gap after every panel, the last one included. The loop walks back from the
// last panel, and each panel gives up at most its spare width and at most the remaining overflow.
// For example, widths {100, 80}, need {90, 50}, gap 2 and available 150 give a total of 184. Panel
// 1 gives min(34, 30) = 30, leaving 154. Panel 0 gives min(4, 10) = 4, so the result is {96, 50}.
// If every spare width runs out first, the result still overflows.
std::vector<int> FitStatusPanels(std::vector<int> widths, const std::vector<int>& need, int available, int gap) {
  int total = 0;
  for (const int w : widths) total += w + gap;
  for (int k = static_cast<int>(widths.size()) - 1; k >= 0 && total > available; --k) {
    // The spare width is width minus need, or zero when the need exceeds the width.
    const int give = std::min(total - available, widths[k] - std::min(widths[k], need[k]));
    widths[k] -= give;
    total -= give;
  }
  return widths;
}

// Returns null for a name that was never registered.
QAction* TMain::Action(const QString& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// The timer number is 1-based; any other number gives null.
QTimer* TMain::Timer(int k) const {
  switch (k) {
    case 1: return Timer1_;
    case 2: return Timer2_;
    case 3: return Timer3_;
    case 4: return Timer4_;
    default: return nullptr;
  }
}
