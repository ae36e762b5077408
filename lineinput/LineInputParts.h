#pragma once
// Child widgets of the line input that Qt has no ready form for: the combos, which tell browsing
// from a pick; the frame of style 4, which keeps the lines drawn on it; and the rectangle outline
// of style 5.
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLine>
#include <QWidget>

#include <vector>

// `cmb0`, `cmb2`: a combo box that tells browsing its closed box from a pick in its opened list.
// Qt raises `activated` for both: the arrow keys and the wheel (and typed letters in a list-only
// box) move the selection of the closed box and raise it too.
class LineComboBox : public QComboBox {
 public:
  explicit LineComboBox(QWidget* parent);
  // True while a key or the wheel moves the selection of the closed box.
  bool Browsing() const { return m_browsing; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool m_browsing = false;
};

// `con`: a sunken frame two pixels wide whose children are placed in client coordinates (inside
// the frame). Lines drawn on it stay, like a picture box that keeps its drawing; a line drawn
// again at the same place is not stored twice.
class InnerFieldFrame : public QFrame {
 public:
  explicit InnerFieldFrame(QWidget* parent);
  int Border() const { return frameWidth(); }
  // A line in client coordinates.
  void DrawLine(const QLine& line, const QColor& color);
  size_t LineCount() const { return m_lines.size(); }
  const QLine& LastLine() const { return m_lines.back().line; }
  QColor LastLineColor() const { return m_lines.back().color; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Drawn {
    QLine line;
    QColor color;
  };
  std::vector<Drawn> m_lines;
};

// `shp`: a rectangle outline, transparent inside.
class OutlineShape : public QWidget {
 public:
  explicit OutlineShape(QWidget* parent);
  void SetBorderColor(const QColor& color);
  QColor BorderColor() const { return m_color; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_color;
};
