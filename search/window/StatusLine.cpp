#include "search/window/StatusLine.h"

#include <QPainter>
#include <QStyle>

#include "search/results/OneLineText.h"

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

}  // namespace window
