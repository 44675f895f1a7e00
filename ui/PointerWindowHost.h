#pragma once
// The main window as the figure editor sees it: its redraw and stepping
// timers, status panels, the cursor and the screen image of the figure view,
// the new-arrow tool button and the documents.
#include <QPainter>
#include <memory>
#include <optional>

#include "render/PointerEditing.h"
#include "render/QtCanvas.h"

class TMain;

class PointerWindowHost : public PointerHost {
 public:
  explicit PointerWindowHost(TMain& w) : w_(w) {}
  ~PointerWindowHost() override;

  void RequestRedraw() override;
  void StopRedraw() override;
  void SetStatus(int panel, const std::string& text) override;
  CursorShape Cursor() const override { return cursor_; }
  void SetCursor(CursorShape shape) override;
  void StartStepTimer() override;
  void StopStepTimer() override;
  Canvas& BeginFeedback() override;
  void EndFeedback() override;
  void MakeFigureCurrent(int k) override;
  bool NewArrowDown() const override;
  void SetNewArrowDown(bool down) override;
  bool AutoRefresh() const override;
  void ClearCanvas() override;
  void ListLegends() override;
  void SetHelpContext(int context) override;
  bool SlideShowMode() const override;
  void AdvanceSlide(int step) override;
  void LeaveSlideShow() override;
  void ExitProgram() override;

 private:
  TMain& w_;
  CursorShape cursor_ = CursorShape::Default;
  // The painter on the screen image while feedback is drawn.
  std::optional<QPainter> painter_;
  std::unique_ptr<QtCanvas> canvas_;
  int depth_ = 0;
};
