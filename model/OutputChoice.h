#pragma once
// The small decisions of the output commands that need no window: the output
// type ("&Enhanced Metafile" / "&Portable Network Graphics"), the PNG file
// beside the figure, and the report texts.
#include <string>

class MessageTable;

// The two exclusive items of "&Type of Output". Clicking either item swaps
// the choice when the clicked item was checked, else checks it.
struct OutputChoice {
  bool enhancedMetafile = true;  // settings key "EnhancedMetafile"
  // mmEnhancedMetafileClick (metafileItem true) and mmAsBMPClick (false).
  void Click(bool metafileItem);
  // Caption of "&Output as an Image" and hint of tbCopy: Msg[27] or Msg[28].
  std::string Caption(const MessageTable& msg) const;
};

// FigFileName[Fig] with its extension changed to ".png".
std::string PngFileNameFor(const std::string& figureFile);
// '"fig1.png"has been created at' CR LF '"<folder>".' (messages 46 and 47).
std::string PngReportText(const std::string& pngFile, const MessageTable& msg);
inline constexpr const char* kClipboardReport = "Copied to the clipboard";
