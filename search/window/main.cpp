// dateisuche: the file finder's window. One optional argument: the folder to search in.
#include <QApplication>
#include <QScreen>
#include <string>

#include "platform/core/PrivateMemory.h"
#include "search/window/F_SONDRL.h"
#include "search/window/QtHooks.h"
#include "search/window/QtTranslations.h"
#include "search/window/Twips.h"

int main(int argc, char** argv) {
  platform::KeepMemoryPrivate();
  QApplication app(argc, argv);  // takes away Qt's own options from argv
  QApplication::setApplicationName("dateisuche");
  QApplication::setDesktopFileName("dateisuche");
  SetTwipsFromScreen(QGuiApplication::primaryScreen());
  window::InstallQtHooks();
  window::InstallQtTranslations();

  // The command line after the program name, as the window expects it: one text; an unquoted
  // folder with blanks arrives as several arguments and is joined again.
  WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) options.commandLine += ' ';
    options.commandLine += argv[i];
  }

  F_SONDRL window(options);
  QObject::connect(&window, &F_SONDRL::ProgramEnds, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  window.show();
  return app.exec();
}
