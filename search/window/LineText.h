#pragma once
// Texts of the input lines as the engine takes them: paths and patterns are byte strings in the
// file system's encoding (UTF-8 on Linux). A line shows text; a path whose name is not valid
// UTF-8 cannot be shown exactly, so the bytes it was set from are kept with the line and given
// back as long as the line still shows what they were shown as.
#include <QFile>
#include <QVariant>
#include <string>

#include "lineinput/CBLineIn.h"

namespace window {

inline QString DisplayPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string PathText(const CBLineIn* line) {
  const QString text = line->Text();
  const QVariant shown = line->property("PathShown");
  if (shown.isValid() && shown.toString() == text)
    return line->property("PathBytes").toByteArray().toStdString();
  return QFile::encodeName(text).toStdString();
}

inline void SetPathText(CBLineIn* line, const std::string& path) {
  const QString shown = DisplayPath(path);
  line->setProperty("PathBytes", QByteArray::fromStdString(path));
  line->setProperty("PathShown", shown);
  line->SetText(shown);
}

}  // namespace window
