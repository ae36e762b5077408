#include "search/window/WindowDesign.h"

#include <QFile>

namespace window {

platform::MemoryPropertyStore LoadWindowDesign(const char* path) {
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The design is small; anything beyond 1 MB is not a design of ours.
  const QByteArray text = file.read(1 << 20);
  return platform::MemoryPropertyStore::Parse(text.toStdString());
}

}  // namespace window
