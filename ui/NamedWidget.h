#pragma once
// Widgets made with their object names, which the language file's keys are
// formed from and the tests find them by.
#include <QString>
#include <utility>

// A new widget of type W named `name`: the name its language key is formed
// from and the tests find it by.
template <typename W, typename... Args>
W* Named(const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)...);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
