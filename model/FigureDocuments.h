#pragma once
// The life of figure documents in the main window: new, open, save, save as,
// the save questions, several figures side by side, scatter and contour
// mode, reload and auto refresh. The window binds its commands and timers to
// these calls; every question goes through UserQuestions, every effect on
// the window through DocumentHost.
//
// Figures 0..NumFigure are open; figure NumFigure is the current one and
// lives in the model, the others as the text of their figure files
// (VirtualFigFile). At most MaxOpenFigures (9) are open at once.
#include <map>
#include <string>
#include <utility>

#include "model/ContentStamp.h"
#include "model/StartupCommandLine.h"

struct FigureModel;
class UserQuestions;
class MessageTable;
class DocumentHost;
class SlideShow;

// Flag file the outside program of auto refresh waits for, and its one line.
inline constexpr const char* kReadyFlagName = "Ready.flg";
inline constexpr const char* kReadyFlagText = "This is a dummy file created by Quillplot. You can erase this file.";

// Filters of the figure open dialog (OpenDialog1) and the save dialog.
inline constexpr const char* kFigureOpenFilter =
    "Graph configuration file (*.qpf)|*.qpf;*.fig|Slide-show file (*.fgs)|*.fgs|Compressed back-up file (*.fgb)|*.fgb";
inline constexpr const char* kFigureSaveFilter =
    "Figure property file|*.qpf;*.fig|Slide-show file|*.fgs|Compressed back-up file|*.fgb|Text "
    "file|*.txt; *.prn; *.csv; *.xy; *.dat";

// Creates the flag file under `fileName` when no file of that name exists.
void CreateBlankFile(const std::string& fileName);
// "Ready.flg" in the folder of DataSeries[1] ("Ready.flg" alone, in the
// process's current folder, when the figure has no series).
std::string ReadyFlagPath(const FigureModel& m);

class FigureDocuments {
 public:
  FigureDocuments(FigureModel& m, UserQuestions& ui, const MessageTable& msg, DocumentHost& host);

  // ---- Start ----
  // The window's first showing (FormShow) without the widgets: NumFigure 0,
  // the figure the command line names (only when `startup` is given: the
  // first showing), the default figure when that file does not exist, then
  // LoadFigFile.
  // Returns true when the command line asked to print and end ('print'):
  // the window prints and closes; otherwise a redraw has been requested.
  // A figure named on the command line that does not exist is reported,
  // then the default figure opens.
  bool ShowStart(const StartupRequest* startup);

  // ---- File menu ----
  // "&New" (mmNewClick, tbNew).
  void New();
  // "&Open..." (mmOpenClick, tbOpen): the open dialog, then OpenChosenFile.
  void Open();
  // The part of Open after the dialog: by extension (.qpf/.fig, .fgs, .fgb).
  void OpenChosenFile(const std::string& path);
  // OpenFigure: opens a figure property file (also the recent-file items,
  // which then clear SlideEditing). A tenth figure is refused with a message.
  void OpenFigure(const std::string& fileName);
  // A click into figure k (0..NumFigure) makes it current.
  void MakeFigureCurrent(int k);
  // Removes figure j from the open figures by moving j+1..NumFigure down one
  // place; place NumFigure is left for the caller to fill.
  void ChangeEditingFigure(int j);
  // The save questions from the current figure down to figure 0:
  // 1 = go on (all figures closed, NumFigure 0), -1 = the user cancelled
  // (the figure asked about and those below it stay open).
  int FileSaveQuery();
  // "&Save" (mmSaveClick, tbSave); Save As for the default figure. True when
  // written. Asks before writing only when the file on disk is no longer what
  // this program last read or wrote there (another program or another copy of
  // Quillplot changed it): saving would lose that change.
  bool Save();
  // "Save &As..." (mmSaveAsClick). True when written.
  bool SaveAs();
  // Closing the window: the save questions first; false keeps the window open.
  bool QueryClose() { return FileSaveQuery() != -1; }

  // ---- Options and View ----
  // "&Auto Refresh" (mmAutoRefreshClick): switches auto refresh on or off.
  void ToggleAutoRefresh();
  bool AutoRefresh() const { return autoRefresh_; }
  // Auto refresh off without the flag file (opening a figure does this).
  void StopAutoRefresh();
  // "&Scatter" (true) / "&Contour" (false) (mmScatterClick, mmContourClick).
  void SetScatterMode(bool scatter);
  // "&Reload Datafiles" (mmReloadDataClick, F5): every data file read from
  // disk anew, then "Quillplot.msg", then a redraw request.
  void Reload();
  // The auto refresh poll (Timer3Timer, every 100 ms while auto refresh is
  // on). True when a data file changed or the flag file was missing, and
  // the data were reloaded. A data file gone by then keeps its series'
  // points without a question; a poll while an earlier one still shows a
  // message does nothing.
  bool Poll();

  // ---- State the window shows ----
  // The "&Show" item of the "&Slide" menu (slide-show mode).
  void SetSlideShowMode(bool on) { slideShow_ = on; }
  bool SlideShowMode() const { return slideShow_; }
  // Figure k is the default figure "Default.qpf".
  bool IsDefaultFigure(int k) const;
  // Folder the open and save dialogs start in: the documents folder while
  // the current figure is in the program folder, else the figure's folder.
  std::string DialogStartFolder() const;
  // "Quillplot - " + the current figure's file name without extension;
  // "Quillplot" alone for the default figure.
  std::string Caption() const;
  // Filter of the open dialog: kFigureOpenFilter unless the language file
  // gives its own ("OpenDialog1.Filter").
  void SetOpenFilter(std::string filter) { openFilter_ = std::move(filter); }
  // The slide-show programs, whose file Save As writes while one is edited.
  void SetSlideShow(SlideShow* slides) { slides_ = slides; }

 private:
  void CloseAllFigures();
  void KeepCurrentAsText();
  void RememberFile(const std::string& fileName);
  bool WriteCurrent();
  // LoadFigFile from disk, remembering what the file held when it was read.
  bool ReadFromDisk(int k);
  // Save's question before writing over `fileName`; true to go on.
  bool MayOverwrite(const std::string& fileName);

  FigureModel& m_;
  UserQuestions& ui_;
  const MessageTable& msg_;
  DocumentHost& host_;
  bool autoRefresh_ = false;
  bool polling_ = false;  // a poll is reloading (its messages may be on the screen)
  bool slideShow_ = false;
  std::string openFilter_ = kFigureOpenFilter;
  SlideShow* slides_ = nullptr;
  // What each figure file held when it was last read or written here, by
  // path. Figures move between places as they are switched; their files do not.
  std::map<std::string, ContentStamp> diskStamps_;
};
