/*
 * Keeps a map from index to element, each holding a guarded pointer to its QAction plus the
 * caption and tag bytes exactly as given. Caption and Tag read these copies, not the action. Find
 * treats an index whose action has been deleted as absent, so accessors then do nothing or read
 * empty, and Load may make that index again. Each registered or loaded action's triggered signal
 * raises Click with its index.
 */
#include "recent/QtMenuArray.h"

#include <QAction>
#include <QMenu>
#include <iterator>

QtMenuArray::QtMenuArray(QMenu* menu) : m_menu(menu) {}

QtMenuArray::Element* QtMenuArray::Find(int32_t index) {
  auto it = m_elements.find(index);
  // QPointer turns null once the action is destroyed, which is what makes such an entry count as
  // missing.
  return it != m_elements.end() && it->second.action ? &it->second : nullptr;
}

const QtMenuArray::Element* QtMenuArray::Find(int32_t index) const {
  auto it = m_elements.find(index);
  return it != m_elements.end() && it->second.action ? &it->second : nullptr;
}

void QtMenuArray::Connect(int32_t index, QAction* action) {
  QObject::connect(action, &QAction::triggered, action, [this, index] {
    if (Click) Click(index);
  });
}

void QtMenuArray::AddExisting(int32_t index, QAction* action) {
  if (!action) return;
  // The tag is taken from the action's data as raw bytes, matching how SetTag stores it.
  m_elements[index] = Element{action, action->text().toStdString(), action->data().toByteArray().toStdString()};
  Connect(index, action);
}

QAction* QtMenuArray::Action(int32_t index) const {
  const Element* e = Find(index);
  return e ? e->action.data() : nullptr;
}

bool QtMenuArray::Load(int32_t index) {
  if (!m_menu || Exists(index)) return false;
  // After the nearest lower element in the menu, else before the nearest higher one, else at the end.
  QList<QAction*> actions = m_menu->actions();
  QAction* before = nullptr;
  bool placed = false;
  // higher is the first entry at or above index; walking backwards from it visits the nearest
  // lower entries first.
  auto higher = m_elements.lower_bound(index);
  for (auto it = std::make_reverse_iterator(higher); it != m_elements.rend() && !placed; ++it) {
    qsizetype pos = it->second.action ? actions.indexOf(it->second.action.data()) : -1;
    // Entries whose action is gone or no longer in the menu are skipped, so the next lower one is
    // tried.
    if (pos < 0) continue;
    // With elements 3 and 7 in the menu, loading 5 inserts right after 3's action. If that action
    // is the menu's last, before stays null and insertAction appends.
    before = pos + 1 < actions.size() ? actions[pos + 1] : nullptr;
    placed = true;
  }
  for (auto it = higher; it != m_elements.end() && !placed; ++it) {
    if (!it->second.action || !actions.contains(it->second.action.data())) continue;
    before = it->second.action.data();
    placed = true;
  }
  // The menu is the new action's parent, so the menu owns it.
  auto* action = new QAction(m_menu);
  m_menu->insertAction(before, action);
  m_elements[index] = Element{action, {}, {}};
  Connect(index, action);
  return true;
}

bool QtMenuArray::Exists(int32_t index) const { return Find(index) != nullptr; }

std::string QtMenuArray::Caption(int32_t index) const {
  const Element* e = Find(index);
  return e ? e->caption : std::string();
}

void QtMenuArray::SetCaption(int32_t index, const std::string& caption) {
  Element* e = Find(index);
  if (!e) return;
  e->caption = caption;
  // Only the displayed text is decoded as UTF-8; the stored caption keeps the original bytes.
  e->action->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

std::string QtMenuArray::Tag(int32_t index) const {
  const Element* e = Find(index);
  return e ? e->tag : std::string();
}

void QtMenuArray::SetTag(int32_t index, const std::string& tag) {
  Element* e = Find(index);
  if (!e) return;
  // The bytes are kept as they are: a path that is no UTF-8 must still open.
  e->tag = tag;
  e->action->setData(QByteArray(tag.data(), static_cast<qsizetype>(tag.size())));
}

bool QtMenuArray::Visible(int32_t index) const {
  const Element* e = Find(index);
  return e && e->action->isVisible();
}

void QtMenuArray::SetVisible(int32_t index, bool visible) {
  if (Element* e = Find(index)) e->action->setVisible(visible);
}
