/*
 * Reads, edits, saves and presents a slide-show program: a text file whose lines after a two-line
 * header each name a figure relative to the program's folder. The free functions parse and write
 * that text and edit a list of lines by row. SlideShow keeps the list in the model's 1-based
 * SlideName with NumSlide as its count, and steps through the figures with SlideNumber while
 * presenting: Enter and Resume start, Advance moves, and running off either end leaves.
 */
#include "model/SlideShow.h"

#include <algorithm>
#include <utility>

#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"

std::vector<std::string> ParseSlideShowText(const std::string& text, bool* cut) {
  const std::vector<std::string> lines = SplitTextLines(text);
  // Neither the header nor the blank line under it is looked at.
  std::vector<std::string> slides;
  // A text of two lines or fewer holds no slides.
  if (lines.size() > 2) slides.assign(lines.begin() + 2, lines.end());
  // The flag is set before truncation so the caller can warn that slides past kMaxSlides were
  // dropped.
  if (cut != nullptr) *cut = slides.size() > static_cast<std::size_t>(kMaxSlides);
  if (slides.size() > static_cast<std::size_t>(kMaxSlides)) slides.resize(kMaxSlides);
  return slides;
}

std::string SlideShowText(const std::vector<std::string>& slides) {
  std::string text = std::string(kSlideShowHeader) + "\n\n";
  for (const std::string& line : slides) text += line + "\n";
  return text;
}

std::string SlideShowFileName(const std::string& chosen) { return WithoutExtension(chosen) + ".fgs"; }

std::string SlideLineFor(const std::string& slideShowName, const std::string& figurePath) {
  // SlideFigurePath resolves what this writes; both work against the folder of the slide-show
  // file, so each line depends on SlideShowName at the time it is made.
  return GetRelativeDirectory(FolderOf(slideShowName), figurePath);
}

std::string SlideFigurePath(const std::string& slideShowName, const std::string& slideLine) {
  return GetAbsoluteDirectory(FolderOf(slideShowName), slideLine);
}

namespace {

bool ValidRow(const std::vector<std::string>& slides, int row) {
  return row >= 0 && row < static_cast<int>(slides.size());
}

}  // namespace

int MoveSlideUp(std::vector<std::string>& slides, int row) {
  // Returns the row to select next: unchanged when the row is invalid or already at the top.
  if (!ValidRow(slides, row) || row == 0) return row;
  std::swap(slides[row], slides[row - 1]);
  return row - 1;
}

int MoveSlideDown(std::vector<std::string>& slides, int row) {
  if (!ValidRow(slides, row) || row + 1 >= static_cast<int>(slides.size())) return row;
  std::swap(slides[row], slides[row + 1]);
  return row + 1;
}

int RemoveSlide(std::vector<std::string>& slides, int row) {
  if (!ValidRow(slides, row)) return row;
  slides.erase(slides.begin() + row);
  // The line that moved up into the place is selected, or the new last line.
  return std::min(row, static_cast<int>(slides.size()) - 1);
}

SlideShow::SlideShow(FigureModel& m, FigureDocuments& docs, UserQuestions& ui, const MessageTable& msg,
                     SlideShowHost& host)
    : m_(m), docs_(docs), ui_(ui), msg_(msg), host_(host) {}

std::vector<std::string> SlideShow::Slides() const {
  const int n = std::clamp<int>(m_.NumSlide, 0, kMaxSlides);
  // SlideName is indexed from 1, so the list is copied from element 1 for NumSlide entries,
  // clamped to 0..kMaxSlides.
  return std::vector<std::string>(m_.SlideName.begin() + 1, m_.SlideName.begin() + 1 + n);
}

void SlideShow::SetSlides(const std::vector<std::string>& slides) {
  const int n = std::min<int>(static_cast<int>(slides.size()), kMaxSlides);
  // Names past the new count are cleared so no old slide lingers beyond NumSlide.
  for (int k = 1; k <= kMaxSlides; ++k) m_.SlideName[k] = k <= n ? slides[k - 1] : std::string();
  m_.NumSlide = n;
  m_.Modified[std::max<int>(m_.NumFigure, 0)] = 1;
}

// Reads SlideShowName into the model, without opening a slide.
static bool ReadProgram(FigureModel& m, UserQuestions& ui) {
  std::string text, reason;
  if (!ReadWholeFile(m.SlideShowName, text, &reason)) {
    ui.Tell("The slide-show file \"" + m.SlideShowName + "\" cannot be read: " + reason + ".", "Quillplot",
            MessageKind::Error);
    return false;
  }
  bool cut = false;
  const std::vector<std::string> slides = ParseSlideShowText(text, &cut);
  if (cut) {
    ui.Tell("The slide-show file \"" + m.SlideShowName + "\" lists more than " + std::to_string(kMaxSlides) +
                " figures; only the first " + std::to_string(kMaxSlides) + " are shown.",
            "Quillplot", MessageKind::Warning);
  }
  m.NumSlide = static_cast<std::int32_t>(slides.size());
  for (int k = 1; k <= kMaxSlides; ++k) m.SlideName[k] = k <= m.NumSlide ? slides[k - 1] : std::string();
  return true;
}

bool SlideShow::Load() {
  if (!ReadProgram(m_, ui_)) return false;
  if (m_.NumSlide >= 1) {
    const std::string first = SlideFigurePath(m_.SlideShowName, m_.SlideName[1]);
    if (FileExists(first)) docs_.OpenFigure(first);
    else ui_.Tell("\"" + first + "\" does not exist", "Quillplot", MessageKind::Warning);
  }
  m_.SlideEditing = true;
  // Cleared after the first figure is opened, so the program just loaded starts unmodified.
  m_.Modified[std::max<int>(m_.NumFigure, 0)] = 0;
  return true;
}

bool SlideShow::Save() {
  std::string error;
  if (!WriteFileAtomically(m_.SlideShowName, SlideShowText(Slides()), &error)) {
    ui_.Tell("The slide-show file \"" + m_.SlideShowName + "\" could not be written" +
                 (error.empty() ? "." : ": " + error),
             "Quillplot", MessageKind::Error);
    return false;
  }
  // The program is on disk; changes to the figures are not kept while it is edited.
  m_.Modified[std::max<int>(m_.NumFigure, 0)] = 0;
  return true;
}

bool SlideShow::SaveAs() {
  FileDialogRequest request;
  request.folder = m_.SlideShowName.empty() ? m_.DefDataDir : FolderOf(m_.SlideShowName);
  request.filter = kFigureSaveFilter;
  request.filterIndex = 2;
  request.defaultExt = ".fgs";
  request.fileName = FileNameOf(m_.SlideShowName);
  const std::optional<std::string> chosen = ui_.ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return false;
  const std::string kept = m_.SlideShowName;
  m_.SlideShowName = SlideShowFileName(*chosen);
  // On failure the old name is put back so the program stays tied to the file it came from.
  if (Save()) return true;
  m_.SlideShowName = kept;
  return false;
}

std::string SlideShow::OpenProgram() {
  m_.MouseUpEnabled = 0;
  if (ui_.Ask(msg_[13], "Quillplot", Buttons::OKHelp, MessageKind::Information, kSlideQuestionHelp) ==
      Answer::Cancel) {
    return {};
  }
  FileDialogRequest request;
  request.folder = m_.DefDataDir;
  request.filter = kFigureOpenFilter;
  request.filterIndex = 2;
  request.defaultExt = ".fgs";
  const std::optional<std::string> chosen = ui_.ChooseOpenFile(request);
  if (!chosen || chosen->empty()) return {};
  if (!OpenFile(*chosen)) return {};
  // The return is the window caption; an empty string means nothing was opened.
  return "Quillplot [Slide-Show Mode] - " + WithoutExtension(FileNameOf(*chosen));
}

bool SlideShow::OpenFile(const std::string& path) {
  const std::string kept = m_.SlideShowName;
  m_.SlideShowName = path;
  if (Load()) return true;
  m_.SlideShowName = kept;
  return false;
}

bool SlideShow::StartNewProgram() {
  if (m_.SlideEditing) return true;
  // -1 from FileSaveQuery stops here before anything in the model changes.
  if (docs_.FileSaveQuery() == -1) return false;
  if (ui_.Ask(msg_[12], "Quillplot", Buttons::OKHelp, MessageKind::Information, kSlideQuestionHelp) ==
      Answer::Cancel) {
    return false;
  }
  m_.SlideEditing = true;
  m_.SlideShowName.clear();
  m_.NumSlide = 0;
  for (std::string& name : m_.SlideName) name.clear();
  // Naming the program's file first lets the list store its slides
  // relative to it; without a name they stay absolute.
  SaveAs();
  return true;
}

void SlideShow::Enter() {
  m_.SlideNumber = 0;
  presenting_ = true;
  docs_.SetSlideShowMode(true);
  host_.ShowPresentation(true);
  // SlideNumber starts at 0 so this step shows slide 1; with no slides it leaves at once.
  Advance(1);
}

void SlideShow::Leave() {
  presenting_ = false;
  docs_.SetSlideShowMode(false);
  host_.ShowPresentation(false);
}

void SlideShow::Advance(int step) {
  m_.SlideNumber += step;
  // Running past either end ends the presentation and leaves SlideNumber at 1. Example: NumSlide
  // 3, on slide 3, step 1 gives 4 and leaves.
  if (m_.SlideNumber > m_.NumSlide || m_.SlideNumber < 1) {
    Leave();
    m_.SlideNumber = 1;
    return;
  }
  ShowSlide(m_.SlideNumber);
}

void SlideShow::ShowSlide(int number) {
  if (number < 1 || number > m_.NumSlide) return;
  m_.SlideNumber = number;
  const std::string path = SlideFigurePath(m_.SlideShowName, m_.SlideName[number]);
  // SlideNumber is already set, so after a missing file the next Advance moves on past it.
  if (!FileExists(path)) {
    ui_.Tell("\"" + path + "\" does not exist", "Quillplot", MessageKind::Warning);
    return;
  }
  docs_.OpenFigure(path);
}

void SlideShow::Resume(int resumeAfter) {
  presenting_ = true;
  docs_.SetSlideShowMode(true);
  if (!ReadProgram(m_, ui_)) {
    Leave();
    return;
  }
  m_.SlideEditing = true;
  m_.SlideNumber = std::clamp(resumeAfter, 0, static_cast<int>(m_.NumSlide));
  // Advance(1) below shows resumeAfter + 1; at the end the number steps back so the last slide is
  // shown again instead of leaving. Example: NumSlide 5, resumeAfter 2 shows 3, resumeAfter 5
  // gives 4 and shows 5.
  if (m_.SlideNumber == m_.NumSlide) m_.SlideNumber -= 1;
  Advance(1);
}
