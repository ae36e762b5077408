/*
 * Converts between twips and screen pixels through the twips-per-pixel factors kept in platform,
 * which SetTwipsFromScreen derives from a screen's logical DPI; the rectangle helper converts each
 * of its four values on its own.
 */
#include "search/window/Twips.h"

#include <QScreen>

#include "platform/core/Hooks.h"
#include "support/LeadingNumber.h"

void SetTwipsFromScreen(const QScreen* screen) {
  if (!screen) return;
  const double dpiX = screen->logicalDotsPerInchX();
  const double dpiY = screen->logicalDotsPerInchY();
  platform::SetTwipsPerPixel(dpiX > 0 ? 1440.0 / dpiX : 0, dpiY > 0 ? 1440.0 / dpiY : 0);
}

int TwipsToPixelsX(double twips) {
  // At 96 DPI (15 twips per pixel) 337.5 twips give 22.5 and round to 22, the even neighbour;
  // 352.5 give 23.5 and round to 24.
  return static_cast<int>(RoundHalfEven(twips / platform::TwipsPerPixelX()));
}
int TwipsToPixelsY(double twips) {
  return static_cast<int>(RoundHalfEven(twips / platform::TwipsPerPixelY()));
}
double PixelsToTwipsX(int pixels) { return pixels * platform::TwipsPerPixelX(); }
double PixelsToTwipsY(int pixels) { return pixels * platform::TwipsPerPixelY(); }

QRect TwipsRect(double left, double top, double width, double height) {
  return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
               TwipsToPixelsY(height));
}
