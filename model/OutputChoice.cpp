/*
 * Keeps the output-type choice and builds, from numbered messages, the texts the output commands
 * show.
 */
#include "model/OutputChoice.h"

#include "model/FilePaths.h"
#include "model/MessageTable.h"

void OutputChoice::Click(bool metafileItem) {
  // From true, clicking the metafile item gives false and clicking the other item also gives
  // false; from false, either click gives true.
  const bool clickedWasChecked = metafileItem == enhancedMetafile;
  // Clicking the checked item swaps; clicking the other one checks it.
  enhancedMetafile = clickedWasChecked ? !enhancedMetafile : metafileItem;
}

std::string OutputChoice::Caption(const MessageTable& msg) const { return enhancedMetafile ? msg[27] : msg[28]; }

std::string PngFileNameFor(const std::string& figureFile) { return WithoutExtension(figureFile) + ".png"; }

std::string PngReportText(const std::string& pngFile, const MessageTable& msg) {
  return "\"" + FileNameOf(pngFile) + "\"" + msg[46] + "\r\n\"" + FolderOf(pngFile) + "\"" + msg[47];
}
