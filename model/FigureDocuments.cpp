#include "model/FigureDocuments.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "maths/FormulaText.h"
#include "model/DataFileCache.h"
#include "model/DataFileReader.h"
#include "model/DocumentHost.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/RecentFiles.h"
#include "model/SlideShow.h"
#include "model/UserQuestions.h"

namespace {

constexpr const char* kDefaultFigure = "Default.qpf";
constexpr int kHelpOneFigure = 3;
constexpr int kHelpSeveralFigures = 23;

bool IsDefaultName(const std::string& path) { return EqualNoCase(FileNameOf(path), kDefaultFigure); }

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

}  // namespace

void CreateBlankFile(const std::string& fileName) {
  // O_EXCL: an existing file, or a link planted under the flag's name, is left alone.
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = std::string(kReadyFlagText) + "\n";
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;
  ::close(fd);
}

std::string ReadyFlagPath(const FigureModel& m) { return JoinPath(FolderOf(m.DataSeries[1]), kReadyFlagName); }

FigureDocuments::FigureDocuments(FigureModel& m, UserQuestions& ui, const MessageTable& msg, DocumentHost& host)
    : m_(m), ui_(ui), msg_(msg), host_(host) {}

// ---- Shared by the commands ----

bool FigureDocuments::IsDefaultFigure(int k) const {
  if (k < 0 || k >= static_cast<int>(m_.FigFileName.size())) return false;
  return IsDefaultName(m_.FigFileName[k]);
}

std::string FigureDocuments::DialogStartFolder() const {
  const std::string folder = FolderOf(m_.FigFileName[std::max<int>(m_.NumFigure, 0)]);
  std::string app = m_.AppPath;
  while (app.size() > 1 && app.back() == '/') app.pop_back();
  if (folder.empty() || folder == app) return m_.MyDocDir;
  return folder;
}

std::string FigureDocuments::Caption() const {
  const std::string caption =
      "Quillplot - " + WithoutExtension(FileNameOf(m_.FigFileName[std::max<int>(m_.NumFigure, 0)]));
  // The untitled figure has no name worth showing.
  return caption == "Quillplot - Default" ? "Quillplot" : caption;
}

void FigureDocuments::KeepCurrentAsText() {
  // Only a text in memory is written: the questions about trimmed series
  // belong to saving a file, not to every switch of figures.
  const int nf = m_.NumFigure;
  m_.VirtualFigFile[nf] = WriteFigureText(m_, FolderOf(m_.FigFileName[nf]));
}

void FigureDocuments::RememberFile(const std::string& fileName) {
  SortRecentFile(m_.RecentFile, fileName);
  host_.RecentFilesChanged();
}

bool FigureDocuments::WriteCurrent() {
  if (!SaveFigFile(m_, false, ui_, msg_)) return false;
  const std::string& name = m_.FigFileName[m_.NumFigure];
  diskStamps_[name] = ContentStampOf(name);
  return true;
}

bool FigureDocuments::ReadFromDisk(int k) {
  // Stamped before the read: a change that slips in between is asked about
  // at the next save rather than overwritten unseen.
  const std::string name = m_.FigFileName[k];
  const ContentStamp before = ContentStampOf(name);
  if (!LoadFigFile(m_, k, false, ui_, msg_)) return false;
  diskStamps_[name] = before;
  return true;
}

bool FigureDocuments::MayOverwrite(const std::string& fileName) {
  if (!FileExists(fileName)) return true;  // gone from disk, or never there: nothing to lose
  const ContentStamp now = ContentStampOf(fileName);  // one that cannot be read counts as changed
  std::string question;
  const auto known = diskStamps_.find(fileName);
  if (known == diskStamps_.end()) {
    question = msg_[2];  // a file this program never read: the plain question
  } else if (known->second == now) {
    return true;  // still what was read or saved here
  } else {
    question = FillPlaceHolders(msg_.FileChanged, {fileName});
  }
  return ui_.Ask(question, "Quillplot", Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes;
}

// ---- Start ----

bool FigureDocuments::ShowStart(const StartupRequest* startup) {
  m_.MouseUpEnabled = 1;
  m_.DroppedDataFile.clear();
  m_.MultipleEditionMode = false;
  m_.AllowSave = true;
  m_.NumFigure = 0;
  const std::string defaultFigure = m_.AppPath + kDefaultFigure;
  bool autoPrint = false;
  if (startup != nullptr) {
    autoPrint = startup->autoPrint;
    m_.AutoPrint = autoPrint;
    m_.Executed = startup->executed;
    const std::string path = Absolute(startup->path);
    switch (startup->kind) {
      case StartupFileKind::None: break;
      case StartupFileKind::Figure:
        if (FileExists(path)) {
          m_.FigFileName[0] = path;
          RememberFile(path);
        } else {
          // Named by the user, so its absence is worth a word before the default figure shows.
          ui_.Tell("The figure file \"" + path + "\" does not exist. The default figure is opened instead.",
                   "Quillplot", MessageKind::Warning);
          m_.FigFileName[0] = defaultFigure;
        }
        break;
      case StartupFileKind::SlideShow:
        // No figure is open yet: the last file of the settings was never
        // read, so it must not pass for an open figure, or a first slide of
        // that name would be taken as shown already and stay blank.
        m_.FigFileName[0].clear();
        m_.SlideShowName = path;
        // A program that shows no first slide (unreadable, or its first
        // figure missing) leaves the default figure on the screen.
        if (host_.StartSlideShow(path) && !m_.FigFileName[0].empty()) return false;
        break;
      case StartupFileKind::BackUp:
        if (const std::optional<std::string> figure = host_.ExtractBackUp(path)) {
          m_.FigFileName[0] = *figure;
          RememberFile(*figure);
        }
        break;
      case StartupFileKind::DataFile:
        m_.DroppedDataFile = path;
        m_.FigFileName[0] = defaultFigure;
        break;
    }
  }
  // A last figure that no longer exists gives the default figure, without a word.
  if (!FileExists(m_.FigFileName[0])) m_.FigFileName[0] = defaultFigure;
  StopAutoRefresh();
  if (!ReadFromDisk(0) && m_.FigFileName[0] != defaultFigure) {
    m_.FigFileName[0] = defaultFigure;
    ReadFromDisk(0);
  }
  host_.SetHelpContext(kHelpOneFigure);
  host_.UpdateDrawingArea();
  host_.SetCaption(Caption());
  if (autoPrint) return true;
  host_.RequestRedraw();
  return false;
}

// ---- File menu ----

void FigureDocuments::New() {
  if (FileSaveQuery() == -1) {
    host_.RequestRedraw();
    return;
  }
  StopAutoRefresh();
  m_.FigFileName[0] = m_.AppPath + kDefaultFigure;
  m_.SetInitialParameters();
  host_.RestartDisplay();
}

void FigureDocuments::Open() {
  m_.MouseUpEnabled = 0;
  FileDialogRequest request;
  request.folder = DialogStartFolder();
  request.filter = openFilter_;
  request.defaultExt = ".fig";
  const std::optional<std::string> chosen = ui_.ChooseOpenFile(request);
  if (!chosen || chosen->empty()) return;
  OpenChosenFile(*chosen);
}

void FigureDocuments::OpenChosenFile(const std::string& path) {
  switch (FileKindByExtension(path)) {
    case StartupFileKind::Figure:
      OpenFigure(path);
      m_.SlideEditing = false;
      break;
    case StartupFileKind::SlideShow:
      if (ui_.Ask(msg_[3], "Quillplot", Buttons::OKHelp, MessageKind::Information) != Answer::Cancel) {
        host_.OpenSlideShow(path);
      }
      break;
    case StartupFileKind::BackUp:
      if (const std::optional<std::string> figure = host_.ExtractBackUp(path)) {
        OpenFigure(*figure);
        m_.SlideEditing = false;
      }
      break;
    case StartupFileKind::None:
    case StartupFileKind::DataFile:
      break;  // any other file is not opened from here
  }
}

void FigureDocuments::OpenFigure(const std::string& fileName) {
  m_.AllowSave = false;
  for (int k = 0; k <= m_.NumFigure; ++k) {
    if (m_.FigFileName[k] != fileName) continue;
    RememberFile(fileName);
    MakeFigureCurrent(k);
    host_.RequestRedraw();
    return;
  }

  if (!slideShow_) {
    bool closeAll = IsDefaultFigure(m_.NumFigure) && m_.Modified[m_.NumFigure] == 0;
    if (!closeAll) {
      closeAll = ui_.Ask(msg_[7], "Quillplot", Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes;
    }
    if (closeAll) {
      // Cancel in the save questions stops the opening; what is still open stays.
      if (FileSaveQuery() == -1) {
        host_.RequestRedraw();
        return;
      }
      m_.NumFigure = -1;
      m_.MultipleEditionMode = false;
      host_.SetHelpContext(kHelpOneFigure);
    } else {
      // The drawn bounding boxes exist for nine figures.
      if (m_.NumFigure + 1 >= MaxOpenFigures) {
        ui_.Tell("At most " + std::to_string(MaxOpenFigures) +
                     " figures can be open at once. Please answer \"Yes\" to erase the figures on the screen, "
                     "or start a new figure first.",
                 "Quillplot", MessageKind::Warning);
        host_.RequestRedraw();
        return;
      }
      host_.SetHelpContext(kHelpSeveralFigures);
      // The current figure's text is stored even when several were open
      // already: edits made since the last redraw would be lost otherwise.
      KeepCurrentAsText();
      m_.MultipleEditionMode = true;
    }
  } else {
    m_.NumFigure = -1;
  }

  const std::string keptFirstName = m_.FigFileName[0];
  m_.NumFigure = static_cast<std::int8_t>(m_.NumFigure + 1);
  const int nf = m_.NumFigure;
  m_.FigFileName[nf] = fileName;
  if (!ReadFromDisk(nf)) {
    // Nothing of a figure that cannot be read stays open; the figures
    // that were open before stay as they were.
    if (nf > 0) {
      m_.FigFileName[0] = keptFirstName;
      m_.FigFileName[nf].clear();
      m_.VirtualFigFile[nf].clear();
      m_.Modified[nf] = 0;
      m_.NumFigure = static_cast<std::int8_t>(nf - 1);
      LoadFigFile(m_, m_.NumFigure, true, ui_, msg_);
      if (m_.NumFigure == 0) m_.MultipleEditionMode = false;
    } else {
      m_.FigFileName[0] = m_.AppPath + kDefaultFigure;
      ReadFromDisk(0);
    }
    m_.AllowSave = false;
    host_.UpdateDrawingArea();
    host_.SetCaption(Caption());
    host_.RequestRedraw();
    return;
  }
  // The frame's screen position follows in UpdateDrawingArea (ChangePanel).
  m_.DefDataDir = FolderOf(fileName);
  RememberFile(fileName);
  StopAutoRefresh();
  host_.UpdateDrawingArea();
  host_.SetCaption(Caption());
  host_.RequestRedraw();
}

void FigureDocuments::ChangeEditingFigure(int j) {
  const int last = m_.NumFigure;
  if (j < 0 || j > last) return;
  for (int k = j; k < last; ++k) {
    m_.FigFileName[k] = std::move(m_.FigFileName[k + 1]);
    m_.VirtualFigFile[k] = std::move(m_.VirtualFigFile[k + 1]);
    m_.Modified[k] = m_.Modified[k + 1];
    // The boxes drawn last time travel with their figures.
    if (k + 1 < MaxOpenFigures) {
      m_.GTlmargin[k] = m_.GTlmargin[k + 1];
      m_.GTtmargin[k] = m_.GTtmargin[k + 1];
      m_.GTwidth[k] = m_.GTwidth[k + 1];
      m_.GTheight[k] = m_.GTheight[k + 1];
    }
  }
}

void FigureDocuments::MakeFigureCurrent(int k) {
  const int last = m_.NumFigure;
  if (k < 0 || k >= last) return;  // the current figure is already current
  KeepCurrentAsText();
  std::string name = std::move(m_.FigFileName[k]);
  std::string text = std::move(m_.VirtualFigFile[k]);
  const std::int8_t modified = m_.Modified[k];
  std::array<std::int32_t, 4> box{};
  if (k < MaxOpenFigures) box = {m_.GTlmargin[k], m_.GTtmargin[k], m_.GTwidth[k], m_.GTheight[k]};
  ChangeEditingFigure(k);
  m_.FigFileName[last] = std::move(name);
  m_.VirtualFigFile[last] = std::move(text);
  m_.Modified[last] = modified;
  if (last < MaxOpenFigures) {
    m_.GTlmargin[last] = box[0];
    m_.GTtmargin[last] = box[1];
    m_.GTwidth[last] = box[2];
    m_.GTheight[last] = box[3];
  }
  // The model holds the new current figure at once, so that a command given
  // before the next redraw works on it; the redraw must not store the
  // model's old state over it.
  LoadFigFile(m_, last, true, ui_, msg_);
  m_.AllowSave = false;
  host_.UpdateDrawingArea();
  host_.SetCaption(Caption());
  host_.RequestRedraw();
}

int FigureDocuments::FileSaveQuery() {
  while (true) {
    const int nf = m_.NumFigure;
    if (nf >= 0 && m_.Modified[nf] != 0 && !slideShow_) {
      std::string text = msg_[6];
      if (nf > 0) {
        text = msg_[17];
        const std::size_t colon = text.find(':');
        const std::string name = "(" + FileNameOf(m_.FigFileName[nf]) + ")";
        if (colon != std::string::npos) {
          text.replace(colon, 1, name);
        } else {
          text += " " + name;
        }
      }
      const Answer answer = ui_.Ask(text, "Quillplot", Buttons::YesNoCancel, MessageKind::Confirmation);
      if (answer == Answer::Cancel) return -1;
      // A save that does not happen (its dialog cancelled) must not lose the
      // figure: it stops everything as Cancel does.
      if (answer == Answer::Yes && !SaveAs()) return -1;
    }
    m_.NumFigure = static_cast<std::int8_t>(nf - 1);
    if (m_.NumFigure < 0) break;
    LoadFigFile(m_, m_.NumFigure, true, ui_, msg_);
    // The figure asked about next is the current one, and stays so when the
    // user cancels there: the title names it from now on.
    if (m_.NumFigure == 0) {
      m_.MultipleEditionMode = false;
      host_.SetHelpContext(kHelpOneFigure);
    }
    host_.SetCaption(Caption());
    host_.UpdateDrawingArea();
    host_.RedrawNow();
  }
  m_.NumFigure = 0;
  host_.SetHelpContext(kHelpOneFigure);
  return 1;
}

bool FigureDocuments::Save() {
  const int nf = m_.NumFigure;
  if (!m_.SlideEditing && !IsDefaultFigure(nf)) {
    if (!MayOverwrite(m_.FigFileName[nf])) return false;
    return WriteCurrent();
  }
  return SaveAs();
}

bool FigureDocuments::SaveAs() {
  // While a slide-show program is edited, saving names and writes the program.
  if (m_.SlideEditing && slides_ != nullptr) return slides_->SaveAs();
  const int nf = m_.NumFigure;
  FileDialogRequest request;
  request.folder = DialogStartFolder();
  request.filter = kFigureSaveFilter;
  request.defaultExt = ".qpf";
  request.fileName = IsDefaultFigure(nf) ? "Untitled" : FileNameOf(m_.FigFileName[nf]);
  const std::optional<std::string> chosen = ui_.ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return false;
  const std::string name = WithoutExtension(*chosen) + ".qpf";
  if (IsDefaultName(name)) {
    ui_.Tell(msg_[16], "Quillplot", MessageKind::Warning);
    return false;
  }
  const std::string oldName = m_.FigFileName[nf];
  const std::string oldDir = m_.FigDir;
  m_.FigFileName[nf] = name;
  m_.FigDir = FolderOf(name);
  if (!WriteCurrent()) {
    // The figure keeps the name it has on disk.
    m_.FigFileName[nf] = oldName;
    m_.FigDir = oldDir;
    return false;
  }
  host_.SetCaption(Caption());
  RememberFile(name);
  return true;
}

// ---- Options ----

void FigureDocuments::StopAutoRefresh() {
  if (!autoRefresh_) return;
  autoRefresh_ = false;
  host_.AutoRefreshChanged(false);
}

void FigureDocuments::ToggleAutoRefresh() {
  if (!autoRefresh_) {
    if (IsDefaultFigure(m_.NumFigure)) {
      ui_.Tell(msg_[18], "Quillplot", MessageKind::Information);
      SaveAs();
    }
    autoRefresh_ = true;
    const int count = std::clamp(m_.StoredSeriesCount(), 0, static_cast<int>(NDS));
    for (int i = 1; i <= count; ++i) m_.TimeOfTheFile[i] = 0;
  } else {
    autoRefresh_ = false;
  }
  host_.AutoRefreshChanged(autoRefresh_);
  CreateBlankFile(ReadyFlagPath(m_));
}

void FigureDocuments::SetScatterMode(bool scatter) {
  m_.Scatter = scatter;
  host_.ModeChanged(scatter);
}

void FigureDocuments::Reload() {
  ReloadData(m_, ui_, msg_);
  host_.RequestRedraw();
}

bool FigureDocuments::Poll() {
  // The timer fires on while a message of the reload it started is shown;
  // those polls wait until that reload has finished, so that messages do
  // not pile up one over the other every tick.
  if (polling_) return false;
  polling_ = true;
  struct Finished {
    bool& flag;
    ~Finished() { flag = false; }
  } finished{polling_};

  const bool flagThere = FileExists(ReadyFlagPath(m_));
  bool changed = false;
  const int count = std::clamp(m_.StoredSeriesCount(), 0, static_cast<int>(NDS));
  for (int i = 1; i <= count; ++i) {
    const FileStamp stamp = StampOf(m_.DataSeries[i]);
    if (stamp.size < 0) continue;  // no such file (a formula curve, or gone)
    if (m_.TimeOfTheFile[i] == 0) {
      m_.TimeOfTheFile[i] = stamp.modifiedNs;
    } else if (!flagThere || (stamp.modifiedNs > m_.TimeOfTheFile[i] && stamp.size > 0)) {
      changed = true;
      m_.TimeOfTheFile[i] = stamp.modifiedNs;
    }
  }
  if (changed) {
    ReloadData(m_, ui_, msg_, GoneFiles::Keep);
    host_.RequestRedraw();
  }
  return changed;
}
