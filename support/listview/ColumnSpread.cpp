/*
 * Keeps a base width per column in m_own and, on each resize of the list's viewport, widens the
 * shared columns by the viewport width left over beyond those bases. TakeWidths must run first:
 * until m_own is filled, Spread and ColumnResized do nothing. m_spreading tells Spread's own
 * resizes apart from the user's.
 */
#include "support/listview/ColumnSpread.h"

#include <QEvent>
#include <QHeaderView>
#include <numeric>

#include "platform/gui/ListView.h"

ColumnSpread::ColumnSpread(platform::ListView& list, std::vector<Share> shares)
    : QObject(&list), m_list(list), m_shares(std::move(shares)) {
  m_list.viewport()->installEventFilter(this);
  connect(m_list.header(), &QHeaderView::sectionResized, this, &ColumnSpread::ColumnResized);
}

void ColumnSpread::TakeWidths() {
  KeepPresentWidths();
  Spread();
}

void ColumnSpread::KeepPresentWidths() {
  const QHeaderView* header = m_list.header();
  m_own.assign(static_cast<size_t>(header->count()), 0);
  for (int c = 0; c < header->count(); ++c) m_own[static_cast<size_t>(c)] = header->sectionSize(c);
}

bool ColumnSpread::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list.viewport() && event->type() == QEvent::Resize) Spread();
  return QObject::eventFilter(watched, event);
}

void ColumnSpread::Spread() {
  QHeaderView* header = m_list.header();
  if (m_own.empty() || static_cast<int>(m_own.size()) != header->count()) return;
  // room is negative when the list is narrower than the bases; every column then gets its base
  // width back.
  const int room = m_list.viewport()->width() - std::accumulate(m_own.begin(), m_own.end(), 0);
  int weights = 0;
  for (const Share& s : m_shares) weights += s.weight;
  if (weights <= 0) return;
  std::vector<int> widths = m_own;
  int given = 0;
  for (const Share& s : m_shares) {
    if (s.column < 0 || s.column >= header->count()) continue;
    const int part = room > 0 ? room * s.weight / weights : 0;
    widths[static_cast<size_t>(s.column)] += part;
    given += part;
  }
  if (room > 0 && !m_shares.empty() && m_shares.front().column < header->count())
    widths[static_cast<size_t>(m_shares.front().column)] += room - given;
  m_spreading = true;
  for (int c = 0; c < header->count(); ++c)
    if (header->sectionSize(c) != widths[static_cast<size_t>(c)]) header->resizeSection(c, widths[static_cast<size_t>(c)]);
  m_spreading = false;
}

void ColumnSpread::ColumnResized() {
  if (m_spreading || m_own.empty()) return;
  // The user's widths stand as they are until the list's width changes.
  KeepPresentWidths();
}
