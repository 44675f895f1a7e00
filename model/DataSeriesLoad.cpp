// Loading every series of a figure: formula curves are regenerated, data files
// that moved are looked for (documents folder, figure folder, then the user),
// and the reload command also reads the values of "Quillplot.msg".
#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "maths/CurvePoints.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/FitTargets.h"
#include "model/MessageTable.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

int CurrentFigure(const FigureModel& m) { return std::clamp<int>(m.NumFigure, 0, 20); }

// The folder of the figure whose series are read: FigDir, which reading a
// figure sets to its own folder. With several figures open, the figure read
// back from its text is not always figure NumFigure, whose folder would send
// the search to another figure's place.
std::string FigureFolder(const FigureModel& m) {
  return m.FigDir.empty() ? FolderOf(m.FigFileName[CurrentFigure(m)]) : m.FigDir;
}

// Data kept under an old "My Documents" folder is looked for at the same place
// under the user's documents folder of today.
void TryDocumentsFolder(FigureModel& m, int i) {
  static constexpr std::string_view kMarker = "my documents";
  if (m.MyDocDir.empty()) return;
  std::string lower = m.DataSeries[i];
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t k = lower.find(kMarker);
  if (k == std::string::npos) return;
  const std::size_t from = k + kMarker.size() + 1;  // past the separator that follows
  const std::string rest = from < m.DataSeries[i].size() ? m.DataSeries[i].substr(from, 300) : std::string();
  m.DataSeries[i] = JoinPath(m.MyDocDir, ToSlashes(rest));
}

void TryFigureFolder(FigureModel& m, int i) {
  const std::string folder = FigureFolder(m);
  if (folder.empty()) return;
  const std::string candidate = JoinPath(folder, FileNameOf(m.DataSeries[i]));
  if (FileExists(candidate)) m.DataSeries[i] = candidate;
}

// Asks the user to find the file. True when a file of the same name was
// chosen (DataSeries[i] then names it); false when the search was given up.
bool SearchWithUser(FigureModel& m, int i, UserQuestions& ui, const MessageTable& msg) {
  const std::string name = FileNameOf(m.DataSeries[i]);
  const int fig = CurrentFigure(m);
  const std::string figFolder = FigureFolder(m);
  const std::string text = "\"" + name + "\"" + msg[40] + "\"" + figFolder + "\"" + msg[41];
  // Either answer goes on to the file dialog; cancelling that gives up.
  ui.Ask(text, "Quillplot", Buttons::OKCancel, MessageKind::Warning);
  m.Modified[fig] = 1;

  FileDialogRequest request;
  request.title = "Searching \"" + name + "\"";
  request.folder = FolderOf(m.DataSeries[i]);
  request.filter = "Text File | *" + ExtensionOf(name);
  request.fileName = name;
  while (true) {
    const std::optional<std::string> chosen = ui.ChooseOpenFile(request);
    if (!chosen) return false;
    if (FileNameOf(*chosen) == name) {
      m.DataSeries[i] = *chosen;
      return true;
    }
    ui.Tell(msg[24]);
  }
}

// Lines of a small text file, "\n" or "\r\n" ended.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(DecodeFileText(line));
    at = end + 1;
  }
  return lines;
}

// What reading one file tells the user, kept until every file has been read,
// so files can be read side by side and the messages still come in series
// order. Reading a file only ever tells; it asks nothing.
class DeferredMessages : public UserQuestions {
 public:
  struct Message {
    std::string text, caption;
    MessageKind kind;
  };
  Answer Ask(const std::string& text, const std::string& caption, Buttons, MessageKind kind, int) override {
    Tell(text, caption, kind);
    return Answer::Cancel;
  }
  void Tell(const std::string& text, const std::string& caption, MessageKind kind) override {
    messages_.push_back({text, caption, kind});
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ReceiveString(const std::string&, const std::string&, const std::string&,
                                           const std::string&, int) override {
    return std::nullopt;
  }
  std::optional<int> PickRow(const std::string&, const std::vector<std::string>&) override { return std::nullopt; }
  void SetClipboardText(const std::string&) override {}

  // Tells what was kept. The point limit concerns the file, not the series:
  // it is told once for each file, however many series read it.
  void Replay(UserQuestions& ui, const std::string& path, std::set<std::string>& filesTooLong) const {
    for (const Message& message : messages_) {
      if (message.text == TooManyPointsMessage() && !filesTooLong.insert(path).second) continue;
      ui.Tell(message.text, message.caption, message.kind);
    }
  }

 private:
  std::vector<Message> messages_;
};

// Reads the files of the given series, on as many threads as the machine has
// cores (each series' arrays belong to one thread alone), then tells what the
// reads had to say.
void ReadFiles(FigureModel& m, const std::vector<int>& series, UserQuestions& ui, const MessageTable& msg,
               DataFreshness freshness, GoneFiles gone) {
  std::vector<DeferredMessages> told(series.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k = next++; k < series.size(); k = next++) {
      const int i = series[k];
      // A file deleted since it was found keeps its series as it was; only
      // a read the user asked for says so.
      if (!ReadDataFile(m, i, m.DataSeries[i], told[k], msg, freshness) && gone == GoneFiles::Keep &&
          !FileExists(m.DataSeries[i])) {
        told[k] = DeferredMessages();
      }
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(cores, series.size()) - (series.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  std::set<std::string> filesTooLong;
  for (std::size_t k = 0; k < series.size(); ++k) told[k].Replay(ui, m.DataSeries[series[k]], filesTooLong);
}

}  // namespace

void LoadDataSeries(FigureModel& m, UserQuestions& ui, const MessageTable& msg, DataFreshness freshness,
                    GoneFiles gone) {
  const int count = std::clamp(m.StoredSeriesCount(), 0, static_cast<int>(NDS));
  // A fitted curve is ranged and spaced on its target's axes, which the
  // target's dialog may just have changed.
  FollowFitTargets(m);
  std::vector<int> files;
  for (int i = 1; i <= count; ++i) {
    if (!FileExists(m.DataSeries[i])) {
      if (IsFormulaCurve(m, i)) {
        try {
          CurveGenerator gen;
          gen.RegenerateCurve(m, i, ui);
        } catch (const std::exception& e) {
          ui.Tell(e.what(), "Quillplot", MessageKind::Error);
        }
        continue;
      }
      // A series without a file name has nothing to look for.
      if (m.DataSeries[i].empty()) {
        m.ClearPoints(i);
        continue;
      }
      if (gone == GoneFiles::Keep) continue;
      TryDocumentsFolder(m, i);
      if (!FileExists(m.DataSeries[i])) TryFigureFolder(m, i);
      if (!FileExists(m.DataSeries[i]) && !SearchWithUser(m, i, ui, msg)) {
        m.ClearPoints(i);
        continue;
      }
    }
    files.push_back(i);
  }
  ReadFiles(m, files, ui, msg, freshness, gone);
  // Only a data file has a folder to offer; a formula's text has none.
  if (m.DS >= 1 && m.DS <= NDS && FileExists(m.DataSeries[m.DS])) m.DefDataDir = FolderOf(m.DataSeries[m.DS]);
}

void ReloadData(FigureModel& m, UserQuestions& ui, const MessageTable& msg, GoneFiles gone) {
  if (m.NumFigure != 0) return;
  LoadDataSeries(m, ui, msg, DataFreshness::FromDisk, gone);
  if (!FileExists(m.DataSeries[1])) return;
  const std::string path = JoinPath(FolderOf(m.DataSeries[1]), "Quillplot.msg");
  std::string text;
  if (!FileExists(path) || !ReadWholeFile(path, text)) return;
  const std::vector<std::string> lines = TextLines(text);
  // Gval holds ten values; further lines are not used.
  const std::size_t used = std::min<std::size_t>(lines.size(), 10);
  for (std::size_t k = 0; k < used; ++k) m.Gval[k + 1] = lines[k];
}
