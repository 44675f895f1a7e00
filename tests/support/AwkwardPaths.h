#pragma once
// Figure and data file names that a careless reader or writer breaks:
// blanks (also at the ends of a name), letters outside ASCII, single and
// double quotes, ampersands, and data kept in a sibling folder of the
// figure's.
// Each path is relative to a test's own folder.
#include <string>
#include <vector>

struct AwkwardPathCase {
  const char* name;
  std::string figure;  // the figure file
  std::string data;    // its one data file
};

inline std::vector<AwkwardPathCase> AwkwardPathCases() {
  return {
      {"Blanks", "My Figures/first figure.qpf", "My Figures/data files/x  y.txt"},
      {"BlanksAtTheEnds", " edge /fig.qpf", " edge / data .txt"},
      {"NonAscii", "M\xc3\xbcller Daten/\xc3\x9c" "bersicht.qpf", "M\xc3\xbcller Daten/\xc3\xbc \xc3\x9f.txt"},
      {"SingleQuotes", "it's here/o'clock.qpf", "it's here/'quoted'.txt"},
      {"DoubleQuotes", "say \"hi\"/\"fig\".qpf", "say \"hi\"/a \"b\" c.txt"},
      {"Ampersands", "R&D/a & b.qpf", "R&D/x&y.txt"},
      {"AllInASiblingFolder", "\xc3\x96 1/fig's \"x\".qpf", "\xc3\x84 2/d '\xc3\xbc' \"q\".txt"},
  };
}
