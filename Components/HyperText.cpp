/*
 * Draws one line of bracket mark-up on a canvas, or only measures it, and reports where the text
 * ended. Write alternates between two steps: ReadSegment takes the plain run up to the next tag
 * and drawSegment draws it and moves the pen; then the three-character tag that follows changes
 * the font, size, shadow or vertical mode for the next run. LargestSizeTag pre-scans the text so
 * that all sizes share one base line. Measure calls Write with drawing off and puts the canvas and
 * flags back. WriteHyperText copies settings from the figure model, writes the text, then grows
 * the current text slot's box from x_end and y_end.
 */
#include "Components/HyperText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Components/SymbolFont.h"
#include "model/FigureModel.h"
#include "model/IniFile.h"
#include "canvas/Pixels.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kShadowColor = 0x999999;
// Point sizes of the size tags [0] .. [9].
constexpr int kTagSizes[10] = {7, 8, 9, 10, 11, 12, 14, 16, 20, 24};

// Length in bytes of the character starting at text[k].
std::size_t CharLength(const std::string& text, std::size_t k) {
  char32_t c = 0;
  // DecodeUtf8 returns the byte count; the decoded character is not used, so a multi-byte tag name
  // is kept whole.
  return DecodeUtf8(text, k, c);
}

// Only the listed letters set `color` and return true; any other letter leaves `color` unchanged
// and returns false, so the caller ignores the tag. [K] takes its first value only when bgColor
// equals 0xFFFFFF exactly.
bool ColorOfTag(char tag, std::int32_t bgColor, std::int32_t& color) {
  switch (tag) {
    case 'K': color = bgColor == 0xFFFFFF ? 0x000000 : 0xFFFFFF; return true;
    case 'A': color = 0xFFFF00; return true;
    case 'B': color = 0xFF0000; return true;
    case 'D': color = 0x808080; return true;
    case 'F': color = 0xFF00FF; return true;
    case 'G': color = 0x008000; return true;
    case 'L': color = 0x00FF00; return true;
    case 'M': color = 0x000080; return true;
    case 'N': color = 0x800000; return true;
    case 'O': color = 0x008080; return true;
    case 'P': color = 0x800080; return true;
    case 'R': color = 0x0000FF; return true;
    case 'S': color = 0xC0C0C0; return true;
    case 'T': color = 0x808000; return true;
    case 'Y': color = 0x00FFFF; return true;
    default: return false;
  }
}

// The mark-up split into segments: reads the plain text from `pos` up to the
// next tag (or the end) into `segment`, turning @[ into a literal bracket.
// Runs without either are copied whole, and into the room the last segment
// left, so a long title costs one pass over its bytes and no allocation per tag.
void ReadSegment(const std::string& text, std::size_t& pos, std::string& segment) {
  segment.clear();
  while (pos < text.size()) {
    // find_first_of gives npos when neither character remains; min turns that into the text's end,
    // so the rest is appended.
    const std::size_t stop = std::min(text.find_first_of("@[", pos), text.size());
    segment.append(text, pos, stop - pos);
    pos = stop;
    if (pos >= text.size() || text[pos] == '[') break;
    // Trace of "a@[b[R]": "a" is appended, "@[" becomes '[', and "b" is appended. The read then
    // stops at index 4 with segment "a[b". An '@' not followed by '[' is kept as it is.
    if (pos + 1 < text.size() && text[pos + 1] == '[') {
      segment += '[';
      pos += 2;
    } else {
      segment += text[pos++];
    }
  }
}

// The largest n of the size tags [1] .. [9] present in `text` once its
// escaped brackets (@[) are taken out, 0 when none is: one pass over the
// text, whatever its length.
int LargestSizeTag(const std::string& text) {
  int largest = 0;
  // The last two characters of the text without its escaped brackets.
  char before = '\0', last = '\0';
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '@' && k + 1 < text.size() && text[k + 1] == '[') {
      ++k;
      continue;
    }
    const char c = text[k];
    // "x[3]y[8]" gives 8. [0] never counts, so text whose only size tag is [0] keeps the default
    // base line.
    if (c == ']' && before == '[' && last >= '1' && last <= '9') largest = std::max(largest, last - '0');
    before = last;
    last = c;
  }
  return largest;
}

}  // namespace

THyperText::THyperText(const std::string& languageFile) {
  if (!languageFile.empty()) LoadLanguage(languageFile);
}

void THyperText::LoadLanguage(const std::string& languageFile) {
  std::error_code ec;
  // Passing the error_code stops is_regular_file from throwing. A missing file or a failed Load
  // leaves LANG and Msg unchanged.
  if (!std::filesystem::is_regular_file(languageFile, ec)) return;
  IniFile ini;
  if (!ini.Load(languageFile)) return;
  LANG = ini.ReadInteger("HyperText", "LANG", 0);
  for (int k = 1; k <= 4; ++k) {
    std::string text = ini.ReadString("HyperText", "Msg" + std::to_string(k), "");
    for (std::size_t p = text.find("<br>"); p != std::string::npos; p = text.find("<br>", p + 1))
      text.replace(p, 4, "\n");
    Msg[k] = text;
  }
}

void THyperText::Write(const std::string& OriginalString, int x, int y, int Angle) {
  // The results are reset before the null-canvas check, so a call without a canvas still reports
  // its start point as the end.
  Subscript = 0;
  LocaleShift = 0;
  SizeTag = -1;
  x_end = x;
  y_end = y;
  if (TargetCanvas == nullptr) return;
  Canvas& canvas = *TargetCanvas;

  // A final tag needs a segment to act on.
  std::string text = OriginalString;
  if (!text.empty() && text.back() == ']') text += ' ';

  // For 1080 pixels, sqrt(1.8) + 0.1 ≈ 1.442, so the default size 9 becomes about 12.98 before
  // TruncPixels. A negative height is clamped to 0, which gives 0.1.
  const float magqt = static_cast<float>(std::sqrt(std::max(ScreenHeightPixels, 0) / 600.0) + 0.1);
  const double Adjuster = Printing ? 3.0 : 1.0;
  double mag = Printing ? MagPrint : MagScreen;
  // A zero, negative or undefined magnification would divide by zero below.
  if (!(mag > 0) || !std::isfinite(mag)) mag = 1.0;

  // Size pre-scan: the largest size tag present sets the common base line.
  int MaxFontSize = TruncPixels(static_cast<float>(DefaultFontSize) * magqt);
  if (const int n = LargestSizeTag(text); n > 0) MaxFontSize = TruncPixels(static_cast<float>(kTagSizes[n]) * magqt);

  CanvasFont font = canvas.Font();
  font.orientation = Angle * 10;
  canvas.SetFont(font);
  canvas.SetBrush(canvas.BrushColor(), BrushStyle::Clear);

  // The current size divided by the magnification, with the size taken as at least 10: font.size 8
  // and mag 2 give 5.
  int IniFontSize = CeilPixels(std::max(font.size, 10.0) / mag);
  double dslide = 0;
  const double Rad = Angle * kPi / 180.0;
  const double sinA = std::sin(Rad), cosA = std::cos(Rad);
  // Raises every segment off its line; it is also the step that [~] and [.] add to dslide.
  const int lift = TruncPixels(2 * mag * Adjuster);
  int MaxHeight = 0;
  int lastX = x, lastY = y, lastWidth = 0;

  // Draws at the pen, moved across the writing direction by dshift, then moves the pen along that
  // direction by the text's width. At Angle 90, sinA is 1, so the pen moves upward (y -= w) and
  // dshift moves x.
  const auto drawSegment = [&](const std::string& segment, double dshift, bool shadowed) {
    const CanvasFont& current = canvas.Font();
    const bool symbol = current.name == "Symbol";
    const std::string converted = symbol ? SymbolTextToUnicode(segment) : std::string();
    const std::string& shown = symbol ? converted : segment;
    if (AllowWrite && !shown.empty()) {
      if (shadowed) {
        // The shadow offset stays screen-aligned for turned text.
        const int s = TruncPixels((TruncPixels(current.size) / 6) * Adjuster);
        CanvasFont grey = current;
        const std::int32_t color = grey.color;
        grey.color = kShadowColor;
        canvas.SetFont(grey);
        canvas.TextOut(x + s, y + s + TruncPixels(dshift), shown);
        grey.color = color;
        canvas.SetFont(grey);
      }
      canvas.TextOut(x + TruncPixels(sinA * dshift), y + TruncPixels(cosA * dshift), shown);
    }
    // The width and height are taken even when nothing is drawn, so Measure gives the same extent
    // as a real write.
    const int w = canvas.TextWidth(shown);
    MaxHeight = std::max(MaxHeight, canvas.TextHeight(shown));
    lastX = x;
    lastY = y;
    lastWidth = w;
    x += TruncPixels(cosA * w);
    y -= TruncPixels(sinA * w);
  };

  std::size_t pos = 0;
  std::string segment;
  ReadSegment(text, pos, segment);
  // The first run comes before any tag: it has no subscript or Symbol terms, only the lift and the
  // base-line gap.
  drawSegment(segment,
              -lift + (MaxFontSize - IniFontSize) * mag * Adjuster, false);

  while (pos < text.size()) {
    // text[pos] is '['; the tag is the next character plus one more.
    ++pos;
    std::string tag;
    if (pos < text.size()) {
      const std::size_t n = CharLength(text, pos);
      tag = text.substr(pos, n);
      pos += n;
    }
    bool closing = false;
    if (tag == "/" && pos < text.size() && (text[pos] == 'b' || text[pos] == 'i' || text[pos] == '#')) {
      closing = true;
      tag += text[pos++];
    }
    if (pos < text.size()) pos += CharLength(text, pos);

    font = canvas.Font();
    // A multi-byte tag name gives '\0' and matches no case. Such a tag only resets the font size
    // below.
    const char t = tag.size() == 1 ? tag[0] : '\0';
    if (t == 'x') {
      // End of text: nothing after it counts, and the last segment is empty.
      lastX = x;
      lastY = y;
      lastWidth = 0;
      break;
    }
    std::int32_t color = 0;
    if (closing) {
      if (tag[1] == 'b') font.bold = false;
      else if (tag[1] == 'i') font.italic = false;
      else Shadow = false;
    } else if (t >= '0' && t <= '9') {
      IniFontSize = TruncPixels(static_cast<float>(kTagSizes[t - '0']) * magqt);
      SizeTag = static_cast<std::int8_t>(t - '0');
    } else if (t == 'b') {
      font.bold = true;
    } else if (t == 'i') {
      font.italic = true;
    } else if (t == ' ') {
      font.bold = font.italic = font.underline = false;
      Shadow = false;
    } else if (t == '#') {
      Shadow = true;
    } else if (t == '_') {
      // The first [_] enters subscript mode. Any later [_] or [^] only moves dslide by 1 until [-]
      // resets both.
      if (Subscript != 0) dslide += 1;
      else Subscript = 1;
    } else if (t == '^') {
      if (Subscript != 0) dslide -= 1;
      else Subscript = -1;
    } else if (t == '-') {
      Subscript = 0;
      dslide = 0;
    } else if (t == '~') {
      dslide -= lift;
    } else if (t == '.') {
      dslide += lift;
    } else if (t == 'a' || t == 'r' || t == 's' || t == 'v') {
      font.name = t == 'a' ? "Arial" : t == 'r' ? "Times New Roman" : t == 's' ? "Symbol" : "Verdana";
      font.charset = 0;
    } else if ((t == 'g' || t == 'm') && LANG == 128) {
      font.name = t == 'g' ? FontNameG : FontNameM;
      font.charset = 0;
    } else if (!Monochrome && ColorOfTag(t, BGcolor, color)) {
      font.color = color;
    }
    // Every tag except a closing one, even a colour tag, resizes the font from IniFontSize, so a
    // subscript or superscript stays at 0.7 of the current size tag.
    if (!closing) {
      const int size = Subscript == 0 ? IniFontSize : TruncPixels(IniFontSize * 0.7);
      font.size = TruncPixels(size * mag);
    }
    canvas.SetFont(font);

    const double fontSize = font.size;
    // A subscript drops by 0.72 of its size and Symbol text rises by a tenth. Smaller sizes drop
    // by their gap to MaxFontSize, so they share one base line, and dslide adds the accumulated
    // nudges. A superscript gets no shift, so its smaller glyphs stay at the top of the line.
    double dshift = Subscript == 1 ? TruncPixels(fontSize * 0.72 * Adjuster) : 0;
    if (font.name == "Symbol") dshift -= CeilPixels(fontSize * 0.1);
    dshift += -lift + TruncPixels((MaxFontSize - IniFontSize) * mag * Adjuster) + dslide;
    ReadSegment(text, pos, segment);
    drawSegment(segment, dshift, Shadow);
  }

  // The far end of the last segment, moved across the text by the tallest segment. At Angle 0 this
  // is the bottom-right corner.
  x_end = lastX + TruncPixels(cosA * lastWidth) + TruncPixels(sinA * MaxHeight);
  y_end = lastY - TruncPixels(sinA * lastWidth) + TruncPixels(cosA * MaxHeight);
}

THyperText::Extent THyperText::Measure(const std::string& OriginalString, int Angle) {
  if (TargetCanvas == nullptr) return {};
  const CanvasFont font = TargetCanvas->Font();
  const std::int32_t brushColor = TargetCanvas->BrushColor();
  const BrushStyle brushStyle = TargetCanvas->GetBrushStyle();
  // Tags in the text can change Shadow, so it is saved with AllowWrite and restored after the
  // call.
  const bool shadow = Shadow, allowWrite = AllowWrite;
  AllowWrite = false;
  Write(OriginalString, 0, 0, Angle);
  AllowWrite = allowWrite;
  Shadow = shadow;
  TargetCanvas->SetFont(font);
  TargetCanvas->SetBrush(brushColor, brushStyle);
  return {x_end, y_end};
}

std::int8_t WriteHyperText(THyperText& hyperText, FigureModel& m, const HyperTextContext& context,
                           const std::string& OriginalString, int x, int y, int direction, double a) {
  hyperText.MagPrint = m.magp;
  hyperText.MagScreen = m.mags;
  hyperText.DisplaySize = m.ScreenHeight / 15.24;
  hyperText.BGcolor = m.BGcolor;
  // Clamping keeps a large FontSize from wrapping when stored in int8.
  hyperText.DefaultFontSize = static_cast<std::int8_t>(std::clamp(m.FontSize, -128, 127));
  hyperText.AllowWrite = m.AllowWrite;
  hyperText.Monochrome = context.GrayScale;
  hyperText.ScreenHeightPixels = context.ScreenHeightPixels;

  // Any nonzero direction writes turned by 90 degrees.
  hyperText.Write(OriginalString, x, y, direction == 0 ? 0 : 90);

  const int j = context.LegendIndex;
  if (j >= 1 && j <= NL) {
    const double margin = m.lblMargin[j];
    const int extra = m.LegendWithIndicator[j] ? m.GSwidth / 10 : 0;
    if (direction == 0) {
      // The box grows to the text's extent from the slot origin, plus a margin on both sides and
      // the indicator width. It never shrinks, and its width grows only for a non-empty legend.
      // Left and top are always set again.
      const int width = CeilPixels(margin * 2 * a) + (hyperText.x_end - m.xo[j]) + extra;
      if (!m.Legend[j].empty() && m.lblWidth[j] < width) m.lblWidth[j] = width;
      const int height = (hyperText.y_end - m.yo[j]) + CeilPixels(margin * 2 * a);
      if (m.lblHeight[j] < height) m.lblHeight[j] = height;
      m.lblLeft[j] = m.xo[j] - CeilPixels(margin * a) - extra;
      m.lblTop[j] = m.yo[j] - CeilPixels(margin * a);
    } else {
      // Turned text ends above its start, so the height is yo minus y_end and the top lies that
      // far above yo.
      m.lblHeight[j] = m.yo[j] - hyperText.y_end;
      m.lblWidth[j] = hyperText.x_end - m.xo[j];
      m.lblLeft[j] = m.xo[j];
      m.lblTop[j] = m.yo[j] - m.lblHeight[j];
    }
  }
  for (int axis = AxisXb; axis <= AxisYr; ++axis)
    if (!context.AxisMenuEnabled[axis]) m.lblWidth[axis + 1] = 0;
  // The vertical mode as the last tag left it, not the mode at the start of the text.
  return hyperText.Subscript;
}
