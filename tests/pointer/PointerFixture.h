#pragma once
// The figure editor on a model of its own, with a window stand-in that
// records what the editor asks of it and a recording canvas for the
// feedback, and the dialogs as a list of requests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/PointerEditing.h"
#include "tests/render/MillimetreFrame.h"
#include "tests/support/FigureSetup.h"

class RecordingHost : public PointerHost {
 public:
  void RequestRedraw() override { ++redraws; }
  void StopRedraw() override { ++redrawStops; }
  void SetStatus(int panel, const std::string& text) override { status[panel] = text; }
  CursorShape Cursor() const override { return cursor; }
  void SetCursor(CursorShape shape) override { cursor = shape; }
  void StartStepTimer() override { stepping = true; }
  void StopStepTimer() override { stepping = false; }
  Canvas& BeginFeedback() override {
    ++open;
    return feedback;
  }
  void EndFeedback() override { --open; }
  void MakeFigureCurrent(int k) override { figuresMadeCurrent.push_back(k); }
  bool NewArrowDown() const override { return newArrowDown; }
  void SetNewArrowDown(bool down) override { newArrowDown = down; }
  bool AutoRefresh() const override { return false; }
  void ClearCanvas() override {}
  void ListLegends() override { ++legendLists; }
  void SetHelpContext(int context) override { helpContext = context; }
  bool SlideShowMode() const override { return slideShow; }
  void AdvanceSlide(int step) override { slideSteps.push_back(step); }
  void LeaveSlideShow() override { slideShow = false; }
  void ExitProgram() override { ++exits; }

  int redraws = 0, redrawStops = 0, open = 0, legendLists = 0, helpContext = 3, exits = 0;
  std::map<int, std::string> status;
  CursorShape cursor = CursorShape::Default;
  bool stepping = false, newArrowDown = false, slideShow = false;
  std::vector<int> figuresMadeCurrent, slideSteps;
  RecordingCanvas feedback;
};

class RequestList : public EditorDialogs {
 public:
  void EditDataSeries(int ds) override { requests.push_back("series " + std::to_string(ds)); }
  void EditAxis(int axis, bool) override { requests.push_back("axis " + std::to_string(axis)); }
  void EditFrame(bool) override { requests.push_back("frame"); }
  void EditLegend(int k) override { requests.push_back("legend " + std::to_string(k)); }
  ArrowDialogResult ShowArrowDialog(int na) override {
    requests.push_back("arrow " + std::to_string(na));
    return arrowAnswer;
  }
  std::vector<std::string> requests;
  ArrowDialogResult arrowAnswer{true, true};
};

// The millimetre frame (200 x 160 pixels at (120, 80), 4 pixels per mm)
// with four linear axes 0..10.
class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    SetMillimetreFrame(m);
    m.FLine_Width = 0.5;
    m.FontName = "Arial";
    m.FontSize = 10;
    m.NumLegend = 5;
    m.MouseUpEnabled = 1;
    for (int k = 1; k <= NL; ++k) m.LegendLspacing[k] = 5;
  }

  static PointerEvent At(int x, int y, bool left = true, double seconds = 100) {
    PointerEvent e;
    e.x = x;
    e.y = y;
    e.left = left;
    e.time = seconds / 86400.0;
    return e;
  }
  // A press, moves through `path`, and the release at its last point.
  void Drag(int x, int y, const std::vector<std::pair<int, int>>& path, double seconds = 100) {
    editor.GraphImageMouseDown(At(x, y, true, seconds));
    for (const auto& [px, py] : path) editor.GraphImageMouseMove(At(px, py, true, seconds));
    const auto [ex, ey] = path.empty() ? std::pair{x, y} : path.back();
    editor.GraphImageMouseUp(At(ex, ey, false, seconds));
  }
  void Click(int x, int y, double seconds = 100) { Drag(x, y, {}, seconds); }
  // A drawing pass on its own canvas, as the redraw cycle runs it.
  void Pass() {
    RecordingCanvas pass;
    DrawFigure(m, pass, m.asc, context);
    editor.PassDrawn();
  }
  // Series i with points (x, y) on Xb and Yl, a round mark each.
  void AddSeries(const std::vector<std::pair<double, double>>& points);
  // Arrow k from (x1, y1) to (x2, y2) in frame fractions, as drawn.
  void AddArrow(float x1, float y1, float x2, float y2);

  std::unique_ptr<FigureModel> owner = std::make_unique<FigureModel>();
  FigureModel& m = *owner;
  ScriptedQuestions ui;
  MessageTable msg;
  THyperText hyperText;
  DrawContext context{ui, msg, hyperText};
  RecordingHost host;
  RequestList dialogs;
  PointerEditing editor{m, context, host, dialogs, ui, msg};
};

inline void PointerTest::AddSeries(const std::vector<std::pair<double, double>>& points) {
  const int i = ++m.NumDataSeries;
  m.Xb[i] = 1;
  m.Yl[i] = 2;
  m.MarkStyle[i] = 1;
  m.MarkSize[i] = 2;
  m.MarkColor[i] = 0x0000FF;
  SetSeriesPoints(m, i, points);
}

inline void PointerTest::AddArrow(float x1, float y1, float x2, float y2) {
  const int k = ++m.NumArrow;
  m.ActiveArrow[k] = true;
  m.ALstyle[k] = 1;
  m.ALwidth[k] = 0.2f;
  m.AHangle[k] = 12;
  m.AHlength[k] = 3;
  m.AHpaint[k] = 1;
  m.ArrowStart[k] = {0, x1, y1};
  m.ArrowDestination[k] = {0, x2, y2};
  m.P1[k] = FractionToPixel(m, m.ArrowStart[k]);
  m.P2[k] = FractionToPixel(m, m.ArrowDestination[k]);
}
