/*
 * Turns scaled lengths into 32-bit pixel counts, clamping at the int32 limits and giving 0 for
 * not-a-number; the trunc and ceil forms round first.
 */
#include "canvas/Pixels.h"

#include <cmath>
#include <limits>

std::int32_t SaturatePixels(double v) {
  constexpr double kMaxPixels = std::numeric_limits<std::int32_t>::max();
  constexpr double kMinPixels = std::numeric_limits<std::int32_t>::min();
  // Must come first: every comparison with NaN is false, so NaN would reach the cast.
  if (std::isnan(v)) return 0;
  if (v >= kMaxPixels) return std::numeric_limits<std::int32_t>::max();
  if (v <= kMinPixels) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int32_t TruncPixels(double v) { return SaturatePixels(std::trunc(v)); }
std::int32_t CeilPixels(double v) { return SaturatePixels(std::ceil(v)); }
