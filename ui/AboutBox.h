#pragma once
// The about box: the program's name over its silver shadow, the version,
// two notes, a link to the help pages and an OK button.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // `helpFolder`: the folder the link button opens.
  TAboutBox(const QString& helpFolder, QWidget* parent = nullptr);

  QLabel* ProductName() const { return ProductName_; }
  QLabel* Shadow() const { return Shadow_; }
  QLabel* VersionLabel() const { return Version_; }
  QPushButton* URL() const { return URL_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* TitleLabel(const QString& name, const QFont& font, const QColor& color, QPoint at);
  QLabel *ProductName_, *Shadow_, *Version_;
  QPushButton* URL_;
  QString helpFolder_;
};

// "      Version 3.12": the version number with two decimals.
QString VersionCaption(double version);
