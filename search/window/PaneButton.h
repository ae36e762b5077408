#pragma once
// A small button of the button frame that shows or hides a pane of the window ("F" for the pane
// "Fundstellen"). It stays pressed while its pane is wanted, and says so plainly: a pressed button
// is filled with the highlight colour, which at this size reads better than any style's sunken
// bevel.
#include <QPushButton>

namespace window {

class PaneButton : public QPushButton {
 public:
  explicit PaneButton(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace window
