#pragma once
// The figure on the screen as its own editor: the state machine behind the
// mouse and key events of the figure view. With the pointer the user moves
// and resizes the plot frame, drags titles and legends, picks data points,
// draws, moves and reshapes arrows and measures distances; a double-click
// on an element opens its dialog. With the keys the user steps through the
// points of a series, moves, deletes and re-selects arrows and deletes
// legends and points.
//
// The state lives in the figure model (target, xs, ys, MoveArrow, EditArrow,
// NA, ShowValue, SelectedDS, ...). Rubber bands and outlines go straight onto
// the screen image through the host's feedback canvas and are erased by
// drawing them again in the background colour; the figure itself is drawn
// again only through the host's redraw request.
#include <array>
#include <cstdint>
#include <string>

#include "model/FigureModel.h"
#include "render/EditorDialogs.h"
#include "render/PointHitIndex.h"

class Canvas;
class MessageTable;
class UserQuestions;
struct DrawContext;

enum class CursorShape { Default, SizeNWSE, SizeAll };

// A pointer event on the screen image: the position in its pixels, the
// modifiers and the buttons held (for a press, the pressed button among
// them), and the time of the event in days.
struct PointerEvent {
  int x = 0, y = 0;
  bool shift = false, ctrl = false, alt = false;
  bool left = false, right = false, middle = false;
  double time = 0;
  // Exactly Shift and the left button (nothing else held).
  bool ShiftLeftOnly() const { return shift && left && !ctrl && !alt && !right && !middle; }
  bool CtrlLeftOnly() const { return ctrl && left && !shift && !alt && !right && !middle; }
};

// The keys the figure acts on; every other key is Other.
enum class EditKey { Other, Enter, Tab, Escape, Left, Right, Up, Down, Delete };

// What the editor needs of the window around the figure.
class PointerHost {
 public:
  virtual ~PointerHost() = default;
  // Enable the one-shot redraw timer (Timer1).
  virtual void RequestRedraw() = 0;
  // Disable it, so no redraw comes while an arrow is erased for its dialog.
  virtual void StopRedraw() = 0;
  // Status panel 0..4.
  virtual void SetStatus(int panel, const std::string& text) = 0;
  virtual CursorShape Cursor() const = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  // The auto-repeat timer of point stepping (Timer2, 200 ms).
  virtual void StartStepTimer() = 0;
  virtual void StopStepTimer() = 0;
  // The screen image for feedback, open until EndFeedback, which shows it.
  virtual Canvas& BeginFeedback() = 0;
  virtual void EndFeedback() = 0;
  // A click into open figure k (0..NumFigure - 1) makes it the one edited.
  virtual void MakeFigureCurrent(int k) = 0;
  // The tool button "Add new arrow" (tbNewArrow) is down.
  virtual bool NewArrowDown() const = 0;
  virtual void SetNewArrowDown(bool down) = 0;
  virtual bool AutoRefresh() const = 0;
  // Wipe the whole screen image in the background colour.
  virtual void ClearCanvas() = 0;
  // Compact the legend slots and rebuild the Legends submenu.
  virtual void ListLegends() = 0;
  virtual void SetHelpContext(int context) = 0;
  virtual bool SlideShowMode() const = 0;
  virtual void AdvanceSlide(int step) = 0;
  virtual void LeaveSlideShow() = 0;
  virtual void ExitProgram() = 0;
};

// Colours of the feedback (0x00BBGGRR).
inline constexpr std::int32_t RubberBandColor = 0x00FF00;
inline constexpr std::int32_t FrameOutlineColor = 0xC0C0C0;
inline constexpr std::int32_t SelectedArrowColor = 0x0000FF;
// Help contexts of the main window: arrow-edit mode and ordinary editing.
inline constexpr int ArrowEditHelpContext = 30;
inline constexpr int FigureHelpContext = 3;
// Two counting releases closer than this (days, 0.864 s) are a double-click.
inline constexpr double DoubleClickDays = 0.00001;
// One ArrowStart / ArrowDestination step of the arrow keys (frame fractions).
inline constexpr float ArrowKeyStep = 0.005f;

// Frame fractions of a screen pixel and back (the arrows' conversions).
std::array<float, 3> PixelToFraction(const FigureModel& m, int x, int y);
Point FractionToPixel(const FigureModel& m, const std::array<float, 3>& f);

// Removes arrow slot na (1..NumArrow): the slots above move down one place
// with their geometry, styles, both-heads and active flags.
void DeleteArrowSlot(FigureModel& m, int na);
// Removes point n of series i: the later points move down one place with
// their x, y, z, error-bar values and data labels; NumData shrinks by one
// and the series is marked trimmed.
void DeleteDataPoint(FigureModel& m, int i, int n);
// The shaft hover rule: ceil(d(P, P2) + d(P, P1)) - ceil(d(P1, P2)) <= 1.
bool OverShaft(Point p, Point p1, Point p2);
// 4 (or n) significant figures in the shortest form ("0.1234", "1.5E-7").
std::string ReadOutText(double v, int significant = 4);

class PointerEditing {
 public:
  PointerEditing(FigureModel& m, DrawContext& context, PointerHost& host, EditorDialogs& dialogs,
                 UserQuestions& ui, const MessageTable& msg);

  void GraphImageMouseDown(const PointerEvent& e);
  void GraphImageMouseMove(const PointerEvent& e);
  void GraphImageMouseUp(const PointerEvent& e);
  void GraphImageDblClick();
  void FormKeyDown(EditKey key);
  void FormKeyUp(EditKey key);
  void Timer2Timer();
  void FocusNextArrow();
  void DeleteData();

  // The arrow commands: the tool button, Insert > Arrow, Edit > Arrow.
  void tbNewArrowClick();
  void mmDrawNewArrowClick();
  void mmEdit_or_DeleteClick();

  // A drawing pass has placed the points anew.
  void PassDrawn() { points_.Invalidate(); }
  // The data point under screen pixel (x, y), from the index of the last pass.
  PointRef PointAt(int x, int y) { return points_.Find(m_, x, y); }

 private:
  // Press steps.
  bool PressArrowEnd(const PointerEvent& e);
  void PressFrameEdges(const PointerEvent& e, Canvas& c);
  void PrepareMoveFrame(Canvas& c);
  void PressBox(const PointerEvent& e, Canvas& c);
  void PressDataPoint(const PointerEvent& e);
  void PressOtherFigure(const PointerEvent& e);
  // Move steps.
  bool HoverShaft(const PointerEvent& e);
  bool ReadOutAt(const PointerEvent& e);
  void ShowCoordinates(const PointerEvent& e);
  void DragFrameOrBox(const PointerEvent& e, Canvas& c);
  void ShowDifference(const PointerEvent& e);
  // Release steps.
  bool ReleaseArrow(const PointerEvent& e);
  void DropArrowEnd(int end, const PointerEvent& e);
  void ReleaseClick(bool doubleClick);
  void DropBox();
  // Keys.
  bool ArrowEditKeyDown(EditKey key);
  bool ArrowEditKeyUp(EditKey key);
  void MoveSelectedArrow(float dx, float dy);
  void DeleteSelectedArrow();
  void StepKeyDown(float direction);
  void StepKeyUp(float direction);
  void DeleteLegendOrPoint();

  // Drawing helpers on the feedback canvas.
  void DrawArrowIn(Canvas& c, int k, std::int32_t color);
  void DrawArrowNow(int k, std::int32_t color);
  void Line(Canvas& c, Point a, Point b, std::int32_t color);
  void RubberBand(Point fixed, Point& last, Point to);
  void FrameOutline(Canvas& c, std::int32_t color);
  void BoxOutline(Canvas& c, int k, std::int32_t color);
  bool InsideFrame(int x, int y) const;
  bool IsDoubleClick(double now) const { return haveLastClick_ && now - m_.LastClickTime < DoubleClickDays; }
  void NoteClick(double now);
  void OpenArrowDialog();

  FigureModel& m_;
  DrawContext& context_;
  PointerHost& host_;
  EditorDialogs& dialogs_;
  UserQuestions& ui_;
  const MessageTable& msg_;
  PointHitIndex points_;
  // LastClickTime holds a release only once one has counted.
  bool haveLastClick_ = false;
  // The slot a new arrow gets from the tool button, not yet placed.
  int pendingArrow_ = 0;
};
