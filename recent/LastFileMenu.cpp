/*
 * Keeps a most-recent-first list of existing file or folder paths and mirrors it into consecutive
 * menu elements from the first index. Slots 1 to the count hold the paths; vector slot 0 is
 * unused. Mutating calls usually Compact first, dropping vanished entries and closing gaps, then
 * place or move an entry and Redraw captions, tags and visibility. Comparisons ignore case; INI
 * storage uses two-digit keys.
 */
#include "recent/LastFileMenu.h"

#include <climits>
#include <cstdio>

#include "platform/core/NameCase.h"
#include "recent/ProperCase.h"
#include "support/Paths.h"
#include "support/ini/IniStorage.h"

namespace {

std::string TwoDigits(int32_t n) {
  char buf[16];
  // Pads to at least two digits: slot 3 gives "03", slot 100 gives "100".
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// A menu shows "&" as the access-key mark; a path's own "&" must show as itself.
std::string EscapeAmpersands(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '&') out.push_back('&');
  }
  return out;
}

}  // namespace

void LastFileMenu::InitClass(void* frm, int32_t idx, int32_t cnt, int32_t trn) {
  m_ownerForm = frm;
  m_itemCount = cnt > 0 ? cnt : 0;
  // Every item needs a menu index that a 32-bit integer can hold.
  if (static_cast<int64_t>(idx) + m_itemCount - 1 > INT32_MAX) m_itemCount = static_cast<int32_t>(INT32_MAX - static_cast<int64_t>(idx) + 1);
  m_firstIndex = idx;
  m_separatorIndex = trn;
  if (RequestMenuName) RequestMenuName(m_menu);
  // One more than the count, so slots are 1-based; a count of 0 leaves only slot 0.
  m_items.assign(static_cast<size_t>(m_itemCount) + 1, std::string());
  if (m_menu) {
    // Starts after the first index, blanking the elements for slots 2 to the count; 64-bit bounds
    // keep idx + count from overflowing.
    for (int64_t m = static_cast<int64_t>(idx) + 1; m <= static_cast<int64_t>(idx) + m_itemCount - 1; ++m) {
      int32_t index = static_cast<int32_t>(m);
      m_menu->Load(index);  // an element that exists already is reused
      m_menu->SetVisible(index, false);
      m_menu->SetCaption(index, "");
      m_menu->SetTag(index, "");
    }
  }
  if (InitComplete) InitComplete();
}

// Style 1, like any case not listed in DisplayForm, shows the text unchanged.
void LastFileMenu::SetFileDisplayStyle(int32_t style) { m_displayStyle = style < 0 ? 0 : (style > 3 ? 3 : style); }

void LastFileMenu::SetFilePathTyp(int32_t typ) { m_pathTyp = typ < 0 ? 0 : (typ > 1 ? 1 : typ); }

std::string LastFileMenu::Item(int32_t slot) const {
  return slot >= 1 && slot <= m_itemCount ? m_items[static_cast<size_t>(slot)] : std::string();
}

std::string LastFileMenu::DisplayForm(const std::string& text) const {
  switch (m_displayStyle) {
    case 0: return ProperCase(text, true);
    case 2: return namecase::Lower(text);
    case 3: return namecase::Upper(text);
    default: return text;
  }
}

std::string LastFileMenu::Recased(const std::string& text) const {
  // Names differ by case alone here: a recased path may name nothing, or another object, so the
  // new spelling is kept only where it names the very same one.
  return SameObjectSpelling(text, DisplayForm(text));
}

bool LastFileMenu::ItemExists(const std::string& text) const {
  // An empty slot never counts as existing, so Compact drops it.
  if (text.empty()) return false;
  return m_pathTyp == 0 ? FileExists(text) : FolderExists(text);
}

void LastFileMenu::Compact() {
  // Kept items move up in order, so all empty slots end up last: [a, "", gone, b] becomes [a, b,
  // "", ""].
  std::vector<std::string> fresh(static_cast<size_t>(m_itemCount) + 1);
  size_t n = 0;
  for (int32_t s = 1; s <= m_itemCount; ++s) {
    const std::string& item = m_items[static_cast<size_t>(s)];
    if (!ItemExists(item)) continue;
    fresh[++n] = Recased(item);
  }
  m_items = std::move(fresh);
}

int32_t LastFileMenu::FindSlot(const std::string& text) const {
  int32_t equal = 0, empty = 0;
  for (int32_t s = 1; s <= m_itemCount; ++s) {
    const std::string& item = m_items[static_cast<size_t>(s)];
    // The last match is kept; a case-insensitive match wins over an empty slot, and with neither
    // the last, oldest slot is overwritten.
    if (namecase::EqualNoCase(item, text)) equal = s;
    if (item.empty()) empty = s;
  }
  if (equal) return equal;
  if (empty) return empty;
  return m_itemCount;
}

void LastFileMenu::MoveToTop(int32_t slot) {
  if (slot < 1 || slot > m_itemCount) return;
  std::string kept = std::move(m_items[static_cast<size_t>(slot)]);
  // Moving slot 3 in [a, b, c, d] gives [c, a, b, d].
  for (int32_t s = slot; s >= 2; --s) m_items[static_cast<size_t>(s)] = std::move(m_items[static_cast<size_t>(s - 1)]);
  m_items[1] = std::move(kept);
}

void LastFileMenu::Redraw() {
  int32_t visible = 0;
  for (int32_t s = 1; s <= m_itemCount; ++s) {
    const std::string& item = m_items[static_cast<size_t>(s)];
    int32_t m = m_firstIndex + s - 1;
    if (m_menu) {
      std::string caption(1, '&');
      // Slot 2 holding "x&y" gets "&2: x&&y", with the digit as access key; the tag keeps the raw
      // path.
      caption.append(std::to_string(s)).append(": ").append(EscapeAmpersands(item));
      m_menu->SetCaption(m, caption);
      m_menu->SetTag(m, item);
      m_menu->SetVisible(m, !item.empty());
    }
    if (!item.empty()) ++visible;
  }
  // A negative index means no separator; it shows only while a slot is filled.
  if (m_menu && m_separatorIndex >= 0) m_menu->SetVisible(m_separatorIndex, visible > 0);
  if (AfterRedraw) AfterRedraw(visible);
}

int32_t LastFileMenu::SlotOf(int32_t idx) const {
  // The first index maps to slot 1; indices outside the slots give 0, which callers treat as no
  // item.
  int64_t s = static_cast<int64_t>(idx) - m_firstIndex + 1;
  return s >= 1 && s <= m_itemCount ? static_cast<int32_t>(s) : 0;
}

void LastFileMenu::AppendItem(const std::string& fn) {
  // With no slots FindSlot would return 0, the unused slot, so nothing happens.
  if (!ItemExists(fn) || m_itemCount == 0) return;
  Compact();
  int32_t s = FindSlot(fn);
  m_items[static_cast<size_t>(s)] = Recased(fn);
  MoveToTop(s);
  Redraw();
}

void LastFileMenu::SelectItem(int32_t idx) {
  int32_t s = SlotOf(idx);
  if (s == 0) return;
  // Copied before MoveToTop moves the strings; the item now sits at the first index. No Compact
  // here, so a vanished path stays.
  std::string fn = m_items[static_cast<size_t>(s)];
  MoveToTop(s);
  Redraw();
  int32_t oldidx = idx, newidx = m_firstIndex;
  if (MenuItemClick) MenuItemClick(oldidx, newidx, fn);
}

void LastFileMenu::RemoveItem(int32_t idx) {
  int32_t s = SlotOf(idx);
  if (s == 0) return;
  m_items[static_cast<size_t>(s)].clear();
  Compact();
  Redraw();
}

void LastFileMenu::RemoveItemByName(const std::string& fn) {
  for (int32_t s = 1; s <= m_itemCount; ++s) {
    // Every case-insensitive match is cleared, so duplicates go at once.
    if (namecase::EqualNoCase(m_items[static_cast<size_t>(s)], fn)) m_items[static_cast<size_t>(s)].clear();
  }
  Compact();
  Redraw();
}

void LastFileMenu::LoadFromINI(const std::string& ini, const std::string& sect) {
  // A missing key reads as empty and Compact drops it.
  for (int32_t s = 1; s <= m_itemCount; ++s) m_items[static_cast<size_t>(s)] = ReadIniValue(ini, sect, TwoDigits(s), "");
  Compact();
  Redraw();
}

void LastFileMenu::SaveToINI(const std::string& ini, const std::string& sect) {
  // Live entries go to keys from "01" on; empty values overwrite the remaining keys.
  Compact();
  for (int32_t s = 1; s <= m_itemCount; ++s) WriteIniValue(ini, sect, TwoDigits(s), m_items[static_cast<size_t>(s)]);
}

int32_t LastFileMenu::GetVisibleCount() const {
  // Reads the menu's visibility, not the slots, so it is 0 without a menu.
  if (!m_menu) return 0;
  int32_t n = 0;
  for (int32_t s = 1; s <= m_itemCount; ++s)
    if (m_menu->Visible(m_firstIndex + s - 1)) ++n;
  return n;
}
