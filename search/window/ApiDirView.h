#pragma once
// What the window shows of its directory reader AD: the reader's 32 x 32 picture. The reader itself
// knows no window system; this view gives it a face and, as the reader demands, takes back the
// picture's size whenever anything resizes it.
#include <QLabel>

namespace window {

class ApiDirView : public QLabel {
 public:
  explicit ApiDirView(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace window
