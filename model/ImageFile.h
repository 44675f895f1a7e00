#pragma once
// PNG and JPEG pictures read with libpng and libjpeg, PNG written with libpng.
#include <cstdint>
#include <functional>
#include <string>

#include "model/RasterImage.h"

// Reads a PNG file; false (image emptied, reason in `error`) when it cannot.
bool ReadPng(const std::string& path, RasterImage& image, std::string* error = nullptr);
// Reads a JPEG file; false when it cannot.
bool ReadJpeg(const std::string& path, RasterImage& image, std::string* error = nullptr);
// Writes RGBA rows as a PNG file without time stamps (deterministic bytes).
bool WritePng(const std::string& path, const RasterImage& image, std::string* error = nullptr);
// The same with the resolution recorded (pHYs, pixels per metre; 0 records none),
// so other programs show the picture at the size it was drawn for.
bool WritePng(const std::string& path, const RasterImage& image, unsigned pixelsPerMetre,
              std::string* error = nullptr);
// The same for a picture handed over a row at a time, so that it never has
// to be held as RGBA as a whole: `row(y)` gives the width * 4 RGBA bytes of
// row y (top row first), valid until the next call.
using PngRowSource = std::function<const std::uint8_t*(int y)>;
bool WritePng(const std::string& path, int width, int height, const PngRowSource& row, unsigned pixelsPerMetre,
              std::string* error = nullptr);
