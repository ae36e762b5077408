/*
 * Paints the label's text itself, elided in the middle to the contents width, and raises Clicked
 * on a left-button release inside the label.
 */
#include "search/window/StatusLine.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/gui/OneLineText.h"

namespace window {

QString StatusLine::ShownText() const {
  return fontMetrics().elidedText(OneLineText(text()), Qt::ElideMiddle, contentsRect().width());
}

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                        palette(), isEnabled(), ShownText(), foregroundRole());
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Tested on release, so a press dragged off the label and released outside it raises nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace window
