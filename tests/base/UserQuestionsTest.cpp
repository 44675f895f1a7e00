/*
 * Checks ScriptedQuestions, which stands in for a person answering UserQuestions. Queued answers
 * are handed out in order. Once the queue is empty, each question takes the default for its
 * buttons: Cancel where offered, else No, else OK, as the cases below show. Every question and
 * dialog is logged by kind, text and caption, which Count and Log expose to the checks.
 */
#include "model/UserQuestions.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedQuestionsTest, UnscriptedQuestionsTakeTheSafeAnswer) {
  ScriptedQuestions q;
  UserQuestions& ui = q;  // the callers' view, with its default arguments
  struct Case {
    Buttons buttons;
    Answer expected;
  } cases[] = {
      {Buttons::OK, Answer::OK},
      {Buttons::OKHelp, Answer::OK},
      {Buttons::OKCancel, Answer::Cancel},
      {Buttons::OKCancelHelp, Answer::Cancel},
      {Buttons::YesNo, Answer::No},
      {Buttons::YesNoHelp, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel},
      {Buttons::YesNoCancelHelp, Answer::Cancel},
      {Buttons::YesNoDefaultNo, Answer::No},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(q.DefaultFor(c.buttons), c.expected);
    // Ask is called through the base reference so that its default arguments apply. Each call adds
    // one "ask" entry to the log.
    EXPECT_EQ(ui.Ask("Overwrite?", "Quillplot", c.buttons), c.expected);
  }
  // Nine cases give nine Ask calls. DefaultFor adds no entry, or the count would be eighteen.
  EXPECT_EQ(q.Count("ask"), 9);
}

TEST(ScriptedQuestionsTest, ScriptedAnswersComeInOrderThenTheDefault) {
  ScriptedQuestions q;
  q.QueueAnswer(Answer::Yes);
  q.QueueAnswer(Answer::Cancel);
  UserQuestions& ui = q;
  EXPECT_EQ(ui.Ask("first", "c1", Buttons::YesNo), Answer::Yes);
  EXPECT_EQ(ui.Ask("second", "c2", Buttons::YesNoCancel), Answer::Cancel);
  // Only two answers were queued, so the third question falls back to No, the default for YesNo.
  EXPECT_EQ(ui.Ask("third", "c3", Buttons::YesNo), Answer::No);
  ASSERT_EQ(q.Log().size(), 3u);
  EXPECT_EQ(q.Log()[0].kind, "ask");
  EXPECT_EQ(q.Log()[0].text, "first");
  // The caption only has to contain the one passed in, so other text may surround it.
  EXPECT_NE(q.Log()[1].caption.find("c2"), std::string::npos);
}

TEST(ScriptedQuestionsTest, DialogsWithoutAScriptAreCancelledOrKeepTheirDefault) {
  ScriptedQuestions q;
  UserQuestions& ui = q;
  EXPECT_FALSE(q.ChooseOpenFile({"Open", "/tmp", "", "", ""}).has_value());
  EXPECT_FALSE(q.ChooseSaveFile({"Save", "/tmp", "", "a.txt", ".txt"}).has_value());
  EXPECT_FALSE(q.PickRow("Pick", {"a", "b"}).has_value());
  // An input dialog with no script returns its default text, unlike the file and row pickers
  // above, which return nothing.
  EXPECT_EQ(q.ReceiveString("Zoom", "Magnification", "%", "100"), std::optional<std::string>("100"));
  ui.Tell("done");
  q.SetClipboardText("x\ty");
  EXPECT_EQ(q.Clipboard(), "x\ty");
  EXPECT_EQ(q.Count("tell"), 1);
  // Each of the four dialogs above is logged once under its own kind.
  EXPECT_EQ(q.Count("open") + q.Count("save") + q.Count("pick") + q.Count("input"), 4);
}

}  // namespace
