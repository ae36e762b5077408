#include "search/window/ApiDirView.h"

#include <QPixmap>
#include <QResizeEvent>

#include "dirreader/CBApiDir.h"
#include "search/window/Twips.h"

namespace window {

namespace {
QSize ReaderSizeFor(const QSize& requested) {
  const dirreader::TwipsSize size = dirreader::CBApiDir::Resized(
      {static_cast<int>(PixelsToTwipsX(requested.width())),
       static_cast<int>(PixelsToTwipsY(requested.height()))});
  return {TwipsToPixelsX(size.width), TwipsToPixelsY(size.height)};
}
}  // namespace

ApiDirView::ApiDirView(QWidget* parent) : QLabel(parent) {
  setPixmap(QPixmap(QStringLiteral(":/window/AD.png")));
  setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the picture sits in the top left corner
  resize(ReaderSizeFor(size()));
}

void ApiDirView::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Any other size is undone at once.
  const QSize own = ReaderSizeFor(event->size());
  if (event->size() != own) resize(own);
}

}  // namespace window
