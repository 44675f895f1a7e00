#include "render/RedrawCycle.h"

#include <algorithm>

#include "model/FigureDocuments.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"

namespace {

bool Several(const FigureModel& m) { return m.NumFigure > 0; }

PixelRect WholeImage(const FigureModel& m, const RedrawOptions& o) {
  if (m.Pwidth == 0 && !o.slideShow) return {-1, -1, o.imageWidth + 1, o.imageHeight + 1};
  return ClearRect(m, o.slideShow, o.imageWidth);
}

}  // namespace

PixelRect FigureOutline(const FigureModel& m, int f) {
  if (f >= 0 && f < MaxOpenFigures && m.GTwidth[f] != 0) {
    return {m.GTlmargin[f], m.GTtmargin[f], m.GTlmargin[f] + m.GTwidth[f], m.GTtmargin[f] + m.GTheight[f]};
  }
  // Before the figure's first pass: its frame with room for titles around.
  return {m.GSlmargin - m.GSwidth / 4, m.GStmargin - m.GSheight / 4, m.GSlmargin + m.GSwidth + m.GSwidth / 4,
          m.GStmargin + m.GSheight + m.GSheight / 3};
}

RedrawResult RunRedrawCycle(FigureModel& m, Canvas& screen, DrawContext& context, const RedrawOptions& options) {
  RedrawResult result;
  result.status[0] = ZoomStatusText(context.msg[42], m.mags);
  result.status[1] = ZoomStatusText(context.msg[43], m.magp);

  // Wipe the place of the current figure's last picture when it changed.
  CanvasFont font = screen.Font();
  font.color = m.BGcolor;
  screen.SetFont(font);
  screen.SetPen(m.BGcolor, screen.PenWidth(), PenStyle::Solid);
  screen.SetBrush(m.BGcolor, BrushStyle::Solid);
  const int current = std::clamp<int>(m.NumFigure, 0, MaxOpenFigures - 1);
  if (m.Modified[current] != 0) {
    const PixelRect r = FigureOutline(m, std::clamp<int>(m.Fig, 0, MaxOpenFigures - 1));
    screen.FillRect(r.x1, r.y1, r.x2, r.y2);
  }
  font.color = m.BGcolor == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
  screen.SetFont(font);
  if (options.slideShow) {
    const PixelRect r = WholeImage(m, options);
    screen.FillRect(r.x1, r.y1, r.x2, r.y2);
  }

  if (Several(m) && m.AllowSave) {
    // Only the text in memory: nothing goes to disk here.
    m.VirtualFigFile[m.NumFigure] = WriteFigureText(m, FolderOf(m.FigFileName[m.NumFigure]));
  }
  m.AllowSave = true;
  // The whole picture is cleared under auto refresh as well. Left in place,
  // everything outside the frames is drawn over itself at every refresh:
  // smoothed text grows darker and wider with each pass, and a text there
  // that changed (a value from the message file) is drawn over the old one.
  // The picture is drawn off screen and shown whole, so clearing it never
  // shows a blank.
  ClearCanvas(screen, m, WholeImage(m, options));

  for (int f = 0; f <= m.NumFigure; ++f) {
    if (Several(m)) LoadFigFile(m, f, true, context.ui, context.msg);
    result.imageSize = ChangePanelSize(m, options.slideShow, options.imageWidth, options.imageHeight);
    m.Fig = static_cast<std::int8_t>(f);
    result.lastPass = DrawFigure(m, screen, m.asc, context);
    ++result.figuresDrawn;
  }

  if (options.autoRefresh) CreateBlankFile(ReadyFlagPath(m));

  if (Several(m) && !m.PNGexporting) {
    const PixelRect r = FigureOutline(m, current);
    screen.SetPen(CurrentFigureOutline, 1, PenStyle::Solid);
    screen.SetBrush(CurrentFigureOutline, BrushStyle::Clear);
    screen.Rectangle(r.x1, r.y1, r.x2, r.y2);
  }
  result.addDroppedDataFile = !m.DroppedDataFile.empty();
  result.showSlideButton = m.SlideEditing;
  return result;
}
