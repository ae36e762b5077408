// Takes the README's picture of the window: a small fixture tree is searched headless and the
// window is grabbed into a PNG.   window-screenshot OUTPUT.png
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "search/window/F_SONDRL.h"
#include "search/window/QtHooks.h"
#include "search/window/Twips.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window-screenshot OUTPUT.png\n");
    return 2;
  }
  SetTwipsFromScreen(QGuiApplication::primaryScreen());
  window::InstallQtHooks();
  F_SONDRL window;
  window.show();
  window.ArrangeWindow(1);
  QApplication::processEvents();
  return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
