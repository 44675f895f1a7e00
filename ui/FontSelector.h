#pragma once
// Options > "&Font": chooses the real fonts behind the font tags of the
// mark-up ([a], [g], [m], [r], [s], [v]) and the font of the interface, each
// from the installed fonts or typed by name.
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class THyperText;

class TFontSelector : public QDialog {
  Q_OBJECT
 public:
  // `installedFonts` (AvFonts) are the items of every box; `renderer` is the
  // main window's, whose names the dialog shows and sets.
  TFontSelector(THyperText& renderer, const std::vector<std::string>& installedFonts, QWidget* parent = nullptr);

  // The interface font's name: shown by FormShow, set by OKClick.
  QString InterfaceFontName;

  void FormShow();
  void OKClick();
  void HelpButtonClick();

  // "cbA", "cbG", "cbM", "cbR", "cbS", "cbV", "cbUI".
  QComboBox* Box(const QString& name) const;
  QPushButton* OKButton() const { return OK_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  THyperText& renderer_;
  QPushButton *OK_ = nullptr, *Cancel_ = nullptr, *HelpButton_ = nullptr;
};
