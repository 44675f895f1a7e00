#pragma once
// Answers the next colour dialog with a colour of the model.
#include <QColorDialog>
#include <cstdint>

#include "render/QtCanvas.h"
#include "tests/ui/ModalAnswer.h"

// Chooses `color` (0x00BBGGRR) in the next colour dialog.
inline void ChooseInColorDialog(std::int32_t color) {
  WhenModal([color](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    if (dialog == nullptr) {
      w->close();
      return;
    }
    dialog->setCurrentColor(ToQColor(color));
    dialog->accept();
  });
}
