#pragma once
// A decoded picture: rows of 8-bit RGBA pixels, top row first.
#include <cstdint>
#include <vector>

struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width == 0 || height == 0; }
  void clear() {
    width = height = 0;
    std::vector<std::uint8_t>().swap(rgba);
  }
};
