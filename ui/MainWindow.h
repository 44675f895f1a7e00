#pragma once
// The main window: the figure in a scrolling image, every command in the
// main menu, the tool bar, the pop-up menu and a few shortcut keys, and a
// five-panel status bar. No command draws: each changes the model and asks
// for a redraw, which the one-shot redraw timer runs once for any number of
// requests. The life of the figure documents, the settings and the redraw
// cycle's steps live below the window; it binds them to widgets and timers.
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Components/HyperText.h"
#include "model/DocumentHost.h"
#include "model/MessageTable.h"
#include "model/OutputChoice.h"
#include "model/Settings.h"
#include "model/SlideShow.h"
#include "model/StartupCommandLine.h"
#include "render/DrawFigure.h"

class QAction;
class QLabel;
class QMouseEvent;
class QMenu;
class QScrollArea;
class QTimer;
class QToolBar;
class QPrinter;
struct FigureModel;
class FigureDocuments;
class FigureView;
class TMyMessageDlg;
class TFontSelector;
class DialogQuestions;
class TDSlist;
class PointerEditing;

// The widths of the five status panels when their texts are short.
inline constexpr int kStatusPanelWidths[5] = {180, 180, 120, 120, 100};
// Panel widths that fit `available` pixels (panels `gap` apart): from the
// last panel back, each gives up what it has beyond `need`, its text's
// width, until the row fits; a row that cannot fit keeps every text whole.
std::vector<int> FitStatusPanels(std::vector<int> widths, const std::vector<int>& need, int available, int gap);
class PointerWindowHost;
class WindowEditorDialogs;
struct ArrowDialogResult;
class QKeyEvent;
class THelpSearch;

class TMain : public QMainWindow, public DocumentHost, public SlideShowHost {
  Q_OBJECT
 public:
  // `startup`: what the command line asked for (nothing for a plain start).
  explicit TMain(const StartupRequest& startup, QWidget* parent = nullptr);
  ~TMain() override;

  // ---- DocumentHost ----
  void RequestRedraw() override;
  void RedrawNow() override;
  void UpdateDrawingArea() override;
  void SetCaption(const std::string& caption) override;
  void RecentFilesChanged() override;
  void AutoRefreshChanged(bool on) override;
  void ModeChanged(bool scatter) override;
  void SetHelpContext(int context) override {
    helpContext_ = context;
    setProperty("helpContext", context);
  }
  void RestartDisplay() override;
  std::optional<std::string> ExtractBackUp(const std::string& path) override;
  bool OpenSlideShow(const std::string& path) override;
  bool StartSlideShow(const std::string& path) override;

  // ---- SlideShowHost ----
  void ShowPresentation(bool on) override;

  // ---- What the tests and the start look at ----
  // A menu item, pop-up item, tool button or submenu by its name ("mmOpen",
  // "tbZoomIn", "puExit", "RecentFile3", "mmFile"); null when there is none.
  QAction* Action(const QString& name) const;
  FigureModel& Model() { return *m_; }
  FigureDocuments& Documents() { return *docs_; }
  FigureView* View() const { return GraphImage_; }
  QLabel* StatusPanel(int k) const { return panels_[k]; }
  // Writes status panel k (0..4); the panel widens to show the whole text
  // and the panels after it move along.
  void SetStatusText(int k, const QString& text);
  QTimer* Timer(int k) const;  // 1..4
  int RedrawCount() const { return redraws_; }
  int HelpContext() const { return helpContext_; }
  // The program's exit status once the window has closed: 1 when the
  // command line asked to print and the figure could not be printed.
  int ExitCode() const { return exitCode_; }
  // The mark-up renderer that every figure text is written with; the
  // dialogs' title editors read its font names and language.
  THyperText& Renderer() { return HyperText; }
  SlideShow& Slides() { return *slides_; }
  THelpSearch* HelpSearch() const { return HelpSearch_; }

  // ---- Commands (one per handler of the command map) ----
  void mmNewClick();
  void mmOpenClick();
  void RecentFileClick(int k);  // RecentFile1Click .. RecentFile15Click, PURF1 .. PURF15
  void mmPasteDataClick();
  void mmSaveClick();
  void mmSaveAsClick();
  void mmPrintClick();
  void tbCopyClick();
  void mmExitClick();
  void mmZoom_of_DisplayClick();
  void mmBackgrowndClick();
  void mmReloadDataClick();
  void mmFontSizeShow();
  void SetWindowFontSize(int size);  // mmFontSize9Click .. mmFontSize13Click
  void mmGrayScaleClick();
  void mmShowMeshClick();
  void mmBGIClick();
  void mmScaleClick();
  void mmZoomofPrintClick();
  void mmAutoRefreshClick();
  void mmEnhancedMetafileClick();
  void mmAsBMPClick();
  void mmScatterClick();
  void mmContourClick();
  void mmJconvertClick();
  void mmAboutClick();
  void mmFontClick();
  void mmBackUpClick();
  void tbZoomInClick();
  void tbZoomOutClick();
  void ListLegends();  // the Legends submenu from legend slots 6..10
  // Data series: a new one from a data file, the list, and the dialog of
  // series DS (also what a double-click on a data point opens).
  void OpenDataClick();
  void mmDataClick();
  void EditDataSeries();
  TDSlist* DSlist() const { return DSlist_; }
  // Curves and the numerical tools.
  void mmDrawClick();
  void mmNonlinearFittingClick();  // both fitting items, told apart by the sender
  void mmIntegralClick();
  void mmYvalueClick();  // both look-up items, told apart by the sender
  void mmSetGlobalParametersClick();

  // ---- Pointer and keyboard editing of the figure ----
  void GraphImageMouseDown(QMouseEvent* event);
  void GraphImageMouseMove(QMouseEvent* event);
  void GraphImageMouseUp(QMouseEvent* event);
  void FormKeyDown(QKeyEvent* event);
  void FormKeyUp(QKeyEvent* event);
  void Timer2Timer();  // one auto-repeat step of the shown point
  PointerEditing& Pointer() { return *pointer_; }
  // Slide shows.
  void OpenSlideClick();
  void mmSlideListClick();
  void mmSlideShowClick();
  void puRetreatClick();
  void AdvanceSlide(int step);
  // Help.
  void mmContentsClick();
  void mmIndexClick();
  void SetBrowser(const QString& name);  // mmKonqueror, mmMozilla, mmNetscape, mmFirefox

  // ---- The axis, frame, legend and arrow dialogs ----
  // Axis n (1 Xb, 2 Xt, 3 Yl, 4 Yr); `redraw` false also stops a pending redraw.
  void EditAxis(int n, bool redraw);
  void EditFrame(bool redraw);
  // Legend text slot k (6..20); the slots are compacted afterwards.
  void EditLegend(int k);
  void mmNewLegendClick();
  // Arrow slot na; a new arrow when the new-arrow tool button is down.
  ArrowDialogResult ShowArrowDialog(int na);
  // The axis dialogs of the axes a just confirmed series brings into use.
  void OpenAxesOfNewSeries();
  // Binds the menu items of these dialogs.
  void BindEditorDialogCommands();

  // ---- Steps the commands share ----
  void Timer1Timer();  // the redraw cycle
  void Timer3Timer();  // the auto refresh poll
  void Timer4Timer();  // the one-shot start-up step
  void ChangeZoom();
  void ChangePanel();
  void SetBGcolor();
  // The raster image of all open figures at 200 % zoom or more, cut to
  // their extent; a null image when it would be too large.
  QImage CreateFigureImage();
  // Prints every open figure on one page, the current one first, at the
  // fixed printer scale; a PDF printer writes the same drawing as --export.
  bool PrintFigures(QPrinter& printer);
  // The output-type check marks, the caption of "&Output as an Image" and
  // the hint of tbCopy.
  void ApplyOutputCaption();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Construction steps.
  void ReadSettingsAtStart();
  void BuildMenus();
  void BuildToolBar();
  void BuildPopupMenu();
  void BuildStatusBar();
  void LayoutStatusPanels();
  void BuildTimers();
  void BuildPointerEditing();
  void ApplyLanguage();
  QAction* Register(QAction* action, const char* name, void (TMain::*handler)());
  void AddRecentItems(QMenu* menu, const char* prefix);
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, void (TMain::*handler)() = nullptr);
  QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption);
  QAction* AddTool(const char* name, const QString& hint, void (TMain::*handler)());
  void FormShow();
  void CreateSeriesList();
  void WriteSettingsAtClose();
  // The mark-up renderer's font names in the settings' order (A, G, M, R, S, V).
  RendererFontNames RendererFonts() const;
  void UpdateAxisItems();
  // The check marks of the navy background in the main and pop-up menus.
  void ShowBackgroundChecks();
  // The height of the window's screen in logical pixels (1080 without one).
  int ScreenHeightPixels() const;
  void PaintWholeImage();
  void ShowRedrawResult(const struct RedrawResult& result);
  void AddDroppedDataFile();
  // The keys and the double-click that step through a show, and the full
  // screen image that follows the window's size while it is shown.
  void BuildSlideKeys();
  // The stored show, or the one the command line names, at the first showing.
  void ResumeStoredSlideShow();
  bool AddCurveSlot(int curveMode);
  void ForgetUnusedCurveSlot();
  std::optional<double> AskFloat(const std::string& prompt, const std::string& unit, double value,
                                 int helpContext);

  std::unique_ptr<FigureModel> m_;
  MessageTable msg_;
  Settings settings_;
  std::string settingsPath_;
  OutputChoice output_;
  THyperText HyperText;
  std::unique_ptr<DrawContext> context_;
  TMyMessageDlg* MyMessageDlg_ = nullptr;
  TFontSelector* FontSelector_ = nullptr;
  std::unique_ptr<DialogQuestions> questions_;
  std::unique_ptr<FigureDocuments> docs_;
  std::unique_ptr<WindowEditorDialogs> editorDialogs_;
  std::unique_ptr<PointerWindowHost> pointerHost_;
  std::unique_ptr<PointerEditing> pointer_;
  std::unique_ptr<SlideShow> slides_;
  THelpSearch* HelpSearch_ = nullptr;
  StartupRequest startup_;

  QScrollArea* ScrollBox_ = nullptr;
  FigureView* GraphImage_ = nullptr;
  QToolBar* ToolBar_ = nullptr;
  QMenu* myPopupMenu_ = nullptr;
  QWidget* statusStrip_ = nullptr;
  QLabel* panels_[5] = {};
  QTimer *Timer1_ = nullptr, *Timer2_ = nullptr, *Timer3_ = nullptr, *Timer4_ = nullptr;
  std::map<QString, QAction*> actions_;
  TDSlist* DSlist_ = nullptr;
  std::string dataFilter_;

  bool shown_ = false;
  bool startupTaken_ = false;
  bool autoPrinted_ = false;
  int exitCode_ = 0;
  bool closing_ = false;
  // The window's state and place before the full-screen show.
  bool presentationShown_ = false;
  bool wasMaximized_ = false;
  // The window's frame before the show (null when the show began with the
  // program); and putting the window back as a window on the screen.
  QRect windowedFrame_;
  bool windowedShown_ = false;  // the window has been on the screen as a window
  void PlaceWindowed();
  int helpContext_ = 3;
  int redraws_ = 0;
  int fontSize_ = 10;
};
