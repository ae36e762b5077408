#pragma once
// Window geometry is kept in twips (1/1440 inch); Qt places widgets in pixels. The screen's twips
// per pixel come from platform::TwipsPerPixelX/Y, set once from the screen's logical DPI.
#include <QRect>

class QScreen;

// 1440 / logical DPI of the screen (15 at 96 DPI); nothing changes when the screen is unknown.
void SetTwipsFromScreen(const QScreen* screen);

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// left, top, width, height in twips -> a pixel rectangle.
QRect TwipsRect(double left, double top, double width, double height);
