/*
 * Builds shades of a 0x00BBGGRR colour by passing red, green and blue each through a function and
 * clamping every result to 0..255. The lighter, darker and reverse colours all take that path, and
 * gray-scale mode swaps the result for the gray of equal brightness.
 */
#include "Components/ColorHelpers.h"

#include <cmath>

namespace {

int Component(std::int32_t color, int shift) { return (color >> shift) & 0xFF; }

// A ratio outside 0..1 would push a component past 0 or 255 and spill into
// its neighbour; clamping keeps every result a valid colour.
int Clamped(double c) {
  if (!(c > 0)) return 0;  // NaN included
  // The cast truncates, so 254.9 becomes 254.
  return c > 255 ? 255 : static_cast<int>(c);
}

template <typename F>
std::int32_t EachComponent(std::int32_t color, F f) {
  std::int32_t result = 0;
  // Only shifts 0, 8 and 16 are read, so the high byte of the result stays 0.
  for (int shift = 0; shift <= 16; shift += 8) result |= Clamped(f(Component(color, shift))) << shift;
  return result;
}

}  // namespace

double GetBrightness(std::int32_t Color_) {
  const int sum = Component(Color_, 0) + Component(Color_, 8) + Component(Color_, 16);
  return static_cast<double>(sum) / 255 / 3;
}

std::int32_t GetReverseColor(std::int32_t Color_) {
  return EachComponent(Color_, [](int c) { return 255.0 - c; });
}

std::int32_t GetLighterColor(std::int32_t Color_, float ratio, bool grayScale) {
  const std::int32_t lighter = EachComponent(Color_, [ratio](int c) {
    const float product = static_cast<float>(255 - c) * ratio;
    // For example, c = 100 and ratio 0.5 give 155 × 0.5 = 77.5, rounded up to 78, so the result is
    // 177.
    return 255.0 - std::ceil(product);
  });
  return ShownColor(lighter, grayScale);
}

std::int32_t GetDarkerColor(std::int32_t Color_, float ratio, bool grayScale) {
  const std::int32_t darker = EachComponent(Color_, [ratio](int c) {
    const float product = static_cast<float>(c) * ratio;
    // For example, c = 100 and ratio 0.5 give 50.
    return static_cast<double>(std::ceil(product));
  });
  return ShownColor(darker, grayScale);
}

std::int32_t GetGrayColor(std::int32_t Color_) {
  const auto level = static_cast<std::int32_t>(std::trunc(GetBrightness(Color_) * 255));
  // Multiplying copies one level into all three bytes, so 128 gives 0x808080.
  return level * 0x010101;
}

std::int32_t ShownColor(std::int32_t Color_, bool grayScale) {
  return grayScale ? GetGrayColor(Color_) : (Color_ & 0xFFFFFF);
}
