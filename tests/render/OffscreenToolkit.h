#pragma once
// Fonts and paint devices need the toolkit's application object; the tests
// run without a display.
#include <QGuiApplication>
#include <cstdlib>
#include <string>

// Starts the application object on the offscreen platform unless one is
// running already. It lives until the program ends: fonts need it until exit.
inline void StartOffscreenToolkit(const char* programName) {
  if (QGuiApplication::instance() != nullptr) return;
  static int argc = 1;
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QGuiApplication(argc, argv);
}
