// Writing series whose points were deleted by hand back to a two-column file.
#include <algorithm>

#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

namespace {

// One line per kept point: x and y before the linear conversion of old
// figure files, six blanks apart. Missing points are left out: written as
// numbers they would come back as real points.
std::string TrimmedText(const FigureModel& m, int i) {
  std::string text;
  const int n = std::min({m.NumData[i], m.GX[i].size(), m.GY[i].size()});
  text.reserve(static_cast<std::size_t>(n) * 32);
  for (int k = 1; k <= n; ++k) {
    const double x = m.GX[i][k], y = m.GY[i][k];
    if (FigureModel::IsMissing(x) || FigureModel::IsMissing(y)) continue;
    text += FormatGeneral((x - m.Xoffset[i]) / m.Xmult[i]);
    text += "      ";
    text += FormatGeneral((y - m.Yoffset[i]) / m.Ymult[i]);
    text += '\n';
  }
  return text;
}

// Points series i at its new file, so that reading it gives the same points.
void PointAtTrimmedFile(FigureModel& m, int i) {
  if (m.Xb[i] == 0) {
    m.Xt[i] = 1;
  } else {
    m.Xb[i] = 1;
    m.Xt[i] = 0;
  }
  if (m.Yr[i] == 0) {
    m.Yl[i] = 2;
  } else {
    m.Yr[i] = 2;
    m.Yl[i] = 0;
  }
  // The file holds exactly the kept points, one per line.
  m.ReadStart[i] = 1;
  m.ReadEnd[i] = 0;
  m.Skip[i] = 0;
  // Error bars and labels are not in the file; columns naming them would
  // make every line unreadable.
  m.Xerlow[i] = m.Yerlow[i] = m.Xerhigh[i] = m.Yerhigh[i] = 0;
  m.DLcol[i] = 0;
  // Values written without undoing a linear conversion are already converted;
  // converting them again when read would change them.
  if (m.Xmult[i] == 1 && m.Xoffset[i] == 0) m.XConvert[i] = 0;
  if (m.Ymult[i] == 1 && m.Yoffset[i] == 0) m.YConvert[i] = 0;
}

}  // namespace

void SaveTrimmedDataSeries(FigureModel& m, UserQuestions& ui, const MessageTable& msg) {
  const int count = std::clamp<int>(m.NumDataSeries, 0, NDS);
  for (int i = 1; i <= count; ++i) {
    if (m.TrimmedDataSeries[i] != 1) continue;
    const std::string name = FileNameOf(m.DataSeries[i]);
    if (ui.Ask(msg[44] + name + msg[45], "Quillplot", Buttons::YesNo, MessageKind::Confirmation) != Answer::Yes) {
      return;
    }
    FileDialogRequest request;
    request.folder = FolderOf(m.DataSeries[i]);
    request.fileName = "Trimmed " + name;
    request.defaultExt = ".txt";
    request.filter = "Text File | *.txt";
    const std::optional<std::string> chosen = ui.ChooseSaveFile(request);
    if (!chosen) continue;
    std::string error;
    if (!WriteFileAtomically(*chosen, TrimmedText(m, i), &error)) {
      ui.Tell(error, "Quillplot", MessageKind::Error);
      continue;
    }
    m.DataSeries[i] = *chosen;
    PointAtTrimmedFile(m, i);
  }
}
