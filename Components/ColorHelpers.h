#pragma once
// Shades derived from a colour: brightness, reverse, lighter, darker and
// gray. Colours are 0x00BBGGRR; only the low 24 bits are read, so a value
// with stray high bits still gives a plain colour.
//
// Gray-scale drawing ("Glay Scale" in the View menu) is passed in by the
// caller, so the helpers hold no state of their own.
#include <cstdint>

// Mean of the three components, 0 (black) to 1 (white).
double GetBrightness(std::int32_t Color_);
// Every component c becomes 255 - c.
std::int32_t GetReverseColor(std::int32_t Color_);
// Moves every component towards 255: ratio 1 keeps the colour, 0 gives white.
std::int32_t GetLighterColor(std::int32_t Color_, float ratio, bool grayScale = false);
// Moves every component towards 0: ratio 1 keeps the colour, 0 gives black.
std::int32_t GetDarkerColor(std::int32_t Color_, float ratio, bool grayScale = false);
// The gray of the same brightness.
std::int32_t GetGrayColor(std::int32_t Color_);
// The colour itself, or its gray in gray-scale mode.
std::int32_t ShownColor(std::int32_t Color_, bool grayScale);
