// Fuzz target for the slide-show file reader: any bytes must give at most
// the slides the model holds, each of which turns into an absolute figure
// path, and a program written from them must read back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "model/SlideShow.h"

namespace {

constexpr const char* kShowFile = "/home/user/talks/lecture.fgs";

// A line break or a carriage return kept in a slide line would split it or
// lose a character when the program is written and read again.
bool Writable(const std::string& line) { return line.find_first_of("\r\n") == std::string::npos; }

// Paths compared as the file they name: an absolute slide line keeps a
// doubled separator, a relative one is joined without it.
std::string OneSlash(const std::string& path) {
  std::string out;
  for (char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool cut = false;
  const std::vector<std::string> slides = ParseSlideShowText(text, &cut);
  Check(slides.size() <= static_cast<std::size_t>(kMaxSlides), "more slides than the model holds");
  Check(!cut || slides.size() == static_cast<std::size_t>(kMaxSlides), "cut without a full program");

  bool writable = true;
  for (const std::string& line : slides) {
    const std::string path = SlideFigurePath(kShowFile, line);
    Check(!path.empty() && path[0] == '/', "a slide that does not become an absolute path");
    const std::string relative = SlideLineFor(kShowFile, path);
    Check(OneSlash(SlideFigurePath(kShowFile, relative)) == OneSlash(path), "a slide path changed by making it relative");
    writable = writable && Writable(line);
  }
  if (writable) Check(ParseSlideShowText(SlideShowText(slides)) == slides, "slides changed by writing them");

  std::vector<std::string> edited = slides;
  int row = size > 0 ? data[0] % (kMaxSlides + 2) - 1 : 0;
  row = MoveSlideUp(edited, row);
  row = MoveSlideDown(edited, row);
  RemoveSlide(edited, row);
  return 0;
}
