#pragma once
// What the commands that run without a window share: one-line reports on
// standard error, and a figure read as the window would read it with every
// question answered Cancel or No.
#include <memory>
#include <string>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"

// One line on standard error after "quillplot: ", whatever characters it holds.
void Report(std::string line);
// A path between single quotes, as reports show it.
std::string Quoted(const std::string& path);
// `path` made absolute and normal; as given when that cannot be done.
std::string AbsolutePath(const std::string& path);

// One headless run: the model, the message table of the interface language
// (every other table of the program is loaded with it), and questions
// answered Cancel or No with one line on standard error each.
struct HeadlessRun {
  HeadlessRun();

  std::unique_ptr<FigureModel> model;  // large: kept off the stack
  MessageTable msg;
  ScriptedQuestions ui;
};

// Reads figure 0 from `path`. Every failure leaves one line on standard
// error: the reader's own message when it gave one, else ours.
bool LoadFigure(HeadlessRun& s, const std::string& path);
