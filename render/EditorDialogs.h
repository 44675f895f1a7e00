#pragma once
// The dialogs the figure opens when the user double-clicks one of its
// elements or asks for a new arrow. The main window answers with its modal
// dialogs; the editor's own tests answer with a record of the requests.
struct ArrowDialogResult {
  bool accepted = false;
  // "Use mouse" was checked: the arrow is placed with the pointer afterwards.
  bool useMouse = false;
};

class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;
  // The data series dialog on series ds.
  virtual void EditDataSeries(int ds) = 0;
  // The axis dialog on axis 1..4 (Xb, Xt, Yl, Yr); `redraw` asks for a redraw
  // when it closes (false also stops one that is pending).
  virtual void EditAxis(int axis, bool redraw) = 0;
  // The frame and title dialog.
  virtual void EditFrame(bool redraw) = 0;
  // The legend dialog on text slot k (6..20).
  virtual void EditLegend(int k) = 0;
  // The arrow dialog on arrow slot na.
  virtual ArrowDialogResult ShowArrowDialog(int na) = 0;
};
