#pragma once
// A most-recent-first list of file or folder paths, shown as the numbered items "&1: path" ...
// of a host menu's control array and stored in an INI section (keys "01", "02", ...).
//
// The host creates it, binds it once with InitClass (answering RequestMenuName with its menu
// array), fills it with LoadFromINI, changes it with AppendItem, SelectItem, RemoveItem and
// RemoveItemByName, and writes it back with SaveToINI. Slot s (1..ItemCount) is shown by the menu
// element FirstIndex + s - 1. Paths that no longer exist disappear whenever the list is cleaned.
//
// Events are synchronous callbacks; by-reference arguments may be changed by the handler.
//   InitClass:  RequestMenuName, then InitComplete.
//   Every redraw ends with AfterRedraw(visible count).
//   SelectItem: AfterRedraw, then MenuItemClick(chosen index, FirstIndex, text).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recent/MenuArray.h"

class LastFileMenu {
 public:
  std::function<void()> InitComplete;
  std::function<void(MenuArray*& mnu)> RequestMenuName;
  std::function<void(int32_t& oldidx, int32_t& newidx, std::string& fn)> MenuItemClick;
  std::function<void(int32_t& viscnt)> AfterRedraw;

  // Binds the instance to the host: frm is the host form (kept, not used), idx the menu index of
  // the first item (that element must exist), cnt the number of items, trn the index of a
  // separator shown only while items are visible (negative: none). Loads the elements idx + 1 ..
  // idx + cnt - 1, invisible and empty. Draws nothing.
  void InitClass(void* frm, int32_t idx, int32_t cnt, int32_t trn);

  // Adds an existing path (or refreshes it, in any case) and puts it on top.
  void AppendItem(const std::string& fn);
  // Moves the item of menu index idx to the top and raises MenuItemClick. Its existence is not
  // tested; an index outside the items does nothing.
  void SelectItem(int32_t idx);
  // Empties the item of menu index idx.
  void RemoveItem(int32_t idx);
  // Empties every item equal to fn without regard to case.
  void RemoveItemByName(const std::string& fn);

  void LoadFromINI(const std::string& ini, const std::string& sect);
  void SaveToINI(const std::string& ini, const std::string& sect);

  // Number of visible item elements of the menu.
  int32_t GetVisibleCount() const;

  // 0 ProperCase (default), 1 as given, 2 lower case, 3 upper case; stored within 0..3.
  int32_t FileDisplayStyle() const { return m_displayStyle; }
  void SetFileDisplayStyle(int32_t style);
  // 0 items are files (default), 1 folders; stored within 0..1.
  int32_t FilePathTyp() const { return m_pathTyp; }
  void SetFilePathTyp(int32_t typ);

  void* OwnerForm() const { return m_ownerForm; }
  MenuArray* Menu() const { return m_menu; }
  int32_t FirstIndex() const { return m_firstIndex; }
  int32_t ItemCount() const { return m_itemCount; }
  int32_t SeparatorIndex() const { return m_separatorIndex; }
  // The item of slot 1..ItemCount; empty for an empty or unknown slot.
  std::string Item(int32_t slot) const;

 private:
  std::string DisplayForm(const std::string& text) const;
  // The display form where it names the same object as the text, else the text as it is.
  std::string Recased(const std::string& text) const;
  bool ItemExists(const std::string& text) const;
  void Compact();
  int32_t FindSlot(const std::string& text) const;
  void MoveToTop(int32_t slot);
  void Redraw();
  // Slot of a menu index; 0 when it is outside the items.
  int32_t SlotOf(int32_t idx) const;

  void* m_ownerForm = nullptr;
  MenuArray* m_menu = nullptr;
  int32_t m_firstIndex = 0;
  int32_t m_itemCount = 0;
  int32_t m_separatorIndex = -1;
  std::vector<std::string> m_items{1};  // slots 1..m_itemCount; slot 0 stays empty
  int32_t m_displayStyle = 0;
  int32_t m_pathTyp = 0;
};
