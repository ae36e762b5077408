#include "lineinput/FolderNameCase.h"

#include "support/dialogs/FolderBrowser.h"

namespace {
// Capitalises the first character and each one after a separator, after lower-casing the text;
// a text in braces stays as it is.
QString ProperCaseLowerFirst(const QString& text) {
  if (text.startsWith(u'{') && text.endsWith(u'}')) return text;
  static const QString separators = QStringLiteral("_- /{([+:&§=;<>|~#\\\"\r\n");
  QString out = text.toLower();
  bool capital = true;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (capital) out[i] = out[i].toUpper();
    capital = separators.contains(out[i]);
  }
  return out;
}
}  // namespace

QString FolderNameCase(const QString& folder) {
  return FolderWithCase(folder, ProperCaseLowerFirst(folder));
}
