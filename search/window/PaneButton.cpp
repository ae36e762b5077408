#include "search/window/PaneButton.h"

#include <QPainter>

namespace window {

namespace {
// Inside the style's frame of the button, which stays as it is drawn.
constexpr int kFrameWidth = 2;
}  // namespace

PaneButton::PaneButton(QWidget* parent) : QPushButton(parent) { setCheckable(true); }

void PaneButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!isChecked()) return;
  QPainter painter(this);
  const QRect inner = rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.fillRect(inner, palette().color(group, QPalette::Highlight));
  painter.setPen(palette().color(group, QPalette::HighlightedText));
  painter.drawText(inner, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace window
