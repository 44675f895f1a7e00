#include "render/FontMetricsMemo.h"

#include <QString>
#include <algorithm>

#include "render/QtCanvas.h"

namespace {

// A figure uses a handful of fonts; a hostile one may ask for a new size or
// colour at every tag, and then the oldest font is let go.
constexpr std::size_t kMaxFonts = 32;

// The colour does not change a font's glyphs, and neither does its
// orientation: the text is turned by the painter.
bool SameGlyphs(const CanvasFont& a, const CanvasFont& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.charset == b.charset && a.name == b.name;
}

}  // namespace

void FontMetricsMemo::Select(const CanvasFont& font) {
  if (current_ != nullptr && SameGlyphs(current_->font, font)) return;
  for (auto& entry : entries_) {
    if (SameGlyphs(entry->font, font)) {
      current_ = entry.get();
      return;
    }
  }
  if (entries_.size() >= kMaxFonts) {
    for (const auto& [text, width] : entries_.front()->widths) rememberedBytes_ -= text.size();
    entries_.erase(entries_.begin());
  }
  const QFont q = QtFontOf(font, ppi_);
  const QFontMetrics metrics = device_ != nullptr ? QFontMetrics(q, device_) : QFontMetrics(q);
  entries_.push_back(std::make_unique<Entry>(font, q, metrics));
  ++fontsBuilt_;
  current_ = entries_.back().get();
}

int FontMetricsMemo::Width(std::string_view text) {
  const auto found = current_->widths.find(text);
  if (found != current_->widths.end()) return found->second;
  ++measurements_;
  const int width =
      current_->metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (rememberedBytes_ + text.size() > maxRememberedBytes_) {
    for (auto& entry : entries_) entry->widths.clear();
    rememberedBytes_ = 0;
  }
  if (text.size() <= maxRememberedBytes_) {
    current_->widths.emplace(std::string(text), width);
    rememberedBytes_ += text.size();
  }
  return width;
}

double FontMetricsMemo::WidthBound(std::size_t bytes) const {
  const double widest = std::max(current_->widest, 2 * current_->height);
  return static_cast<double>(bytes) * widest;
}
