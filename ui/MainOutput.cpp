// The output commands: printing (a printer, or a PDF file through the print
// dialog's "Print to file"), and the raster image of the figures put on the
// clipboard or written as a PNG file beside the figure file.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "model/FigureDocuments.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/ImageFile.h"
#include "model/OutputChoice.h"
#include "render/FigureExport.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "render/RedrawCycle.h"
#include "ui/DialogQuestions.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"
#include "ui/Printing.h"

namespace {

constexpr double MaxImagePixels = 100e6;

}  // namespace

void TMain::mmPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("Quillplot"));
  QPrintDialog PD(&printer, this);
  PD.setObjectName(QStringLiteral("PD"));
  if (PD.exec() == QDialog::Accepted) PrintFigures(printer);
  RequestRedraw();
}

// Prints every open figure on one page of `printer`, the current one first.
bool TMain::PrintFigures(QPrinter& printer) {
  FigureModel& m = *m_;
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    questions_->Tell("The printer could not be started.", "Quillplot", MessageKind::Error);
    return false;
  }
  const int dpi = BeginPrinterPage(printer, painter);

  // The current figure is kept as text while the others are read for
  // their passes. Its paths stay relative to its own folder (a stand-in
  // file name would tie them to the working folder), and printing asks
  // nothing about trimmed series.
  const int current = m.NumFigure;
  if (current > 0) m.VirtualFigFile[current] = WriteFigureText(m, FolderOf(m.FigFileName[current]));
  const double ap = UpdatePrinterScale(m);
  {
    QtCanvas canvas(painter, dpi);
    canvas.JoinLines(true);
    canvas.DotCircles(true);
    DrawContext& c = *context_;
    const bool onScreen = c.onScreenImage;
    c.onScreenImage = false;
    HyperText.BGcolor = m.BGcolor;
    // The current figure first, then the others, each at its own place.
    for (int pass = 0; pass <= m.NumFigure; ++pass) {
      if (pass > 0) {
        const int f = pass - 1;
        LoadFigFile(m, f, true, *questions_, msg_);
        ChangePanel();
      }
      SetPrinterMargins(m);
      DrawFigure(m, canvas, ap, c);
    }
    c.onScreenImage = onScreen;
  }
  painter.end();

  if (current > 0) LoadFigFile(m, current, true, *questions_, msg_);
  ResetScreenGeometry(m);
  ChangePanel();
  return true;
}

QImage TMain::CreateFigureImage() {
  FigureModel& m = *m_;
  m.PNGexporting = true;
  const double kept = m.mags;
  // The image is made at 200 % display zoom or more.
  m.mags = std::max(static_cast<float>(m.mags), 2.0f);
  UpdateScreenScale(m);
  const ScreenImageSize size = ChangePanelSize(m, false, 0, 0);
  const int width = std::max(size.width, 1), height = std::max(size.height, 1);
  QImage image;
  if (static_cast<double>(width) * height <= MaxImagePixels) {
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(BackgroundColor(m)));
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, false);
      QtCanvas canvas(painter, ScreenPixelsPerInch);  // the screen's drawing, larger
      RedrawOptions options;
      options.imageWidth = width;
      options.imageHeight = height;
      HyperText.BGcolor = m.BGcolor;
      HyperText.MagScreen = m.mags;
      RunRedrawCycle(m, canvas, *context_, options);
    }
    const PixelRect r = FigureExtent(m, width, height);
    image = image.copy(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
  }
  m.PNGexporting = false;
  m.mags = kept;
  UpdateScreenScale(m);
  ChangePanel();
  // The extents and point positions are the screen's again after this redraw.
  RequestRedraw();
  return image;
}

void TMain::tbCopyClick() {
  if (output_.enhancedMetafile) {
    // The vector route: the print dialog, whose "Print to file" writes PDF.
    questions_->Tell(msg_[48], "Quillplot", MessageKind::Plain);
    mmPrintClick();
    return;
  }
  const QImage image = CreateFigureImage();
  if (image.isNull()) {
    questions_->Tell("The figure is too large for an image.", "Quillplot", MessageKind::Error);
    return;
  }
  const Answer answer = questions_->Ask(msg_[20], "Quillplot", Buttons::YesNoCancelHelp, MessageKind::Confirmation, 7);
  std::string report;
  if (answer == Answer::Yes) {
    QApplication::clipboard()->setImage(image);
    report = kClipboardReport;
  } else if (answer == Answer::No) {
    FigureModel& m = *m_;
    const std::string file = PngFileNameFor(m.FigFileName[m.Fig]);
    std::string error;
    const double pixelsPerMm = std::max(m.mags, 2.0) * m.a0;
    const auto pixelsPerMetre = static_cast<unsigned>(std::lround(pixelsPerMm * 1000.0));
    if (!WritePng(file, TransparentPart(image, PixelRect{0, 0, image.width(), image.height()}, BackgroundColor(m)),
                  pixelsPerMetre, &error)) {
      questions_->Tell("The image could not be written: " + (error.empty() ? file : error), "Quillplot",
                       MessageKind::Error);
      return;
    }
    report = PngReportText(file, msg_);
  } else {
    return;
  }
  questions_->Tell(report, "Quillplot", MessageKind::Plain);
}
