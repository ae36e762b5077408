/*
 * Thin helpers over the list view's selection count and extended style bits.
 */
#include "support/listview/ListStyles.h"

#include "platform/gui/ListView.h"

int SelectedCount(platform::ListView& list) { return list.GetSelectedCount(); }

bool SetExtendedListStyle(platform::ListView& list, uint32_t bits, bool on) {
  uint32_t style = list.ExtendedStyle();
  style = on ? (style | bits) : (style & ~bits);
  // Mask 0 replaces the whole style, so the style is read and changed first to keep its other
  // bits.
  return list.SetExtendedStyle(0, style) != 0;
}

bool SetFullRowSelect(platform::ListView& list, bool on) {
  return SetExtendedListStyle(list, platform::LVS_EX_FULLROWSELECT, on);
}
