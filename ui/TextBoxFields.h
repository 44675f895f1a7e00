#pragma once
// The box of a text slot as the frame and legend dialogs edit it: the line
// spacing, the two shifts from the default place, the border style and the
// margin inside the border (which a box without border has no use for).
#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
struct FigureModel;

class TextBoxFields {
 public:
  // Object names of the four fields and of the five caption labels.
  struct Names {
    const char *spacing, *right, *down, *margin;
    const char *spacingLabel, *rightLabel, *downLabel, *borderLabel, *marginLabel;
    QString marginCaption;
  };
  // Five rows of `grid` from `firstRow` on.
  TextBoxFields(QGridLayout* grid, int firstRow, const Names& names);

  QLineEdit *spacing = nullptr, *right = nullptr, *down = nullptr, *margin = nullptr;
  QComboBox* border = nullptr;  // "cbBorderStyle"

  // Text slot k into the fields.
  void Show(const FigureModel& m, int k);
  struct Values {
    double spacing = 0, right = 0, down = 0, margin = 0;
    int border = 0;
  };
  // The fields converted; throws ConversionError.
  Values Read() const;
  static void Write(FigureModel& m, int k, const Values& v);
};
