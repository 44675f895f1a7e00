#pragma once
// The editing dialogs the figure asks for, as a record: each request is kept
// as one line of text ("EditAxis 1 redraw", "EditLegend 6", ...) and nothing
// else happens. The window uses it until its dialogs take these requests.
#include <string>
#include <vector>

#include "render/EditorDialogs.h"

class RecordedEditorDialogs : public EditorDialogs {
 public:
  void EditDataSeries(int ds) override;
  void EditAxis(int axis, bool redraw) override;
  void EditFrame(bool redraw) override;
  void EditLegend(int k) override;
  // Answered OK with "Use mouse": a new arrow is then placed with the pointer.
  ArrowDialogResult ShowArrowDialog(int na) override;

  const std::vector<std::string>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }

 private:
  std::vector<std::string> requests_;
};
