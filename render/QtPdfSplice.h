#pragma once
// Page content written by us into a PDF made by the toolkit's PDF writer.
//
// A dense series is hundreds of thousands of marks; through the toolkit's
// painter every one costs a graphics-state update and a pass through its
// stream machinery. The canvas instead writes such runs of marks as plain
// PDF operators into blocks of its own and leaves a marker in the
// toolkit's page where each block belongs (MarkerPoint). Afterwards the
// page's content stream is opened, every marker replaced by its block, and
// the file's cross-reference table written anew.
#include <QByteArray>
#include <QPoint>
#include <QPolygon>
#include <cstdint>
#include <string>
#include <vector>

// Appends PDF operators to a block, setting the stroke only when it changes.
class PdfBlockWriter {
 public:
  // A fresh block: no dashes, and nothing else assumed of the state.
  void Start(std::string& block);
  // The stroke of what follows: colour 0x00BBGGRR, width in device
  // pixels, ends and joins round or (thin lines) flat and mitred.
  void Stroke(std::int32_t color, double width, bool round);
  // A dot of the stroke's width centred at (x, y).
  void Dot(double x, double y);
  void Polyline(const QPolygon& points);

 private:
  std::string* block_ = nullptr;
  std::int32_t color_ = -1;
  double width_ = -1;
  int ends_ = -1;
};

// Where the canvas draws the marker of block `index`: a point far outside
// any page, which the PDF writer puts into the content as
// "-7777 <index> m" ... "S".
QPoint MarkerPoint(int index);

// Replaces the markers of the one-page PDF in `pdf` by `blocks`, each
// wrapped in q ... Q, emptying the blocks as it goes. False, with `pdf`
// untouched, when the file is not laid out as expected or a marker is
// missing.
bool SpliceBlocks(QByteArray& pdf, std::vector<std::string>& blocks);
