// Fuzz target for the bracket mark-up renderer, drawn on the recording
// canvas: any text, horizontal or turned, at any base size and zoom, must be
// drawn without a fault, measuring it must draw nothing, and it must end
// where measuring said it would.
//
// Input: three bytes of settings, then the text.
//   byte 0: bit 0 turned by 90 degrees, bit 1 monochrome, bit 2 double-byte
//           fonts enabled (LANG 128), bit 3 printing, bit 4 drop shadow,
//           bit 5 dark background
//   byte 1: base font size (signed, as the figure file may hold it)
//   byte 2: zoom in eighths (0 is no zoom at all)
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Components/HyperText.h"
#include "canvas/RecordingCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const int angle = (flags & 1) != 0 ? 90 : 0;

  RecordingCanvas canvas;
  canvas.SetFont(CanvasFont{});
  THyperText ht;
  ht.TargetCanvas = &canvas;
  ht.Monochrome = (flags & 2) != 0;
  ht.LANG = (flags & 4) != 0 ? 128 : 0;
  ht.FontNameG = "Noto Sans CJK JP";
  ht.FontNameM = "Noto Serif CJK JP";
  ht.Printing = (flags & 8) != 0;
  ht.Shadow = (flags & 16) != 0;
  ht.BGcolor = (flags & 32) != 0 ? 0x202020 : 0xFFFFFF;
  ht.DefaultFontSize = static_cast<std::int8_t>(data[1]);
  ht.MagScreen = ht.MagPrint = data[2] / 8.0;

  const std::size_t drawn = canvas.DrawingLines().size();
  const THyperText::Extent measured = ht.Measure(text, angle);
  Check(canvas.DrawingLines().size() == drawn, "measuring drew on the canvas");

  ht.Write(text, 0, 0, angle);
  Check(ht.x_end == measured.x && ht.y_end == measured.y, "the text ended elsewhere than measured");
  Check(ht.Subscript >= -1 && ht.Subscript <= 1, "a vertical mode beyond sub- and superscript");
  Check(ht.SizeTag >= -1 && ht.SizeTag <= 9, "a size tag beyond [0] .. [9]");
  ht.Write(text, 250, 40, 90 - angle);
  return 0;
}
