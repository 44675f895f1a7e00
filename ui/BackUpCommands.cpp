// File > "&Back up" and opening a back-up package: the questions and dialogs
// around the package writing and extraction of the model.
#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "model/BackUpPackage.h"
#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "ui/DialogQuestions.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kBackUpHelp = 24;

}  // namespace

void TMain::mmBackUpClick() {
  FigureModel& m = *m_;
  // The package holds the figure file as it lies on disk.
  if (m.Modified[m.NumFigure] != 0) {
    const Answer answer = questions_->Ask(msg_[23], "Quillplot", Buttons::YesNoCancelHelp, MessageKind::Confirmation,
                                          kBackUpHelp);
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) docs_->SaveAs();
  }
  FileDialogRequest request;
  request.folder = docs_->DialogStartFolder();
  request.filter = kFigureSaveFilter;
  request.filterIndex = 3;
  request.defaultExt = ".fgb";
  request.fileName = docs_->IsDefaultFigure(m.NumFigure)
                         ? std::string("Untitled.fgb")
                         : FileNameOf(WithoutExtension(m.FigFileName[m.NumFigure])) + ".fgb";
  const std::optional<std::string> chosen = questions_->ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return;
  std::string error;
  if (!WriteBackUpPackage(*chosen, ConfirmedBackUpFiles(m, *questions_), error)) questions_->Tell(error, "Quillplot", MessageKind::Error);
}

std::optional<std::string> TMain::ExtractBackUp(const std::string& path) {
  questions_->Ask(msg_[22], "Quillplot", Buttons::OKHelp, MessageKind::Information, kBackUpHelp);
  // A package that would be refused is reported before a folder is asked for.
  const PackageCheck check = CheckBackUpPackage(path);
  if (!check.ok) {
    questions_->Tell(check.error, "Quillplot", MessageKind::Error);
    return std::nullopt;
  }
  QFileDialog dialog(this, QString::fromStdString(msg_[22]));
  dialog.setObjectName(QStringLiteral("ExtractFolderDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setFileMode(QFileDialog::Directory);
  // Beside the package, where it was saved or received: the documents
  // folder may be the home folder itself, full of the user's own files.
  std::error_code absoluteError;
  dialog.setDirectory(
      QString::fromStdString(std::filesystem::absolute(path, absoluteError).parent_path().string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string folder = dialog.selectedFiles().first().toStdString();

  const ExtractResult result = ExtractBackUpPackage(path, folder, *questions_);
  if (result.declined) return std::nullopt;
  if (!result.ok) {
    questions_->Tell(result.error, "Quillplot", MessageKind::Error);
    return std::nullopt;
  }
  if (questions_->Ask(msg_[4], "Quillplot", Buttons::YesNoHelp, MessageKind::Confirmation, kBackUpHelp) ==
      Answer::Yes) {
    // Never when the package was just replaced by a file it held.
    bool extractedOver = false;
    std::error_code ec;
    for (const std::string& written : result.written) extractedOver |= std::filesystem::equivalent(written, path, ec);
    if (!extractedOver && !std::filesystem::remove(path, ec) && ec)
      questions_->Tell("Cannot delete \"" + path + "\": " + ec.message(), "Quillplot", MessageKind::Warning);
  }
  return result.figureFile;
}
