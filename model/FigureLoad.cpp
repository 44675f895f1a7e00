// Loading and saving whole figures: the figure file, its data, its picture.
#include <algorithm>

#include "model/AxisSpan.h"
#include "model/DataFileReader.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/ImageFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"

namespace {

bool IsJpegName(const std::string& path) {
  std::string ext = ExtensionOf(path);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".jpg";
}

void CopyAxisScale(FigureModel& m, int from, int to) {
  m.Gmin[to] = m.Gmin[from];
  m.Gmax[to] = m.Gmax[from];
  m.Gdivision[to] = m.Gdivision[from];
  m.Gminordivision[to] = m.Gminordivision[from];
  m.logarithm[to] = m.logarithm[from];
}

}  // namespace

bool LoadFigFile(FigureModel& m, int NF, bool loadFromVirtualFile, UserQuestions& ui, const MessageTable& msg) {
  if (NF < 0 || NF >= static_cast<int>(m.FigFileName.size())) return false;
  const std::string& fileName = m.FigFileName[NF];
  if (!loadFromVirtualFile) {
    std::string text;
    if (!ReadWholeFile(fileName, text)) {
      ui.Tell("The figure file \"" + fileName + "\" cannot be opened.", "Quillplot", MessageKind::Error);
      return false;
    }
    m.Modified[NF] = 0;
    m.VirtualFigFile[NF] = std::move(text);
  }
  m.FigDir = FolderOf(fileName);
  try {
    ReadFigureText(m, m.VirtualFigFile[NF], m.FigDir);
  } catch (const FigureFileError& e) {
    ui.Tell(FigureErrorMessage(e.line), "Quillplot", MessageKind::Error);
    m.FigFileName[0] = m.AppPath + "Default.qpf";
    return false;
  }
  ShareAxisLimits(m);
  ReduceUndrawableAxisRanges(m, ui);
  LoadDataSeries(m, ui, msg);
  LoadBackgroundImage(m);
  CompactLegends(m);
  return true;
}

bool SaveFigFile(FigureModel& m, bool saveToVirtualFile, UserQuestions& ui, const MessageTable& msg,
                 std::string* error) {
  SaveTrimmedDataSeries(m, ui, msg);
  const int nf = m.NumFigure;
  const std::string& fileName = m.FigFileName[nf];
  const std::string text = WriteFigureText(m, FolderOf(fileName));
  if (saveToVirtualFile) {
    m.VirtualFigFile[nf] = text;
    return true;
  }
  std::string reason;
  if (!WriteFileAtomically(fileName, text, &reason)) {
    // The figure stays marked modified: nothing of it was saved.
    ui.Tell("The figure could not be saved. " + reason, "Quillplot", MessageKind::Error);
    if (error) *error = reason;
    return false;
  }
  m.Modified[nf] = 0;
  return true;
}

void LoadBackgroundImage(FigureModel& m) {
  m.BMP.clear();
  m.JPG.clear();
  m.BIwidth = m.BIheight = 0;
  if (!FileExists(m.BackgroundImage)) return;
  // The name decides the reader; a picture whose name lies about its format
  // is still read by the other one.
  const bool jpegName = IsJpegName(m.BackgroundImage);
  bool read = jpegName ? ReadJpeg(m.BackgroundImage, m.JPG) : ReadPng(m.BackgroundImage, m.BMP);
  bool isJpeg = jpegName;
  if (!read) {
    read = jpegName ? ReadPng(m.BackgroundImage, m.BMP) : ReadJpeg(m.BackgroundImage, m.JPG);
    isJpeg = !jpegName;
  }
  if (!read) {
    m.BMP.clear();
    m.JPG.clear();
    return;
  }
  const RasterImage& picture = isJpeg ? m.JPG : m.BMP;
  m.BIwidth = picture.width;
  m.BIheight = picture.height;
}

void ShareAxisLimits(FigureModel& m) {
  // An axis no series uses follows its partner, in both directions, so that
  // its ticks and numerals describe the data drawn against the other one.
  // With neither in use the top and right axes follow the bottom and left.
  const AxisArray<bool> used = m.UsedAxes();
  const auto share = [&](int first, int second) {
    if (used[second] && !used[first])
      CopyAxisScale(m, second, first);
    else if (!used[second])
      CopyAxisScale(m, first, second);
  };
  share(AxisXb, AxisXt);
  share(AxisYl, AxisYr);
}

void CompactLegends(FigureModel& m) {
  int next = 6;
  for (int k = 6; k <= NL; ++k) {
    if (m.Legend[k].empty()) continue;
    if (k != next) {
      m.Legend[next] = m.Legend[k];
      m.LegendLspacing[next] = m.LegendLspacing[k];
      m.LegendXshift[next] = m.LegendXshift[k];
      m.LegendYshift[next] = m.LegendYshift[k];
      m.lblBorderType[next] = m.lblBorderType[k];
      m.lblMargin[next] = m.lblMargin[k];
    }
    ++next;
  }
  for (int k = next; k <= NL; ++k) m.Legend[k].clear();
  m.NumLegend = next - 1;
}
