#pragma once
// Qt's own dialogs (the file and folder dialogs, the standard buttons) speak the user's language:
// Qt's translations for the locale are installed into the running application. Where they are
// missing, Qt keeps its English texts.
#include <QLocale>

namespace window {

// Returns whether a translation was found and installed; call once after the application exists.
bool InstallQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace window
