#pragma once
// The built-in 16 x 16 button pictures 101..115, on the light grey (192, 192, 192) background
// that a button's mask colour removes.
#include <QPixmap>

// The picture with the given resource number; a null pixmap when there is none.
QPixmap LoadButtonPicture(int id);
