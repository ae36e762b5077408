#include "search/window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace window {

bool InstallQtTranslations(const QLocale& locale) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // Owned by the application, so it lives as long as the texts it gives.
  auto* translator = new QTranslator(app);
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

}  // namespace window
