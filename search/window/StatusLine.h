#pragma once
// The status line lblStat: a label that keeps its whole text (text() gives it back as it was set)
// but shows it on one line and, where it is wider than the label, with its middle left out, so
// that the start and the end of a long folder stay in sight. A click with the left button on it
// raises Clicked.
#include <QLabel>

namespace window {

class StatusLine : public QLabel {
  Q_OBJECT
 public:
  explicit StatusLine(QWidget* parent) : QLabel(parent) {}

  // The text as the label shows it at its present width.
  QString ShownText() const;

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace window
