#pragma once
// Conversions of scaled lengths to device pixel counts. Every one saturates at
// the 32-bit range instead of overflowing, since the display zoom has no upper
// limit; not-a-number gives 0.
#include <cstdint>

// Whole part of v, saturating.
std::int32_t SaturatePixels(double v);
// trunc and ceil into 32 bits, saturating.
std::int32_t TruncPixels(double v);
std::int32_t CeilPixels(double v);
