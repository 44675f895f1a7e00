#pragma once
// What the life of figure documents asks of the main window. The window
// implements it with widgets and timers; tests implement it with counters.
// Nothing here draws: drawing is the redraw cycle's business.
#include <optional>
#include <string>

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;

  // A redraw request: start the one-shot redraw timer (Timer1, 50 ms). Any
  // number of requests before it fires give one redraw.
  virtual void RequestRedraw() = 0;
  // Run the redraw cycle at once and let the window process pending events
  // (the save questions draw each figure while they ask about it).
  virtual void RedrawNow() = 0;
  // The current figure changed its frame: size the screen image again
  // (ChangePanel) before the next pass.
  virtual void UpdateDrawingArea() = 0;
  // Window title ("Quillplot - name").
  virtual void SetCaption(const std::string& caption) = 0;
  // RecentFile[1..15] changed: rebuild both recent-file menus.
  virtual void RecentFilesChanged() = 0;
  // Auto refresh switched: check mark of "&Auto Refresh" and the poll timer
  // (Timer3, every 100 ms) follow `on`.
  virtual void AutoRefreshChanged(bool on) = 0;
  // Mode switched: "&Scatter" / "&Contour" check marks, "&Curve" enabled in scatter mode.
  virtual void ModeChanged(bool scatter) = 0;
  // Help context of the main window (3 with one figure, 23 with several).
  virtual void SetHelpContext(int context) = 0;
  // "&New" restarts the display as at start-up (FormShow without the
  // command line): the host resets what it shows and calls
  // FigureDocuments::ShowStart(nullptr).
  virtual void RestartDisplay() = 0;

  // Slide-show files and back-up packages are opened by their own windows.
  // Opening a slide-show program; false when this window cannot.
  virtual bool OpenSlideShow(const std::string& path) { return false; }
  // A slide-show program named on the start-up command line is shown at
  // once, full screen; false when this window cannot.
  virtual bool StartSlideShow(const std::string& path) { return false; }
  // Extracting a back-up package; the figure file it holds, if any.
  virtual std::optional<std::string> ExtractBackUp(const std::string& path) { return std::nullopt; }
};
