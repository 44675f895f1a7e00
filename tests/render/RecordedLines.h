#pragma once
// Recorded canvas lines of one kind, for comparing a drawing without the
// pen, brush and font state recorded around it.
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"

// The recorded lines that start with `prefix`, each cut before `cut` (such as
// " pen=") where it holds one; an empty `cut` keeps the lines whole.
inline std::vector<std::string> LinesStartingWith(const RecordingCanvas& c, const std::string& prefix,
                                                  const std::string& cut = "") {
  std::vector<std::string> out;
  for (const std::string& line : c.Lines())
    if (line.starts_with(prefix)) out.push_back(cut.empty() ? line : line.substr(0, line.find(cut)));
  return out;
}
