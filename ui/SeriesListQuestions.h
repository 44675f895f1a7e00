#pragma once
// The questions of the numerical tools with the series picked in the data
// series list (its picking mode, no dialog afterwards) instead of a plain
// choice box; every other question goes on to the program's boxes.
#include "model/UserQuestions.h"

class TDSlist;
struct FigureModel;

class SeriesListQuestions : public UserQuestions {
 public:
  SeriesListQuestions(UserQuestions& inner, TDSlist& list, FigureModel& m) : inner_(inner), list_(list), m_(m) {}

  Answer Ask(const std::string& text, const std::string& caption, Buttons buttons, MessageKind kind,
             int helpContext) override {
    return inner_.Ask(text, caption, buttons, kind, helpContext);
  }
  void Tell(const std::string& text, const std::string& caption, MessageKind kind) override {
    inner_.Tell(text, caption, kind);
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override {
    return inner_.ChooseOpenFile(request);
  }
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override {
    return inner_.ChooseSaveFile(request);
  }
  std::optional<std::string> ReceiveString(const std::string& caption, const std::string& prompt,
                                           const std::string& unit, const std::string& defaultText,
                                           int helpContext = 0) override {
    return inner_.ReceiveString(caption, prompt, unit, defaultText, helpContext);
  }
  void SetClipboardText(const std::string& text) override { inner_.SetClipboardText(text); }
  // Shows the list in picking mode over every stored series; the row picked
  // (0-based), or nothing when the list was closed without a choice. The
  // figure's series are left as they were.
  std::optional<int> PickRow(const std::string& prompt, const std::vector<std::string>& rows) override;

 private:
  UserQuestions& inner_;
  TDSlist& list_;
  FigureModel& m_;
};
