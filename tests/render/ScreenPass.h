#pragma once
// The sample figures read and drawn on a screen image as the main window
// and the PNG export do it.
#include <string>

#include "Components/HyperText.h"
#include "canvas/Canvas.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"

// Reads the figure file at `path` as figure 0, the source tree taken for
// the program folder.
inline bool LoadSample(FigureModel& m, const std::string& path, UserQuestions& ui, const MessageTable& msg) {
  m.AppPath = std::string(QP_SOURCE_DIR) + "/";
  m.NumFigure = 0;
  m.FigFileName[0] = path;
  return LoadFigFile(m, 0, false, ui, msg);
}

// One pass on a screen image of a display 1080 pixels high.
inline void ScreenPass(FigureModel& m, Canvas& canvas, UserQuestions& ui, const MessageTable& msg) {
  THyperText hyperText;
  hyperText.BGcolor = m.BGcolor;
  hyperText.MagScreen = m.mags;
  DrawContext context{ui, msg, hyperText};
  context.textContext.ScreenHeightPixels = 1080;
  DrawFigure(m, canvas, m.asc, context);
}
