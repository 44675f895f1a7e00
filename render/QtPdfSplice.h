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
//
// The operators of a dense page run to hundreds of megabytes of text, so a
// block is deflated while it is written and only its compressed bytes are
// kept: each block is a piece of raw deflate data that starts afresh and
// ends on a byte boundary, and the new content stream is the toolkit's
// pieces and ours laid one after another, never inflated again.
#include <QByteArray>
#include <QPoint>
#include <QPolygon>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One block of operators, deflated. `deflated` is raw deflate data without a
// final block, so more may follow it in the same stream.
struct PdfBlock {
  std::string deflated;
  std::uint32_t adler = 1;  // Adler-32 of the operators
  std::uint64_t size = 0;   // bytes of the operators
  bool complete = false;    // closed, and every operator deflated
};

class RawDeflate;

// Appends PDF operators to a block, setting the stroke only when it changes.
class PdfBlockWriter {
 public:
  PdfBlockWriter();
  ~PdfBlockWriter();
  PdfBlockWriter(const PdfBlockWriter&) = delete;
  PdfBlockWriter& operator=(const PdfBlockWriter&) = delete;

  // Closes the open block and opens a new one at the end of `blocks`, its
  // operators between q and Q: no dashes, nothing else assumed of the state.
  void Start(std::vector<PdfBlock>& blocks);
  // Closes the open block, if any: all its operators are in `deflated`.
  // `blocks` must not have grown since it was started.
  void Finish();
  // The stroke of what follows: colour 0x00BBGGRR, width in device
  // pixels, ends and joins round or (thin lines) flat and mitred.
  void Stroke(std::int32_t color, double width, bool round);
  // A dot of the stroke's width centred at (x, y).
  void Dot(double x, double y);
  void Polyline(const QPolygon& points);

 private:
  void Append(const char* begin, const char* end);
  void Deflate(bool last);

  std::vector<PdfBlock>* blocks_ = nullptr;  // the open block is its last
  std::string text_;                         // operators not yet deflated
  std::unique_ptr<RawDeflate> deflate_;
  std::int32_t color_ = -1;
  double width_ = -1;
  int ends_ = -1;
};

// Where the canvas draws the marker of block `index`: a point far outside
// any page, which the PDF writer puts into the content as
// "-7777 <index> m" ... "S".
QPoint MarkerPoint(int index);

// Replaces the markers of the one-page PDF in `pdf` by `blocks`, emptying
// the blocks as it goes. False, with `pdf` untouched, when the file is not
// laid out as expected or a marker is missing.
bool SpliceBlocks(QByteArray& pdf, std::vector<PdfBlock>& blocks);
