#include "Components/MarkupState.h"

#include <algorithm>
#include <cmath>

#include "Components/HyperText.h"
#include "Components/MarkupInsertion.h"
#include "canvas/RecordingCanvas.h"

FontChooserNames FontChooserItems(const THyperText& renderer) {
  return {renderer.FontNameA, renderer.FontNameS, renderer.FontNameR,
          renderer.FontNameV, renderer.FontNameG, renderer.FontNameM};
}

MarkupState StateAtCaret(const THyperText& renderer, const CanvasFont& defaultFont, const std::string& textBeforeCaret) {
  NullCanvas scratch;
  CanvasFont start = defaultFont;
  start.orientation = 0;
  scratch.SetFont(start);

  THyperText writer = renderer;
  writer.TargetCanvas = &scratch;
  writer.AllowWrite = false;
  writer.Printing = false;
  writer.MagScreen = 1.0;
  // The text starts without a shadow, whatever the last text written left.
  writer.Shadow = false;
  // Far off the surface, so that even a drawing canvas would show nothing.
  writer.Write(textBeforeCaret, -100, -100, 0);

  MarkupState state;
  state.font = scratch.Font();
  state.shadow = writer.Shadow;
  state.subscript = writer.Subscript;
  const FontChooserNames names = FontChooserItems(renderer);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k] == state.font.name) {
      state.fontItem = static_cast<int>(k);
      break;
    }
  }
  // The size chooser shows the base size, not the smaller one of sub- and
  // superscripts. Without a size tag the base is the default size, raised
  // to 10 points by the first tag.
  if (writer.SizeTag >= 0) state.sizeItem = writer.SizeTag;
  else if (state.subscript != 0) state.sizeItem = SizeItemOfPoints(static_cast<int>(std::ceil(std::max(defaultFont.size, 10.0))));
  else state.sizeItem = SizeItemOfPoints(static_cast<int>(std::trunc(state.font.size)));
  state.colorLetter = ColorTagLetter(state.font.color);
  return state;
}
