#pragma once
// Slide-show programs: a list of figure files shown one after another, full
// screen. The list lives in a slide-show file (".fgs"): a header line, a
// blank line, then one figure file a line, relative to the slide-show
// file's folder (or absolute).
//
// `SlideShow` holds the steps of showing a program; the window lends it
// the documents (to open each slide) and a host that hides or restores
// the window's menus and bars.
#include <string>
#include <vector>

struct FigureModel;
class FigureDocuments;
class UserQuestions;
class MessageTable;

inline constexpr const char* kSlideShowHeader = "Slide-show file for Quillplot ver.1.1";
// The model keeps SlideName[1..20]: a longer program is cut to its first 20 slides.
inline constexpr int kMaxSlides = 20;
// Help context of the slide questions and of the slide list dialog.
inline constexpr int kSlideQuestionHelp = 15;
inline constexpr int kSlideListHelp = 33;

// The slide lines of a slide-show file's text: every line after the first
// two (line ends "\n" or "\r\n"; a last line end adds no slide). Lines past
// kMaxSlides are dropped and `cut` set.
std::vector<std::string> ParseSlideShowText(const std::string& text, bool* cut = nullptr);
// The text of a slide-show file for `slides`.
std::string SlideShowText(const std::vector<std::string>& slides);
// The name a slide-show program is saved under: the extension of `chosen`,
// whatever it is, becomes ".fgs" ('talk' gives 'talk.fgs').
std::string SlideShowFileName(const std::string& chosen);
// A figure file as a slide line: relative to the slide-show file's folder
// ('figs/name.qpf' for a figure in the subfolder 'figs').
std::string SlideLineFor(const std::string& slideShowName, const std::string& figurePath);
// A slide line as the figure file's absolute path.
std::string SlideFigurePath(const std::string& slideShowName, const std::string& slideLine);

// The list dialog's edits of the slide lines. Each returns the row
// selected afterwards; a row outside the list changes nothing.
int MoveSlideUp(std::vector<std::string>& slides, int row);
int MoveSlideDown(std::vector<std::string>& slides, int row);
int RemoveSlide(std::vector<std::string>& slides, int row);

// What showing a program asks of the main window.
class SlideShowHost {
 public:
  virtual ~SlideShowHost() = default;
  // Slide-show mode entered (true) or left (false): the window drops or gets
  // back its border, menu, tool bar, status bar and scroll bars, the
  // "Previous Slide" and "List of Slide" pop-up items, the recent-file menus
  // follow, the drawing area is sized again and a redraw is asked for.
  virtual void ShowPresentation(bool on) = 0;
};

class SlideShow {
 public:
  SlideShow(FigureModel& m, FigureDocuments& docs, UserQuestions& ui, const MessageTable& msg, SlideShowHost& host);

  // Reads SlideShowName into SlideName/NumSlide and opens the first slide
  // (LoadSlideShowFile). A file that cannot be read is reported; false then.
  bool Load();
  // Writes SlideName[1..NumSlide] to SlideShowName; a failure is reported.
  bool Save();
  // Save As while a program is edited: the save dialog in the program's
  // folder; the chosen name gets the extension ".fgs" and the file is written.
  bool SaveAs();

  // "Open S&lide Program": the warning, the open dialog, then the program is
  // read. Returns the caption for the window, or "" when nothing was opened.
  std::string OpenProgram();
  // Opens `path` as the current program (also from the command line).
  bool OpenFile(const std::string& path);
  // "&List" with no program open: the save questions, the request to name
  // the program's file and its Save As. False when the user stopped.
  bool StartNewProgram();

  // Slide-show mode.
  bool Presenting() const { return presenting_; }
  void Enter();
  void Leave();
  void Toggle() { presenting_ ? Leave() : Enter(); }
  // Moves SlideNumber by `step`; past either end the show is left and
  // SlideNumber becomes 1.
  void Advance(int step);
  // Opens slide `number` (1-based) of the current program, without leaving
  // the show (a double-click in the list dialog).
  void ShowSlide(int number);
  // Slide-show mode restored from the settings or asked for on the command
  // line: the window is already in its presentation look; the program is
  // read and the show goes on after `resumeAfter` (the stored slide, or the
  // last slide when that was the last; 0 starts at slide 1).
  void Resume(int resumeAfter);

  // The lines of the program (SlideName[1..NumSlide]) and setting them (the
  // list dialog's OK marks the current figure modified, so Save is offered).
  std::vector<std::string> Slides() const;
  void SetSlides(const std::vector<std::string>& slides);

 private:
  FigureModel& m_;
  FigureDocuments& docs_;
  UserQuestions& ui_;
  const MessageTable& msg_;
  SlideShowHost& host_;
  bool presenting_ = false;
};
