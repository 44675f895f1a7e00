// The keys of the figure: the selected arrow moved, passed on and deleted;
// the shown point stepped with acceleration; legends and points deleted
// after a question; slides changed. And the deletions themselves, which
// carry everything that belongs to an arrow or a point.
#include "tests/pointer/PointerFixture.h"

namespace {

// Entering arrow edit mode selects arrow 1. Arrow keys move the arrow only on release, by 0.005 of
// the frame per key, and both ends move together: Left takes x from 0.25 to 0.245 and Up takes the
// start's y from 0.25 to 0.255. Fractional y counts up from the bottom of the frame.
TEST_F(PointerTest, ArrowKeysMoveTheSelectedArrowByAFractionStep) {
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);
  editor.mmEdit_or_DeleteClick();
  EXPECT_EQ(m.EditArrow, 1);
  EXPECT_EQ(host.helpContext, ArrowEditHelpContext);
  editor.FormKeyDown(EditKey::Left);
  // A key press on its own leaves both ends where they were.
  EXPECT_FLOAT_EQ(m.ArrowStart[1][1], 0.25f) << "arrows move on key release";
  editor.FormKeyUp(EditKey::Left);
  editor.FormKeyUp(EditKey::Up);
  EXPECT_FLOAT_EQ(m.ArrowStart[1][1], 0.245f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][1], 0.745f);
  EXPECT_FLOAT_EQ(m.ArrowStart[1][2], 0.255f);
  // Moving an arrow marks figure 0 as modified.
  EXPECT_EQ(m.Modified[0], 1);
  editor.FormKeyUp(EditKey::Escape);
  EXPECT_EQ(m.EditArrow, 0);
  EXPECT_EQ(host.helpContext, FigureHelpContext);
}

// With two arrows, Tab goes from arrow 1 to 2, and from the last arrow back to the first.
TEST_F(PointerTest, TabPassesTheSelectionOnAndWraps) {
  AddArrow(0.1f, 0.1f, 0.2f, 0.2f);
  AddArrow(0.3f, 0.3f, 0.4f, 0.4f);
  editor.mmEdit_or_DeleteClick();
  editor.FormKeyUp(EditKey::Tab);
  EXPECT_EQ(m.NA, 2);
  editor.FormKeyUp(EditKey::Tab);
  EXPECT_EQ(m.NA, 1);
}

// Enter acts on key press, not on release. It asks for the dialog of the selected arrow and leaves
// edit mode in the same step.
TEST_F(PointerTest, EnterOpensTheSelectedArrowsDialogAndLeavesTheMode) {
  AddArrow(0.1f, 0.1f, 0.2f, 0.2f);
  editor.mmEdit_or_DeleteClick();
  editor.FormKeyDown(EditKey::Enter);
  EXPECT_EQ(dialogs.requests, std::vector<std::string>{"arrow 1"});
  EXPECT_EQ(m.EditArrow, 0);
}

// With no arrows the mode is not entered, so a later Delete finds nothing to remove.
TEST_F(PointerTest, EditArrowWithoutArrowsSelectsNothing) {
  editor.mmEdit_or_DeleteClick();
  EXPECT_EQ(m.EditArrow, 0);
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(m.NumArrow, 0);
}

// Three arrows that differ in every field; the middle one has both heads.
void ThreeArrows(FigureModel& m) {
  // Every field is scaled by k so that each slot's contents can be told apart. AHpaint comes out
  // as 1, 0, 1.
  m.NumArrow = 3;
  for (int k = 1; k <= 3; ++k) {
    m.ArrowStart[k] = {0, 0.1f * k, 0.2f * k};
    m.ArrowDestination[k] = {0, 0.3f * k, 0.05f * k};
    m.ALstyle[k] = static_cast<std::int8_t>(k);
    m.ALwidth[k] = 0.1f * k;
    m.AHangle[k] = static_cast<std::int8_t>(10 * k);
    m.AHlength[k] = 1.5f * k;
    m.AHpaint[k] = static_cast<std::int8_t>(k % 2);
    m.ActiveArrow[k] = true;
    m.DrawBothHead[k] = k == 2;
  }
}

// A second model built the same way holds the values from before the deletion. Slot 1 must keep
// arrow 1 and slot 2 must now hold old arrow 3.
TEST(ArrowSlots, DeletingAnArrowMovesTheOnesAboveWithAllTheirFields) {
  auto owner = std::make_unique<FigureModel>();
  FigureModel& m = *owner;
  ThreeArrows(m);
  auto reference = std::make_unique<FigureModel>();
  ThreeArrows(*reference);
  DeleteArrowSlot(m, 2);
  EXPECT_EQ(m.NumArrow, 2);
  const FigureModel& r = *reference;
  for (const auto& [slot, from] : {std::pair{1, 1}, std::pair{2, 3}}) {
    EXPECT_EQ(m.ArrowStart[slot], r.ArrowStart[from]) << slot;
    EXPECT_EQ(m.ArrowDestination[slot], r.ArrowDestination[from]) << slot;
    EXPECT_EQ(m.ALstyle[slot], r.ALstyle[from]) << slot;
    EXPECT_EQ(m.ALwidth[slot], r.ALwidth[from]) << slot;
    EXPECT_EQ(m.AHangle[slot], r.AHangle[from]) << slot;
    EXPECT_EQ(m.AHlength[slot], r.AHlength[from]) << slot;
    EXPECT_EQ(m.AHpaint[slot], r.AHpaint[from]) << slot;
    EXPECT_EQ(m.DrawBothHead[slot], r.DrawBothHead[from]) << "the both-heads flag travels with its arrow";
    EXPECT_TRUE(m.ActiveArrow[slot]);
  }
  // The slot given up hands no flag to the next new arrow.
  EXPECT_FALSE(m.DrawBothHead[3]);
  // The freed slot is also left inactive.
  EXPECT_FALSE(m.ActiveArrow[3]);
}

// Tab selects arrow 2, the one with both heads, before Delete. Afterwards slot 2 holds old arrow
// 3, whose both-heads flag is false.
TEST_F(PointerTest, DeleteInArrowEditModeRemovesTheSelectedArrow) {
  ThreeArrows(m);
  editor.mmEdit_or_DeleteClick();
  editor.FormKeyUp(EditKey::Tab);
  ASSERT_EQ(m.NA, 2);
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(m.NumArrow, 2);
  EXPECT_FALSE(m.DrawBothHead[2]);
  EXPECT_EQ(m.EditArrow, 1) << "the mode stays, on the next arrow";
}

// Series 1 of four points with z, error bars and labels.
void LabelledSeries(FigureModel& m) {
  // Each column of point j is derived from its x = j: y is 10j, z is 100j, the low error is 0.5j,
  // and the label is the j-th letter. Any column that fails to shift with the others then shows up
  // against the expected x.
  m.NumDataSeries = 1;
  m.MarkStyle[1] = 1;
  m.Yerlow[1] = 3;
  m.DLcol[1] = 4;
  m.Scatter = false;
  m.ResizePoints(1, 4);
  m.NumData[1] = 4;
  const char* labels[] = {"a", "b", "c", "d"};
  for (int j = 1; j <= 4; ++j) {
    m.GX[1][j] = j;
    m.GY[1][j] = 10 * j;
    m.GZ[1][j] = 100 * j;
    m.Erylow[1][j] = 0.5 * j;
    m.DataLabels[1][j] = labels[j - 1];
  }
}

// The point to delete, then the x values and labels expected for the three points that remain.
struct DeletionCase {
  int point;
  std::vector<double> xs;
  std::vector<std::string> labels;
};

// The cases delete the last, a middle and the first point. Each case starts from a fresh model.
TEST(DataPoints, DeletingAPointTakesItsZErrorBarsAndLabelAlong) {
  const DeletionCase cases[] = {{4, {1, 2, 3}, {"a", "b", "c"}}, {2, {1, 3, 4}, {"a", "c", "d"}},
                                {1, {2, 3, 4}, {"b", "c", "d"}}};
  for (const DeletionCase& c : cases) {
    auto owner = std::make_unique<FigureModel>();
    FigureModel& m = *owner;
    LabelledSeries(m);
    DeleteDataPoint(m, 1, c.point);
    ASSERT_EQ(m.NumData[1], 3);
    // Deleting a point also marks series 1 in TrimmedDataSeries.
    EXPECT_EQ(m.TrimmedDataSeries[1], 1);
    for (int j = 1; j <= 3; ++j) {
      const double x = c.xs[static_cast<std::size_t>(j - 1)];
      EXPECT_EQ(m.GX[1][j], x) << c.point;
      EXPECT_EQ(m.GY[1][j], 10 * x);
      EXPECT_EQ(m.GZ[1][j], 100 * x);
      EXPECT_EQ(m.Erylow[1][j], 0.5 * x);
      EXPECT_EQ(m.DataLabels[1][j], c.labels[static_cast<std::size_t>(j - 1)]);
    }
    // The label and z arrays shrink with the point count, not just NumData.
    EXPECT_EQ(m.DataLabels[1].size(), 3) << "no label is left for a point that is gone";
    EXPECT_EQ(m.GZ[1].size(), 3);
  }
}

// With no answer queued, the scripted question answers in a way that keeps the point. A queued Yes
// then deletes point 2 and asks for a redraw.
TEST_F(PointerTest, DeleteKeyAsksBeforeDeletingThePoint) {
  LabelledSeries(m);
  m.SelectedDS = 1;
  m.SelectedDataNumber = 2;
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(m.NumData[1], 4) << "No keeps it";
  ui.QueueAnswer(Answer::Yes);
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(m.NumData[1], 3);
  EXPECT_EQ(ui.Log().back().text, "Do you want to delete this data point?");
  EXPECT_GE(host.redraws, 1);
}

// Legend 6 is the current target, with legend 7 above it. The host's legend list is refreshed
// once, and only after the Yes.
TEST_F(PointerTest, DeleteKeyAsksBeforeDeletingTheClickedLegend) {
  m.NumLegend = 7;
  m.Legend[6] = "First\\n";
  m.Legend[7] = "Second\\n";
  m.target = 6;
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(m.Legend[6], "First\\n");
  ui.QueueAnswer(Answer::Yes);
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(ui.Log().back().text, "Do you want to delete this legend?");
  EXPECT_EQ(m.Legend[6], "");
  EXPECT_EQ(host.legendLists, 1);
  EXPECT_EQ(m.target, 0) << "the next legend that closes the gap is not taken for the deleted one";
}

// A key press on its own starts the step timer without moving the selection. Each tick then steps
// the shown point to the right by 1, 2, 2, 2 and 3, giving 2, 4, 6, 8 and 11.
TEST_F(PointerTest, HeldArrowKeyStepsFasterAndFasterAndStopsAtTheEnds) {
  std::vector<std::pair<double, double>> points;
  for (int j = 1; j <= 100; ++j) points.push_back({j * 0.1, 1});
  AddSeries(points);
  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  editor.FormKeyDown(EditKey::Right);
  EXPECT_TRUE(host.stepping);
  std::vector<int> right;
  for (int t = 0; t < 5; ++t) {
    editor.Timer2Timer();
    right.push_back(m.SelectedDataNumber);
  }
  EXPECT_EQ(right, (std::vector<int>{2, 4, 6, 8, 11}));
  editor.FormKeyUp(EditKey::Right);
  // The release takes one more step of the current size, 3, from 11 to 14, and stops the timer.
  EXPECT_EQ(m.SelectedDataNumber, 14);
  EXPECT_FALSE(host.stepping);

  m.SelectedDataNumber = 50;
  // DSstep is cleared so the left run starts from a step of 1. Its steps come out as 1, 1, 1, 1
  // and 2.
  m.DSstep = 0;
  editor.FormKeyDown(EditKey::Left);
  std::vector<int> left;
  for (int t = 0; t < 5; ++t) {
    editor.Timer2Timer();
    left.push_back(m.SelectedDataNumber);
  }
  EXPECT_EQ(left, (std::vector<int>{49, 48, 47, 46, 44})) << "slower to the left: the step is rounded up";
  editor.FormKeyUp(EditKey::Left);

  // A step of 3 from point 99 would pass the last point, 100. It stops at 100 and the step goes
  // back to 0.
  m.SelectedDataNumber = 99;
  m.DSstep = 3;
  editor.Timer2Timer();
  EXPECT_EQ(m.SelectedDataNumber, 100);
  EXPECT_EQ(m.DSstep, 0);
  EXPECT_EQ(m.ShowValue, 1);
  // Escape hides the shown value, which the run of steps left set.
  editor.FormKeyUp(EditKey::Escape);
  EXPECT_EQ(m.ShowValue, 0);
}

// Taps of an arrow key, each pressed and released before the timer ticks,
// and taps after a held key: every fresh press goes one point, whatever the
// keys before it did.
TEST_F(PointerTest, EachFreshPressStepsOnePoint) {
  std::vector<std::pair<double, double>> points;
  for (int j = 1; j <= 100; ++j) points.push_back({j * 0.1, 1});
  AddSeries(points);
  struct TapCase {
    const char* name;
    int heldTicks;  // timer ticks of a held Right before the taps
    EditKey tap;
    std::vector<int> after;  // the point after each of four taps
  };
  const TapCase cases[] = {{"taps to the right", 0, EditKey::Right, {51, 52, 53, 54}},
                           {"taps to the left", 0, EditKey::Left, {49, 48, 47, 46}},
                           {"taps after a held key", 3, EditKey::Right, {58, 59, 60, 61}},
                           {"taps back after a held key", 3, EditKey::Left, {56, 55, 54, 53}}};
  for (const TapCase& c : cases) {
    // The editor and model carry over between cases, so each case resets the selection and the
    // step.
    m.ShowValue = 1;
    m.SelectedDS = 1;
    m.SelectedDataNumber = 50;
    m.DSstep = 0;
    if (c.heldTicks > 0) {
      editor.FormKeyDown(EditKey::Right);
      for (int t = 0; t < c.heldTicks; ++t) editor.Timer2Timer();
      editor.FormKeyUp(EditKey::Right);
      ASSERT_EQ(m.SelectedDataNumber, 57) << c.name << ": held, the steps grow (1, 2, 2) and the release adds 2";
    }
    std::vector<int> after;
    for (int tap = 0; tap < 4; ++tap) {
      // A press followed by a release with no tick between moves the point only on the release, by
      // one. This holds even after a held key had grown the step to 2.
      editor.FormKeyDown(c.tap);
      editor.FormKeyUp(c.tap);
      after.push_back(m.SelectedDataNumber);
    }
    EXPECT_EQ(after, c.after) << c.name;
    // Each release leaves the step timer stopped.
    EXPECT_FALSE(host.stepping) << c.name;
  }
}

// In slide show mode, Up steps back one slide, and Down and a double click step forward. Delete
// exits the program and Escape leaves slide show mode.
TEST_F(PointerTest, SlideShowKeysLeaveChangeAndClose) {
  host.slideShow = true;
  editor.FormKeyDown(EditKey::Up);
  editor.FormKeyDown(EditKey::Down);
  editor.GraphImageDblClick();
  EXPECT_EQ(host.slideSteps, (std::vector<int>{-1, 1, 1}));
  editor.FormKeyUp(EditKey::Delete);
  EXPECT_EQ(host.exits, 1);
  editor.FormKeyUp(EditKey::Escape);
  EXPECT_FALSE(host.slideShow);
}

}  // namespace
