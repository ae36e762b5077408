#pragma once
// Texts of the input lines as the engine takes them: paths and patterns are byte strings in the
// file system's encoding (UTF-8 on Linux).
#include <QFile>
#include <string>

#include "lineinput/CBLineIn.h"

namespace window {

inline std::string PathText(const CBLineIn* line) {
  return QFile::encodeName(line->Text()).toStdString();
}
inline void SetPathText(CBLineIn* line, const std::string& path) {
  line->SetText(QFile::decodeName(QByteArray::fromStdString(path)));
}
inline QString DisplayPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace window
