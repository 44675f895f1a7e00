#include "render/QtPdfSplice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <zlib.h>

#include "render/DecimalText.h"

namespace {

constexpr int kMarkerX = -7777;

// The unsigned number at `at`, and where it ends; false when there is none.
bool NumberAt(const QByteArray& s, qsizetype at, qint64& value, qsizetype& end) {
  value = 0;
  end = at;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9' && end - at < 18) value = value * 10 + (s[end++] - '0');
  return end > at;
}

// The object number in "<key> N 0 R" after `from`.
bool ReferenceAfter(const QByteArray& s, const QByteArray& key, qsizetype from, qsizetype before, qint64& object) {
  const qsizetype at = s.indexOf(key, from);
  if (at < 0 || at >= before) return false;
  qsizetype end = 0;
  return NumberAt(s, at + key.size(), object, end) && s.mid(end, 4) == " 0 R";
}

// Where object `number` begins, at the start of a line.
qsizetype ObjectAt(const QByteArray& s, qint64 number) {
  const QByteArray head = "\n" + QByteArray::number(number) + " 0 obj\n";
  const qsizetype at = s.indexOf(head);
  return at < 0 ? -1 : at + 1;
}

// One replacement of `length` bytes at `at`.
struct Edit {
  qsizetype at, length;
  QByteArray bytes;
};

// A fast level: the marks repeat the same few operators over and over,
// and above level 2 the file shrinks little for the time it costs.
constexpr int kDeflateLevel = 2;
// Operators are deflated in pieces of about this size.
constexpr std::size_t kDeflatePiece = 64 * 1024;

}  // namespace

// Raw deflate (no zlib header or checksum) into blocks.
class RawDeflate {
 public:
  RawDeflate() { ok_ = deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~RawDeflate() {
    if (ok_) deflateEnd(&z_);
  }
  RawDeflate(const RawDeflate&) = delete;
  RawDeflate& operator=(const RawDeflate&) = delete;

  // A new piece: nothing before it is referred to, so pieces may be laid
  // in any order and between pieces made elsewhere.
  void Restart() {
    if (ok_) ok_ = deflateReset(&z_) == Z_OK;
  }
  // Appends `text` to `block`. `flush` is Z_NO_FLUSH, Z_SYNC_FLUSH (the
  // piece ends on a byte boundary) or Z_FINISH (the stream's final block).
  void Add(PdfBlock& block, std::string_view text, int flush) {
    block.adler = static_cast<std::uint32_t>(
        adler32_z(block.adler, reinterpret_cast<const Bytef*>(text.data()), text.size()));
    block.size += text.size();
    if (!ok_) return;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z_.avail_in = static_cast<uInt>(text.size());
    unsigned char out[16384];
    int result = Z_OK;
    do {
      z_.next_out = out;
      z_.avail_out = sizeof out;
      result = deflate(&z_, flush);
      if (result == Z_STREAM_ERROR) {
        ok_ = false;
        return;
      }
      block.deflated.append(reinterpret_cast<const char*>(out), sizeof out - z_.avail_out);
    } while (z_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
  // False once zlib failed: what was added since is missing.
  bool Ok() const { return ok_; }

 private:
  z_stream z_{};
  bool ok_ = false;
};

namespace {

// The page content with every marker replaced by its block, as the bytes of
// a zlib stream. Our blocks go in as they are; the toolkit's pieces between
// them are deflated here.
bool SplicedContent(const QByteArray& content, std::vector<PdfBlock>& blocks, QByteArray& out) {
  RawDeflate deflate;
  PdfBlock all;
  qsizetype cursor = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const QByteArray marker = QByteArray::number(kMarkerX) + ' ' + QByteArray::number(static_cast<qint64>(k)) + " m\n";
    const qsizetype at = content.indexOf(marker, cursor);
    if (at < 0 || (at > 0 && content[at - 1] != '\n')) return false;
    const qsizetype stroke = content.indexOf("\nS\n", at);
    if (stroke < 0) return false;
    deflate.Restart();
    deflate.Add(all, std::string_view(content.constData() + cursor, static_cast<std::size_t>(at - cursor)),
                Z_SYNC_FLUSH);
    PdfBlock& block = blocks[k];
    if (!block.complete) return false;
    all.deflated += block.deflated;
    all.adler = static_cast<std::uint32_t>(adler32_combine(all.adler, block.adler, static_cast<z_off_t>(block.size)));
    all.size += block.size;
    block = PdfBlock();  // its memory is not needed twice
    cursor = stroke + 3;
  }
  deflate.Restart();
  deflate.Add(all, std::string_view(content.constData() + cursor, static_cast<std::size_t>(content.size() - cursor)),
              Z_FINISH);
  if (!deflate.Ok()) return false;
  // The zlib header of a fast level, the pieces, the checksum of the whole.
  out.reserve(static_cast<qsizetype>(all.deflated.size()) + 6);
  out.append("\x78\x5E", 2);
  out.append(all.deflated.data(), static_cast<qsizetype>(all.deflated.size()));
  for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((all.adler >> shift) & 0xFF));
  return true;
}

}  // namespace

PdfBlockWriter::PdfBlockWriter() = default;
PdfBlockWriter::~PdfBlockWriter() { Finish(); }

void PdfBlockWriter::Start(std::vector<PdfBlock>& blocks) {
  Finish();
  blocks.emplace_back();
  blocks_ = &blocks;
  if (!deflate_) deflate_ = std::make_unique<RawDeflate>();
  deflate_->Restart();
  text_ = "q\n[] 0 d\n";
  color_ = -1;
  width_ = -1;
  ends_ = -1;
}

void PdfBlockWriter::Finish() {
  if (blocks_ == nullptr) return;
  text_ += "Q\n";
  Deflate(true);
  blocks_->back().complete = deflate_->Ok();
  blocks_ = nullptr;
}

void PdfBlockWriter::Append(const char* begin, const char* end) {
  text_.append(begin, end);
  if (text_.size() >= kDeflatePiece) Deflate(false);
}

void PdfBlockWriter::Deflate(bool last) {
  deflate_->Add(blocks_->back(), text_, last ? Z_SYNC_FLUSH : Z_NO_FLUSH);
  text_.clear();
}

void PdfBlockWriter::Stroke(std::int32_t color, double width, bool round) {
  char buf[128];
  char* at = buf;
  if (color != color_) {
    for (const int c : {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}) {
      at = WriteDecimal(at, std::round(c / 255.0 * 1000) / 1000);
      *at++ = ' ';
    }
    at = WriteText(at, "RG\n");
    color_ = color;
  }
  if (width != width_) {
    at = WriteDecimal(at, width);
    at = WriteText(at, " w\n");
    width_ = width;
  }
  if (static_cast<int>(round) != ends_) {
    at = WriteText(at, round ? "1 J 1 j\n" : "0 J 2 M 0 j\n");
    ends_ = round;
  }
  Append(buf, at);
}

// A round-capped line of no visible length.
void PdfBlockWriter::Dot(double x, double y) {
  char buf[192];
  char* at = WriteDecimal(buf, x);
  *at++ = ' ';
  char* const xEnd = at;
  at = WriteDecimal(at, y);
  at = WriteText(at, " m ");
  at = std::copy(buf, xEnd, at);
  at = WriteDecimal(at, y + 0.001);
  Append(buf, WriteText(at, " l S\n"));
}

void PdfBlockWriter::Polyline(const QPolygon& points) {
  char buf[96];
  for (qsizetype k = 0; k < points.size(); ++k) {
    char* at = std::to_chars(buf, buf + 40, points[k].x()).ptr;
    *at++ = ' ';
    at = std::to_chars(at, at + 40, points[k].y()).ptr;
    Append(buf, WriteText(at, k == 0 ? " m\n" : " l\n"));
  }
  static constexpr char kStroke[] = "S\n";
  Append(kStroke, kStroke + 2);
}

QPoint MarkerPoint(int index) { return QPoint(kMarkerX, index); }

bool SpliceBlocks(QByteArray& pdf, std::vector<PdfBlock>& blocks) {
  if (blocks.empty()) return true;
  // The one page's content stream and the object that holds its length.
  qint64 contents = 0, lengthObject = 0;
  if (!ReferenceAfter(pdf, "/Contents ", 0, pdf.size(), contents)) return false;
  const qsizetype contentAt = ObjectAt(pdf, contents);
  if (contentAt < 0) return false;
  const qsizetype streamAt = pdf.indexOf(">>\nstream\n", contentAt);
  if (streamAt < 0 || !ReferenceAfter(pdf, "/Length ", contentAt, streamAt, lengthObject)) return false;
  if (pdf.indexOf("/FlateDecode", contentAt) > streamAt) return false;
  const qsizetype dataAt = streamAt + 10;
  const qsizetype lengthAt = ObjectAt(pdf, lengthObject);
  if (lengthAt < 0) return false;
  const qsizetype lengthValueAt = lengthAt + QByteArray::number(lengthObject).size() + 7;
  qint64 length = 0;
  qsizetype lengthEnd = 0;
  if (!NumberAt(pdf, lengthValueAt, length, lengthEnd) || dataAt + length > pdf.size() ||
      pdf.mid(dataAt + length, 10) != "\nendstream")
    return false;
  const qsizetype xrefAt = pdf.lastIndexOf("\nxref\n") + 1;
  if (xrefAt <= 0 || xrefAt < dataAt + length || xrefAt < lengthEnd) return false;

  // The toolkit's content, then ours in its places.
  QByteArray packed(4, '\0');
  const quint32 hint = static_cast<quint32>(std::min<qint64>(length * 16 + 1024, 1 << 30));
  for (int k = 0; k < 4; ++k) packed[k] = static_cast<char>((hint >> (24 - 8 * k)) & 0xFF);
  packed.append(pdf.constData() + dataAt, length);
  const QByteArray content = qUncompress(packed);
  if (content.isEmpty()) return false;
  QByteArray compressed;
  if (!SplicedContent(content, blocks, compressed)) return false;

  std::vector<Edit> edits = {{dataAt, length, compressed},
                             {lengthValueAt, lengthEnd - lengthValueAt, QByteArray::number(compressed.size())}};
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  const auto moved = [&edits](qint64 offset) {
    qint64 shift = 0;
    for (const Edit& e : edits)
      if (e.at < offset) shift += e.bytes.size() - e.length;
    return offset + shift;
  };

  // The cross-reference table: "xref", "0 N", then N entries of 20 bytes.
  qint64 first = 0, count = 0;
  qsizetype end = 0;
  if (!NumberAt(pdf, xrefAt + 5, first, end) || first != 0 || pdf[end] != ' ' ||
      !NumberAt(pdf, end + 1, count, end) || pdf[end] != '\n')
    return false;
  const qsizetype entriesAt = end + 1;
  QByteArray table = pdf.mid(entriesAt, count * 20);
  if (table.size() != count * 20) return false;
  for (qint64 k = 0; k < count; ++k) {
    char* entry = table.data() + k * 20;
    if (entry[17] != 'n') continue;
    qint64 offset = 0;
    qsizetype digitsEnd = 0;
    const QByteArray field(entry, 10);
    if (!NumberAt(field, 0, offset, digitsEnd) || digitsEnd != 10) return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(moved(offset)));
    std::copy_n(digits, 10, entry);
  }
  const qsizetype trailerAt = entriesAt + count * 20;
  const qsizetype startAt = pdf.indexOf("startxref\n", trailerAt);
  if (startAt < 0) return false;

  QByteArray out;
  out.reserve(pdf.size() + compressed.size() - length + 64);
  qsizetype cursor = 0;
  for (const Edit& e : edits) {
    out.append(pdf.constData() + cursor, e.at - cursor);
    out.append(e.bytes);
    cursor = e.at + e.length;
  }
  out.append(pdf.constData() + cursor, entriesAt - cursor);
  out.append(table);
  out.append(pdf.constData() + trailerAt, startAt - trailerAt);
  out.append("startxref\n" + QByteArray::number(moved(xrefAt)) + "\n%%EOF\n");
  pdf = std::move(out);
  return true;
}
