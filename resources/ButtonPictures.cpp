/*
 * Only numbers 101..115 are looked up, as resources under ":/bitmaps/".
 */
#include "resources/ButtonPictures.h"

#include <QString>

QPixmap LoadButtonPicture(int id) {
  if (id < 101 || id > 115) return QPixmap();
  return QPixmap(QStringLiteral(":/bitmaps/%1").arg(id));
}
