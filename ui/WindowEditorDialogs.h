#pragma once
// The editing dialogs the figure asks for, answered by the main window's
// modal dialogs.
#include "render/EditorDialogs.h"

class TMain;

class WindowEditorDialogs : public EditorDialogs {
 public:
  explicit WindowEditorDialogs(TMain& w) : w_(w) {}
  void EditDataSeries(int ds) override;
  void EditAxis(int axis, bool redraw) override;
  void EditFrame(bool redraw) override;
  void EditLegend(int k) override;
  ArrowDialogResult ShowArrowDialog(int na) override;

 private:
  TMain& w_;
};
