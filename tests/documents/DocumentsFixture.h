#pragma once
// A program folder with its default figure, a documents folder and figure
// files with data, in a fresh temporary folder; the window's side answered
// by a host that only counts and remembers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/DocumentHost.h"
#include "model/FigureDocuments.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "tests/support/TempFolder.h"

class CountingHost : public DocumentHost {
 public:
  explicit CountingHost(const FigureModel& m) : m_(m) {}
  void RequestRedraw() override { ++redrawRequests; }
  // What was current each time the save questions drew a figure.
  void RedrawNow() override { drawnNow.push_back(m_.Legend[1]); }
  void UpdateDrawingArea() override { ++drawingAreaUpdates; }
  void SetCaption(const std::string& c) override { caption = c; }
  void RecentFilesChanged() override { ++recentChanges; }
  void AutoRefreshChanged(bool on) override { autoRefreshMark = on; }
  void ModeChanged(bool scatter) override { scatterMark = scatter; }
  void SetHelpContext(int context) override { helpContext = context; }
  void RestartDisplay() override { ++restarts; }

  int redrawRequests = 0, drawingAreaUpdates = 0, recentChanges = 0, restarts = 0, helpContext = 0;
  std::vector<std::string> drawnNow;
  std::string caption;
  bool autoRefreshMark = false, scatterMark = true;

 private:
  const FigureModel& m_;
};

class DocumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    m.AppPath = folder_.Path("app") + "/";
    m.MyDocDir = folder_.Path("docs");
    std::filesystem::create_directories(m.MyDocDir);
    WriteFigure("app/Default.qpf", "Default", "");
  }

  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return folder_.Write(name, bytes); }

  // A figure file titled `title` whose one series reads `dataName` (beside
  // the figure) when given; returns its path.
  std::string WriteFigure(const std::string& name, const std::string& title, const std::string& dataName = "data.txt",
                          const std::string& data = "1 10\n2 20\n3 30\n") const {
    FigureModel f;
    f.SetInitialParameters();
    f.NumLegend = 5;
    f.Legend[1] = title;
    f.Gwidth = 80, f.Gheight = 60, f.Glmargin = 20, f.Gtmargin = 15;
    const std::string path = Path(name);
    if (!dataName.empty()) {
      f.NumDataSeries = 1;
      f.DataSeries[1] = Write((std::filesystem::path(name).parent_path() / dataName).string(), data);
      f.Xb[1] = 1, f.Yl[1] = 2;
    }
    Write(name, WriteFigureText(f, FolderOf(path)));
    return path;
  }

  // Opens figures keeping those on the screen (answer No to "erase?").
  void OpenSideBySide(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
      if (m.NumFigure >= 0 && !(docs.IsDefaultFigure(m.NumFigure) && m.Modified[m.NumFigure] == 0)) {
        ui.QueueAnswer(Answer::No);
      }
      docs.OpenFigure(p);
    }
  }

  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (int k = 0; k <= m.NumFigure; ++k) names.push_back(FileNameOf(m.FigFileName[k]));
    return names;
  }

  // Starts as the window does on its first showing, on the default figure.
  void StartOnDefault() {
    m.FigFileName[0] = m.AppPath + "Default.qpf";
    docs.ShowStart(nullptr);
  }

  TempFolder folder_{"qp_documents_"};
  std::unique_ptr<FigureModel> owner_ = std::make_unique<FigureModel>();
  FigureModel& m = *owner_;
  ScriptedQuestions ui;
  MessageTable msg;
  CountingHost host{m};
  FigureDocuments docs{m, ui, msg, host};
};
