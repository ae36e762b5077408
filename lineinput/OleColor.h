#pragma once
// Colour values of the controls: an RGB value with red in the lowest byte, or a system colour
// 0x80000000 + n resolved through the application palette when it is applied.
#include <QColor>

#include <cstdint>

QColor ResolveOleColor(uint32_t value);
uint32_t OleColorFromQColor(const QColor& color);
