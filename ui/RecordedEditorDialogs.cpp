/*
 * Keeps each editing request as one line of text, with " redraw" added where that flag is set.
 * Only EditDataSeries is passed on, to an optional callback, and the arrow dialog always answers
 * with two true fields.
 */
#include "ui/RecordedEditorDialogs.h"

namespace {

std::string Redraw(bool redraw) { return redraw ? " redraw" : ""; }

}  // namespace

void RecordedEditorDialogs::EditDataSeries(int ds) {
  requests_.push_back("EditDataSeries " + std::to_string(ds));
  // An empty callback is skipped, so the default-constructed record only keeps the request.
  if (editDataSeries_) editDataSeries_(ds);
}

void RecordedEditorDialogs::EditAxis(int axis, bool redraw) {
  requests_.push_back("EditAxis " + std::to_string(axis) + Redraw(redraw));
}

void RecordedEditorDialogs::EditFrame(bool redraw) { requests_.push_back("EditFrame" + Redraw(redraw)); }

void RecordedEditorDialogs::EditLegend(int k) { requests_.push_back("EditLegend " + std::to_string(k)); }

ArrowDialogResult RecordedEditorDialogs::ShowArrowDialog(int na) {
  requests_.push_back("ShowArrowDialog " + std::to_string(na));
  return {true, true};
}
