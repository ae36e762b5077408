#pragma once
// Small services of the list view: selected rows, extended styles.
#include <cstdint>

namespace platform {
class ListView;
}

int SelectedCount(platform::ListView& list);
// Sets (on) or clears the bits of the extended style; true when the list took the new style.
bool SetExtendedListStyle(platform::ListView& list, uint32_t bits, bool on);
// A click anywhere in a row selects the row.
bool SetFullRowSelect(platform::ListView& list, bool on);
