#pragma once
// The pictures of the tool buttons, drawn here so the program needs no icon
// theme; each is drawn at the screen's resolution when asked.
#include <QIcon>
#include <QString>

// "tbNew", "tbOpen", "tbOpenData", "tbPaste", "tbSave", "tbPrint", "tbCopy",
// "tbNewArrow", "tbZoomIn", "tbZoomOut", "tbShowSlide"; an empty icon otherwise.
QIcon ToolIcon(const QString& button);
// The program's own icon: a small framed plot with a curve through marks.
QIcon ProgramIcon();
