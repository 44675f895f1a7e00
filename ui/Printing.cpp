/*
 * Gives the default printer's page size in points, falling back to A4. Also scales a painter so
 * that drawing in a fixed 360-per-inch space fits any printer resolution.
 */
#include "ui/Printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

QSizeF DefaultPageSizePoints() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // A missing printer and an invalid page size both fall back to A4.
  QPageSize page = info.isNull() ? QPageSize(QPageSize::A4) : info.defaultPageSize();
  if (!page.isValid()) page = QPageSize(QPageSize::A4);
  return page.size(QPageSize::Point);
}

int BeginPrinterPage(QPrinter& printer, QPainter& painter) {
  // At 600 dpi the scale is 600/360 ≈ 1.667, so 360 units cover one inch of device dots.
  const double scale = printer.resolution() / static_cast<double>(PrinterDotsPerInch);
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  return PrinterDotsPerInch;
}
