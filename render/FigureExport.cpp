#include "render/FigureExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/ImageFile.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "render/QtPdfSplice.h"
#include "render/QtSvgCanvas.h"

namespace {

// A run without a screen takes a display 1080 pixels high.
constexpr int HeadlessScreenHeight = 1080;
// Fonts of the screen image are sized at the usual 96 pixels per inch.
constexpr int ScreenPixelsPerInch = 96;
// The largest image we make (400 MB of pixels) and the largest page side;
// beyond them a corrupt frame or paper size would ask for gigabytes.
constexpr double MaxImagePixels = 100e6;
constexpr int MaxSidePixels = 20000;

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

// The display zoom with the screen scale and geometry that follow from it.
void UseDisplayZoom(FigureModel& m, double mags) {
  m.mags = mags;
  UpdateScreenScale(m);
  ResetScreenGeometry(m);
}

void EnsureScaleFactors(FigureModel& m) {
  if (!(m.a0 > 0)) InitScaleFactors(m, HeadlessScreenHeight);
  UseDisplayZoom(m, m.mags);
}

// Runs one pass with the program's renderer set up as the main window has
// it; with `layoutOnly` only its first steps, which draw nothing.
void RunPass(FigureModel& m, Canvas& canvas, double a, bool onScreenImage, UserQuestions& ui,
             const MessageTable& msg, bool layoutOnly = false) {
  THyperText hyperText;
  hyperText.BGcolor = m.BGcolor;
  hyperText.MagScreen = m.mags;
  DrawContext context{ui, msg, hyperText};
  context.onScreenImage = onScreenImage;
  context.textContext.ScreenHeightPixels = HeadlessScreenHeight;
  if (layoutOnly) {
    LayOutFigure(m, canvas, a, context);
  } else {
    DrawFigure(m, canvas, a, context);
  }
}

}  // namespace

// The area of the image that holds the figure: the extents the legends
// step records for every open figure, or, before any were recorded, the
// frame with room for its numerals and titles around it.
PixelRect FigureExtent(const FigureModel& m, int imageWidth, int imageHeight) {
  PixelRect r{100000, 100000, 0, 0};
  bool any = false;
  for (int f = 0; f <= m.NumFigure && f < static_cast<int>(m.GTwidth.size()); ++f) {
    if (m.GTwidth[f] <= 0 || m.GTheight[f] <= 0) continue;
    any = true;
    r.x1 = std::min(r.x1, m.GTlmargin[f]);
    r.y1 = std::min(r.y1, m.GTtmargin[f]);
    r.x2 = std::max(r.x2, m.GTlmargin[f] + m.GTwidth[f]);
    r.y2 = std::max(r.y2, m.GTtmargin[f] + m.GTheight[f]);
  }
  if (!any) r = DisplayZoomWipeRect(m);
  r.x1 = std::clamp(r.x1, 0, imageWidth);
  r.x2 = std::clamp(r.x2, 0, imageWidth);
  r.y1 = std::clamp(r.y1, 0, imageHeight);
  r.y2 = std::clamp(r.y2, 0, imageHeight);
  if (r.x2 <= r.x1 || r.y2 <= r.y1) r = {0, 0, imageWidth, imageHeight};
  return r;
}

namespace {

// The pixels of one image row as RGBA, `clear` (the background) transparent.
// Each pixel is put together as one word (red in its lowest byte, as RGBA
// lies in memory here), which the compiler turns into vector code.
void TransparentRow(const QRgb* line, int width, QRgb clear, std::uint8_t* out) {
  static_assert(std::endian::native == std::endian::little);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = line[x];
    const std::uint32_t alpha = (p & 0xFFFFFF) == clear ? 0 : 0xFF000000u;
    const std::uint32_t rgba = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16) | alpha;
    std::memcpy(out + 4 * static_cast<std::size_t>(x), &rgba, 4);
  }
}

QRgb ClearColour(std::int32_t background) { return ToQColor(background).rgb() & 0xFFFFFF; }

}  // namespace

// The picture is handed on as a transparent bitmap whose transparent colour
// is the background: the figure can be laid over any page. One pass over
// the rectangle of the drawn image takes out its pixels and marks the
// background.
RasterImage TransparentPart(const QImage& image, const PixelRect& r, std::int32_t background) {
  const QRgb clear = ClearColour(background);
  RasterImage raster;
  raster.width = r.x2 - r.x1;
  raster.height = r.y2 - r.y1;
  raster.rgba.resize(static_cast<std::size_t>(raster.width) * raster.height * 4);
  for (int y = r.y1; y < r.y2; ++y)
    TransparentRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)) + r.x1, raster.width, clear,
                   raster.rgba.data() + static_cast<std::size_t>(y - r.y1) * raster.width * 4);
  return raster;
}

namespace {

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

// The part `area` of the screen image: the panel drawn through a whole-pixel
// shift, which puts every pixel exactly where the whole image has it.
QImage DrawScreenPart(FigureModel& m, const PixelRect& area, UserQuestions& ui, const MessageTable& msg) {
  QImage image(area.x2 - area.x1, area.y2 - area.y1, QImage::Format_RGB32);
  image.fill(ToQColor(BackgroundColor(m)));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.translate(-area.x1, -area.y1);
  {
    QtCanvas canvas(painter, ScreenPixelsPerInch);
    RunPass(m, canvas, m.asc, true, ui, msg);
  }
  painter.end();
  return image;
}

bool ExportPng(FigureModel& m, const std::string& outPath, UserQuestions& ui, const MessageTable& msg,
               std::string& error) {
  const double keptZoom = m.mags;
  // The image is made at 200 % display zoom or more.
  UseDisplayZoom(m, std::max(static_cast<float>(m.mags), 2.0f));
  const ScreenImageSize size = ChangePanelSize(m, false, 0, 0);
  const int width = std::max(size.width, 1), height = std::max(size.height, 1);
  if (static_cast<double>(width) * height > MaxImagePixels) {
    UseDisplayZoom(m, keptZoom);
    error = "the figure is too large for an image (" + std::to_string(width) + " x " + std::to_string(height) +
            " pixels): " + outPath;
    return false;
  }

  // Only the figure's part of the screen image is drawn. The first steps
  // of the pass, measured on an image of one pixel (text metrics are those
  // of any image), lay the titles and legends out where the pass starts
  // them, which holds the figure as the pass leaves it.
  PixelRect part{0, 0, width, height};
  {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    QtCanvas canvas(painter, ScreenPixelsPerInch);
    ScriptedQuestions quiet;  // the pass itself asks and tells
    RunPass(m, canvas, m.asc, true, quiet, msg, true);
    part = FigureExtent(m, width, height);
  }
  QImage image = DrawScreenPart(m, part, ui, msg);
  PixelRect r = FigureExtent(m, width, height);
  // Should the figure reach beyond that part after all, the whole image is drawn.
  if (!Contains(part, r)) {
    image = QImage();
    part = PixelRect{0, 0, width, height};
    image = DrawScreenPart(m, part, ui, msg);
    r = FigureExtent(m, width, height);
  }
  r = PixelRect{r.x1 - part.x1, r.y1 - part.y1, r.x2 - part.x1, r.y2 - part.y1};
  const double scale = m.asc;

  UseDisplayZoom(m, keptZoom);

  // The rows go to the file one at a time, as the transparent bitmap of
  // TransparentPart has them, without a second copy of the picture.
  const QRgb clear = ClearColour(BackgroundColor(m));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(r.x2 - r.x1) * 4);
  const auto rowAt = [&](int y) {
    TransparentRow(reinterpret_cast<const QRgb*>(image.constScanLine(r.y1 + y)) + r.x1, r.x2 - r.x1, clear,
                   row.data());
    return row.data();
  };
  const auto pixelsPerMetre = static_cast<unsigned>(std::lround(scale * 1000.0));
  return WritePng(outPath, r.x2 - r.x1, r.y2 - r.y1, rowAt, pixelsPerMetre, &error);
}

// An SVG page is written as it is drawn, through a temporary file renamed
// over `path`: a dense figure never has to fit in memory, and a failed
// write leaves no damaged file.
bool WriteSvg(FigureModel& m, const std::string& path, int width, int height, int dpi, double ap, UserQuestions& ui,
              const MessageTable& msg, std::string& error) {
  return WriteFileAtomically(
      path,
      [&](std::ostream& out) {
        QtSvgCanvas canvas(out, width, height, dpi, "Quillplot figure");
        RunPass(m, canvas, ap, false, ui, msg);
        canvas.Finish();
        return true;
      },
      &error);
}

bool DrawPdf(FigureModel& m, QByteArray& bytes, int width, int height, int dpi, double ap,
             std::vector<PdfBlock>* blocks, UserQuestions& ui, const MessageTable& msg) {
  bytes.clear();
  if (blocks != nullptr) blocks->clear();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(dpi);
  writer.setPageSize(QPageSize(QSizeF(width * 25.4 / dpi, height * 25.4 / dpi), QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  {
    QtCanvas canvas(painter, dpi);
    canvas.JoinLines(true);
    canvas.DotCircles(true);
    canvas.WritePdfBlocks(blocks);
    RunPass(m, canvas, ap, false, ui, msg);
  }
  return painter.end();
}

bool ExportVector(FigureModel& m, const std::string& outPath, bool pdf, UserQuestions& ui,
                  const MessageTable& msg, std::string& error) {
  const double ap = UpdatePrinterScale(m);
  // The page is the paper of the figure; without one, the frame with room around it.
  double pageWidthMm = m.Pwidth, pageHeightMm = m.Pheight;
  if (!(pageWidthMm > 0) || !(pageHeightMm > 0)) {
    pageWidthMm = m.Glmargin + m.Gwidth * 4.0 / 3.0;
    pageHeightMm = m.Gtmargin + m.Gheight * 1.5 + 100.0 / std::max(m.asc, 1.0);
  }
  const int width = std::clamp(CeilPixels(pageWidthMm * ap), 1, MaxSidePixels);
  const int height = std::clamp(CeilPixels(pageHeightMm * ap), 1, MaxSidePixels);
  const int dpi = static_cast<int>(std::lround(ap * 25.4));

  SetPrinterMargins(m);
  if (!pdf) {
    const bool written = WriteSvg(m, outPath, width, height, dpi, ap, ui, msg, error);
    ResetScreenGeometry(m);
    return written;
  }
  // Runs of circle marks are written into the page after the toolkit has
  // made it; should that fail, the page is drawn again the plain way.
  std::vector<PdfBlock> blocks;
  QByteArray bytes;
  bool drawn = DrawPdf(m, bytes, width, height, dpi, ap, &blocks, ui, msg);
  if (drawn && !SpliceBlocks(bytes, blocks)) {
    SetPrinterMargins(m);  // the pass left the screen's
    drawn = DrawPdf(m, bytes, width, height, dpi, ap, nullptr, ui, msg);
  }
  ResetScreenGeometry(m);
  if (!drawn) {
    error = "cannot draw the figure for " + outPath;
    return false;
  }
  return WriteFileAtomically(
      outPath,
      [&](std::ostream& out) {
        out.write(bytes.constData(), bytes.size());
        return true;
      },
      &error);
}

}  // namespace

ExportFormat ExportFormatOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".png") return ExportFormat::Png;
  if (ext == ".pdf") return ExportFormat::Pdf;
  if (ext == ".svg") return ExportFormat::Svg;
  return ExportFormat::Unknown;
}

bool ExportFigure(FigureModel& m, const std::string& outPath, UserQuestions& ui, const MessageTable& msg,
                  std::string& error) {
  EnsureScaleFactors(m);
  switch (ExportFormatOf(outPath)) {
    case ExportFormat::Png:
      return ExportPng(m, outPath, ui, msg, error);
    case ExportFormat::Pdf:
      return ExportVector(m, outPath, true, ui, msg, error);
    case ExportFormat::Svg:
      return ExportVector(m, outPath, false, ui, msg, error);
    case ExportFormat::Unknown:
      break;
  }
  error = "the output file " + outPath + " must end in .png, .pdf or .svg";
  return false;
}
