#pragma once
// One QApplication for a widget test binary, made on first use, headless unless told otherwise;
// German locale and fixed twips per pixel, as the tests' expected texts and coordinates assume.
#include <cstdlib>

#include <QApplication>
#include <QLocale>

#include "platform/core/Hooks.h"

inline QApplication* GuiTestApp() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "gui-test";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    platform::SetTwipsPerPixel(15, 15);
    return a;
  }();
  return app;
}
