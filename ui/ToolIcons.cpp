/*
 * Draws the tool-bar and program icons in code. Each picture is a function that paints on a 16 by
 * 16 grid. Draw renders such a function into a transparent square pixmap scaled to the side asked
 * for, and Make gathers renderings at 16, 24, 32 and 48 pixels into one QIcon. ToolIcon looks up a
 * button's object name in a static table and returns an empty icon for a name the table lacks.
 * ProgramIcon reuses the plot picture.
 */
#include "ui/ToolIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace {

// Pictures are drawn on a 16 x 16 grid and scaled to the size asked for.
using Drawing = std::function<void(QPainter&)>;

QPixmap Draw(int side, const Drawing& draw) {
  QPixmap pixmap(side, side);
  // A transparent fill leaves everything outside the drawn shapes see-through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  // For example, a side of 32 gives a scale of 2, so grid coordinate 13.5 lands at pixel 27.
  p.scale(side / 16.0, side / 16.0);
  draw(p);
  return pixmap;
}

QIcon Make(const Drawing& draw) {
  QIcon icon;
  // Holding several sizes lets QIcon pick the rendering nearest to the size a widget asks for.
  for (int side : {16, 24, 32, 48}) icon.addPixmap(Draw(side, draw));
  return icon;
}

const QColor Ink(0x30, 0x30, 0x30);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Folder(0xE8, 0xC0, 0x50);
const QColor Blue(0x20, 0x60, 0xC0);
const QColor Red(0xC0, 0x30, 0x30);

void Page(QPainter& p) {
  QPainterPath page;
  // Half-unit coordinates put one-unit lines on pixel centres, so at side 16 they cover whole
  // pixels and stay sharp.
  page.moveTo(3.5, 1.5);
  page.lineTo(10, 1.5);
  page.lineTo(13.5, 5);
  page.lineTo(13.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.setPen(QPen(Ink, 1));
  p.setBrush(Paper);
  p.drawPath(page);
  // These two lines draw the folded top-right corner, whose edge the page outline cuts diagonally.
  p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
  p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

void Plot(QPainter& p) {
  p.setPen(QPen(Ink, 1));
  p.setBrush(Paper);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  p.setPen(QPen(Blue, 1.4));
  QPainterPath curve;
  curve.moveTo(3, 12);
  curve.cubicTo(6, 12, 8, 3, 13, 4);
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(Red);
  // Three red dots are drawn near the curve with the pen off, so they have no outline.
  for (const QPointF& c : {QPointF(4, 11), QPointF(7.5, 8), QPointF(11, 4.8)}) p.drawEllipse(c, 1.2, 1.2);
}

void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(Ink, 1.2));
  p.setBrush(Paper);
  p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
  p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
  // The round-capped handle starts just outside the lens, whose rim is at about 10 on the
  // diagonal.
  p.drawLine(QPointF(10.2, 10.2), QPointF(14.5, 14.5));
  p.setPen(QPen(Blue, 1.4));
  p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
  // The vertical stroke turns the minus into a plus.
  if (plus) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

const std::map<QString, Drawing>& Drawings() {
  // The table is built on the first call. Its lambdas use this file's colour constants and its
  // Page, Plot and Magnifier helpers.
  static const std::map<QString, Drawing> drawings = {
      {QStringLiteral("tbNew"), [](QPainter& p) { Page(p); }},
      {QStringLiteral("tbOpen"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1));
         p.setBrush(Folder.darker(115));
         p.drawRect(QRectF(1.5, 3.5, 11, 10));
         p.setBrush(Folder);
         // The front of the folder is a slanted quadrilateral drawn over the darker back.
         QPolygonF front{QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5), QPointF(12.5, 13.5)};
         p.drawPolygon(front);
       }},
      {QStringLiteral("tbOpenData"),
       [](QPainter& p) {
         Page(p);
         p.setPen(QPen(Ink, 0.8));
         for (double y : {7.0, 9.0, 11.0, 13.0}) {
           p.drawLine(QPointF(5, y), QPointF(7, y));
           p.drawLine(QPointF(9, y), QPointF(12, y));
         }
         p.setPen(QPen(Red, 1.8));
         // The red cross of two strokes sits over the page's top-left corner.
         p.drawLine(QPointF(2, 4), QPointF(7, 4));
         p.drawLine(QPointF(4.5, 1.5), QPointF(4.5, 6.5));
       }},
      {QStringLiteral("tbPaste"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1));
         p.setBrush(Folder.darker(130));
         p.drawRect(QRectF(2.5, 2.5, 10, 12));
         p.setBrush(QColor(0xA0, 0xA0, 0xA0));
         p.drawRect(QRectF(5.5, 1.5, 4, 2.5));
         p.setBrush(Paper);
         p.drawRect(QRectF(6.5, 6.5, 8, 8));
         p.setPen(QPen(Ink, 0.8));
         for (double y : {9.0, 11.0, 13.0}) p.drawLine(QPointF(8, y), QPointF(13, y));
       }},
      {QStringLiteral("tbSave"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1));
         p.setBrush(Blue);
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         p.setBrush(Paper);
         p.drawRect(QRectF(4.5, 1.5, 7, 5));
         p.setBrush(QColor(0xD0, 0xD0, 0xD0));
         p.drawRect(QRectF(3.5, 9.5, 9, 5));
       }},
      {QStringLiteral("tbPrint"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1));
         p.setBrush(Paper);
         p.drawRect(QRectF(4.5, 1.5, 7, 5));
         p.setBrush(QColor(0xB0, 0xB0, 0xB0));
         p.drawRect(QRectF(1.5, 6.5, 13, 6));
         p.setBrush(Paper);
         p.drawRect(QRectF(4.5, 10.5, 7, 4));
       }},
      {QStringLiteral("tbCopy"), [](QPainter& p) { Plot(p); }},
      {QStringLiteral("tbNewArrow"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1.4));
         p.drawLine(QPointF(2.5, 13.5), QPointF(12, 4));
         p.setBrush(Ink);
         // The filled triangle is the arrowhead, at the upper end of the shaft.
         p.drawPolygon(QPolygonF{QPointF(14, 2), QPointF(8.5, 4.2), QPointF(11.8, 7.5)});
       }},
      {QStringLiteral("tbZoomIn"), [](QPainter& p) { Magnifier(p, true); }},
      {QStringLiteral("tbZoomOut"), [](QPainter& p) { Magnifier(p, false); }},
      {QStringLiteral("tbShowSlide"),
       [](QPainter& p) {
         p.setPen(QPen(Ink, 1));
         p.setBrush(Paper);
         p.drawRect(QRectF(1.5, 2.5, 13, 9));
         p.drawLine(QPointF(8, 11.5), QPointF(8, 14.5));
         p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
         p.setBrush(Blue);
         p.setPen(Qt::NoPen);
         // The blue triangle on the screen points right.
         p.drawPolygon(QPolygonF{QPointF(6.5, 4.5), QPointF(10.5, 7), QPointF(6.5, 9.5)});
       }},
  };
  return drawings;
}

}  // namespace

QIcon ToolIcon(const QString& button) {
  const auto it = Drawings().find(button);
  // A name the table lacks gives a null icon rather than a failure.
  if (it == Drawings().end()) return QIcon();
  return Make(it->second);
}

// The program icon uses the same plot picture as the tbCopy button.
QIcon ProgramIcon() { return Make(Plot); }
