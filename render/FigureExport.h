#pragma once
// Writing the current figure of the model to a file without a window: PNG
// from the screen image drawn at 200 % zoom or more, PDF and SVG on a vector
// page at the printer scale with the text kept as text.
#include <cstdint>
#include <string>

#include "model/RasterImage.h"
#include "render/Geometry.h"

class QImage;
struct FigureModel;
class MessageTable;
class UserQuestions;

enum class ExportFormat { Png, Pdf, Svg, Unknown };

// By the extension of `path`, in any letter case.
ExportFormat ExportFormatOf(const std::string& path);

// Draws the figure held in `m` (already read with its data) and writes it
// to `outPath` in the format its extension names. On failure returns false
// with one line in `error` and leaves no file behind. The display zoom and
// the screen geometry are the same afterwards as before.
bool ExportFigure(FigureModel& m, const std::string& outPath, UserQuestions& ui, const MessageTable& msg,
                  std::string& error);

// The area of a screen image that holds the open figures, as a PNG file takes it:
// the extents the legends step records for figures 0..NumFigure, or, before
// any were recorded, the frame with room for its numerals and titles;
// clipped to the image.
PixelRect FigureExtent(const FigureModel& m, int imageWidth, int imageHeight);
// The pixels of rectangle r of `image` as RGBA, the background colour
// transparent: what the PNG output and the clipboard image hand on.
RasterImage TransparentPart(const QImage& image, const PixelRect& r, std::int32_t background);
