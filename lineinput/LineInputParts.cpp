/*
 * Implements the line input's helper widgets. LineComboBox raises its browsing flag only while
 * Qt's own key or wheel handling runs, so a slot on activated reads it then. InnerFieldFrame keeps
 * a bounded list of lines and paints them over its frame. OutlineShape paints only a border.
 */
#include "lineinput/LineInputParts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace {
// Lines hidden under later ones are dropped beyond this many.
constexpr size_t kMaxKeptLines = 64;
}

LineComboBox::LineComboBox(QWidget* parent) : QComboBox(parent) {}

void LineComboBox::keyPressEvent(QKeyEvent* event) {
  // Enter confirms the typed text, and Qt picks the entry it names: that stays a pick.
  const bool confirms = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The flag is set while the base handler runs and restored on return; Enter sets it false.
  const QScopedValueRollback<bool> browsing(m_browsing, !confirms);
  QComboBox::keyPressEvent(event);
}

void LineComboBox::wheelEvent(QWheelEvent* event) {
  const QScopedValueRollback<bool> browsing(m_browsing, true);
  QComboBox::wheelEvent(event);
}

InnerFieldFrame::InnerFieldFrame(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setAutoFillBackground(true);
}

void InnerFieldFrame::DrawLine(const QLine& line, const QColor& color) {
  // Lines are never stored twice, so one removal is enough; a redrawn line moves to the end and
  // paints over the others in its new colour.
  for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
    if (it->line == line) {
      m_lines.erase(it);
      break;
    }
  }
  m_lines.push_back({line, color});
  if (m_lines.size() > kMaxKeptLines) m_lines.erase(m_lines.begin());
  update();
}

void InnerFieldFrame::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QPoint origin = contentsRect().topLeft();
  for (const Drawn& d : m_lines) {
    painter.setPen(d.color);
    // contentsRect's corner moves client coordinates inside the frame.
    painter.drawLine(d.line.translated(origin));
  }
}

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::SetBorderColor(const QColor& color) {
  m_color = color;
  update();
}

void OutlineShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(m_color);
  painter.setBrush(Qt::NoBrush);
  // Shrinking by one keeps the right and bottom edges inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
