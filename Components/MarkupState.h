#pragma once
// The font state at the caret of a mark-up text: the text before the caret is
// written on a measuring canvas that starts in the default font, and the
// font, shadow and sub- or superscript it ends in are what text typed at the
// caret would be drawn in. The title editor shows this state in its tool bar
// after every key and click.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "canvas/Canvas.h"

class THyperText;

// The font chooser's names in item order: FontNameA, FontNameS, FontNameR,
// FontNameV, FontNameG, FontNameM.
using FontChooserNames = std::array<std::string, 6>;
FontChooserNames FontChooserItems(const THyperText& renderer);

struct MarkupState {
  CanvasFont font;       // as the text before the caret leaves it
  bool shadow = false;
  int subscript = 0;     // -1 superscript, 0 normal, 1 subscript
  int fontItem = 0;      // font chooser item (0 when the font is none of them)
  int sizeItem = 4;      // size chooser item
  std::optional<char> colorLetter;  // none for a colour without a tag
};

// Writes `textBeforeCaret` with a copy of `renderer` (its font names,
// language, background and grey-scale setting) on a measuring canvas whose
// font starts as `defaultFont`, unmagnified and without a shadow. The
// renderer itself is left untouched. The size item is the last size tag's
// when one was read; otherwise it follows from the base point size (the
// size before a sub- or superscript made it smaller).
MarkupState StateAtCaret(const THyperText& renderer, const CanvasFont& defaultFont, const std::string& textBeforeCaret);
