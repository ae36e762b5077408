#pragma once
// The status line lblStat: a label that keeps its whole text (text() gives it back as it was set)
// but shows it on one line and, where it is wider than the label, with its middle left out, so
// that the start and the end of a long folder stay in sight.
#include <QLabel>

namespace window {

class StatusLine : public QLabel {
 public:
  explicit StatusLine(QWidget* parent) : QLabel(parent) {}

  // The text as the label shows it at its present width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace window
