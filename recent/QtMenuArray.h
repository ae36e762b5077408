#pragma once
// The menu array of LastFileMenu over a QMenu: each element is a QAction of the menu. Elements of
// the host's design are registered with AddExisting; loaded elements are new actions placed after
// the element with the next lower index, so the array stays together in index order.
#include <QPointer>
#include <functional>
#include <map>

#include "recent/MenuArray.h"

class QAction;
class QMenu;

class QtMenuArray : public MenuArray {
 public:
  explicit QtMenuArray(QMenu* menu);

  // Makes an action of the menu the element with this index (replacing an earlier one).
  void AddExisting(int32_t index, QAction* action);
  QAction* Action(int32_t index) const;

  // Raised when the user chooses an element (the host passes the index to LastFileMenu::SelectItem).
  std::function<void(int32_t index)> Click;

  bool Load(int32_t index) override;
  bool Exists(int32_t index) const override;
  std::string Caption(int32_t index) const override;
  void SetCaption(int32_t index, const std::string& caption) override;
  std::string Tag(int32_t index) const override;
  void SetTag(int32_t index, const std::string& tag) override;
  bool Visible(int32_t index) const override;
  void SetVisible(int32_t index, bool visible) override;

 private:
  struct Element {
    QPointer<QAction> action;
    std::string caption;
    std::string tag;
  };
  Element* Find(int32_t index);
  const Element* Find(int32_t index) const;
  void Connect(int32_t index, QAction* action);

  QPointer<QMenu> m_menu;
  std::map<int32_t, Element> m_elements;
};
