#pragma once
// The fonts and text widths of one Qt surface, kept for its lifetime.
//
// The mark-up renderer switches the font at every tag and measures every
// piece of text between tags, often the same few pieces again and again (a
// legend repeats "[b]x[/b][^]2[-]"; a figure lays its titles out three times
// a pass). Building a QFont, finding its font engine and shaping the text
// each time took microseconds apiece, so a title of a megabyte took tens of
// seconds. Here a font is built once for each distinct CanvasFont and each
// piece of text is measured once per font; a width looked up is the very
// number the toolkit gave the first time, so nothing drawn changes.
//
// The memo is bounded: past a few megabytes of remembered text it forgets
// the widths and starts again, so hostile text costs time linear in its
// length and no more memory than a multiple of it.
#include <QFont>
#include <QFontMetrics>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canvas/Canvas.h"

class QPaintDevice;

class FontMetricsMemo {
 public:
  // Text remembered with its width, over all fonts, by default.
  static constexpr std::size_t kDefaultRememberedBytes = std::size_t{8} << 20;

  // `device` is the surface the fonts are measured for; null measures them
  // for the screen, as a QFontMetrics without a device does.
  FontMetricsMemo(int pixelsPerInch, const QPaintDevice* device,
                  std::size_t maxRememberedBytes = kDefaultRememberedBytes)
      : ppi_(pixelsPerInch), device_(device), maxRememberedBytes_(maxRememberedBytes) {}

  // Makes `font` the current one.
  void Select(const CanvasFont& font);
  const QFont& Font() const { return current_->qfont; }
  const QFontMetrics& Metrics() const { return current_->metrics; }
  int Height() const { return current_->height; }
  // The advance of `text` (UTF-8) in the current font.
  int Width(std::string_view text);
  // A width that no text of `bytes` bytes exceeds in the current font:
  // every character takes at least one byte, and none is wider than the
  // widest glyph, or two font heights for one taken from another font.
  double WidthBound(std::size_t bytes) const;

  // What the memo saved the toolkit from: fonts built and texts measured by
  // the toolkit so far, and the bytes of text remembered now.
  int FontsBuilt() const { return fontsBuilt_; }
  long long Measurements() const { return measurements_; }
  std::size_t RememberedBytes() const { return rememberedBytes_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Entry {
    Entry(const CanvasFont& f, const QFont& q, const QFontMetrics& m)
        : font(f), qfont(q), metrics(m), height(m.height()), widest(m.maxWidth()) {}
    CanvasFont font;
    QFont qfont;
    QFontMetrics metrics;
    int height;
    int widest;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> widths;
  };

  int ppi_;
  const QPaintDevice* device_;
  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* current_ = nullptr;
  std::size_t maxRememberedBytes_;
  std::size_t rememberedBytes_ = 0;
  int fontsBuilt_ = 0;
  long long measurements_ = 0;
};
