#pragma once
// The printer side of the output commands: the page of the default printer
// and the printer set up to draw at the program's fixed printer scale.
#include <QSizeF>

class QPainter;
class QPrinter;

// Page size of the default printer in points (72 a inch); A4 when there is none.
QSizeF DefaultPageSizePoints();
// The printer's drawing is laid out at 14.2 pixels a millimetre (360 per
// inch) times the print zoom, whatever the printer's own resolution: the
// painter is scaled from 360 per inch to the device's. Returns the
// resolution the canvas is to assume (360).
int BeginPrinterPage(QPrinter& printer, QPainter& painter);
inline constexpr int PrinterDotsPerInch = 360;
