#pragma once
// What the data series dialog and its contour twin share: the x and y
// column choices, the rows read, the x and y converters, the line style,
// width and colour, the preview grid of the data file, the language texts
// and the OK step that stops at the first text that does not convert.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/SeriesColumns.h"
#include "ui/NamedWidget.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class DataPreviewModel;
class MessageTable;
class TColorSwatch;
class UserQuestions;
struct FigureModel;

class QLabel;
// A caption label; a "<" button that opens the colour dialog beside a swatch.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text);
QPushButton* ColorButton(QWidget* parent, const char* name);

class TSeriesDialogBase : public QDialog {
  Q_OBJECT
 public:
  // The controls, by their names.
  QComboBox *cbXb = nullptr, *cbYl = nullptr;
  QLineEdit* edReadStart = nullptr;
  QComboBox* cbReadEnd = nullptr;
  QCheckBox *chkXconvert = nullptr, *chkYconvert = nullptr;
  QLineEdit *edXconverter = nullptr, *edYconverter = nullptr;
  QComboBox* cbLineStyle = nullptr;
  QLineEdit* edLineWidth = nullptr;
  TColorSwatch* Panel3 = nullptr;  // line colour
  QPushButton* Button1 = nullptr;  // "<" beside it
  QTableView* StringGrid = nullptr;
  QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;

  DataPreviewModel& Preview() const { return *preview_; }
  // Cancel (also Escape and the close box) leaves the series as it was.
  void reject() override;

  // Run by the Help button; the main window points it at the help pages.
  std::function<void()> HelpClick;
  // Help contexts: the converter boxes lead to the formulas of a converter.
  static constexpr int kConverterHelp = 12;

 protected:
  // `section`: the dialog's section of the language file.
  TSeriesDialogBase(FigureModel& m, UserQuestions& ui, const MessageTable& msg, const char* section,
                    QWidget* parent);

  // A combo box of column codes: "", "A" .. "BZ" and, when asked, "12..".
  QComboBox* ColumnCombo(const char* name, bool rowNumber);
  // The group boxes of the upper part, in rows of kGroupsPerRow.
  static constexpr int kGroupsPerRow = 3;
  QGroupBox* AddGroup(const char* name, const QString& title);
  // The "Columns" group: one row a column choice, its label and combo box.
  struct ColumnRow {
    const char* label;
    QString caption;
    QComboBox* combo;
  };
  void AddColumnsGroup(const std::vector<ColumnRow>& rows);

  // The groups every series dialog has: rows read, converters, line.
  void AddRowsGroup();
  void AddConverterGroup();
  QGroupBox* AddLineGroup(const QString& title);

  // Loads the shared controls from series i (showing steps 1 to 5).
  void LoadShared();

  // The shared values of the OK step, read in its order. Reading converts
  // every text before anything is written, so a text that does not convert
  // (which throws) leaves the model as it was.
  struct SharedValues {
    AxisColumns axes;
    int readStart = 1, readEnd = 0;
    int lineStyle = 0;
    double lineWidth = 0.2;
    std::string xConverter, yConverter;
    bool xConvert = false, yConvert = false;
  };
  SharedValues ReadShared() const;
  // Throws the message of a converter that cannot be taken (ConverterRefused)
  // and puts the focus on its box.
  void RefuseConverter(QLineEdit* edit, char variable, const std::string& stored, bool on) const;
  // The converters of `v` as they will be stored; throws when one that is
  // switched on does not compile.
  void CheckConverters(const SharedValues& v) const;
  void WriteShared(const SharedValues& v);
  // Runs `write` (the dialog's OK steps); a conversion or formula error is
  // shown and keeps the dialog open. On success the data are read again,
  // the figure is marked modified and the dialog closes with OK.
  void Confirm(const std::function<void()>& write);

  // The axis choices as the combo boxes hold them, and back.
  AxisColumns Axes() const;
  void ShowAxes(const AxisColumns& c);
  // A column combo box was changed by the user: the rules, then the colours.
  void AxisChanged(int axis);
  // Every choice of the dialog, for the colours.
  virtual ColumnChoices Choices() const;
  // Recolours the combo boxes and the preview.
  void ShowChoiceColors();
  virtual void ChoicesShown() {}
  void ColorCombo(QComboBox* combo, std::int32_t color);

  // Language texts: the caption of every named label, button and group box,
  // and the item lists of `itemLists`.
  void ApplyLanguage(const std::vector<QComboBox*>& itemLists);

  // The line colour was chosen: the gradation or mark colour follows it.
  virtual void LineColorChosen(std::int32_t color);
  void ChooseLineColorClick();
  void MarkModified();
  void SetDefaultOnSwatchFocus(TColorSwatch* swatch);

  FigureModel& m_;
  UserQuestions& ui_;
  const MessageTable& msg_;
  const std::string section_;
  const int i_;
  std::string captionPrefix_ = "Properties of Data Series - ";
  std::string converterMessage_ = kConverterVariableMessage;
  DataPreviewModel* preview_ = nullptr;
  QComboBox* axisCombo_[5] = {};
  AxisColumns axes_;
  bool loading_ = false;

 private:
  // What the colour choices change at once, as showing found it.
  struct {
    std::int32_t lineColor = 0, markColor = 0;
    std::int8_t modified = 0;
  } colorsBefore_;
  void BuildShared();
  void ReadEndEntered();
  QGridLayout* groups_ = nullptr;
  int groupCount_ = 0;
};

class DataPreview;
class QFontMetrics;
// Widths of the preview's columns A .. BZ from its first `rows` lines: each
// wide enough for every text it shows in the font of `metrics`.
std::vector<int> PreviewColumnWidths(const DataPreview& preview, const QFontMetrics& metrics, int rows = 200);

// The text of a number for an edit box (locale separator, shortest form).
QString NumberText(double v);
// Compiles a converter formula as the data reader will (its first variable
// "Y" or "Z", and "x"); throws the parser's error.
void CompileConverter(const std::string& formula, const char* firstVariable);
// Integer and float texts as the run time reads them; throw ConversionError.
int ReadInt(const QLineEdit* edit);
double ReadFloat(const QLineEdit* edit);
