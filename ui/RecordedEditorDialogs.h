#pragma once
// The editing dialogs the figure asks for, as a record: each request is kept
// as one line of text ("EditAxis 1 redraw", "EditLegend 6", ...). A request
// whose dialog the window has is passed on to it; the others are only kept.
#include <functional>
#include <string>
#include <vector>

#include "render/EditorDialogs.h"

class RecordedEditorDialogs : public EditorDialogs {
 public:
  RecordedEditorDialogs() = default;
  // `editDataSeries` opens the data series dialog on a series.
  explicit RecordedEditorDialogs(std::function<void(int)> editDataSeries)
      : editDataSeries_(std::move(editDataSeries)) {}

  void EditDataSeries(int ds) override;
  void EditAxis(int axis, bool redraw) override;
  void EditFrame(bool redraw) override;
  void EditLegend(int k) override;
  // Answered OK with "Use mouse": a new arrow is then placed with the pointer.
  ArrowDialogResult ShowArrowDialog(int na) override;

  const std::vector<std::string>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }

 private:
  std::function<void(int)> editDataSeries_;
  std::vector<std::string> requests_;
};
