#pragma once
// A frame that holds other controls and tells its owner when its size changes (the frames C1, C2
// and Cont of the window).
#include <QFrame>
#include <functional>

namespace window {

class PictureBox : public QFrame {
 public:
  explicit PictureBox(QWidget* parent) : QFrame(parent) {}
  void OnResize(std::function<void()> handler) { m_onResize = std::move(handler); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    if (m_onResize) m_onResize();
  }

 private:
  std::function<void()> m_onResize;
};

}  // namespace window
