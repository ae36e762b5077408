#pragma once
// Icons of rows from the shell's system image list: by path (folders get their own icon, files the
// icon of their type, looked up by name only) or by a bare extension; links and shared folders get
// their overlay.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/gui/ListView.h"

// Icon index of a path or extension in the system image list, -1 when the shell gives none.
// sizeFlag: SHGFI_SMALLICON, SHGFI_LARGEICON or SHGFI_OPENICON. realFile: an existing folder gets
// its own icon.
int SystemIconIndex(const std::string& text, uint32_t sizeFlag, bool realFile);
// The same for a path whose lstat (st) the caller has just made, so that it is not made again.
int SystemIconIndex(const std::string& text, const struct stat& st, uint32_t sizeFlag, bool realFile);

// Sets a row's icon from a path or an extension. iconSize: 0 small, 1 large, 2 open; another value
// looks nothing up and uses iconIndex as given. The index found is stored in iconIndex. True when
// the list took the change.
bool SetRowIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
                int iconSize, bool realFile, int& iconIndex);
// The same for a path whose lstat (st) the caller has just made.
bool SetRowIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
                const struct stat& st, int iconSize, bool realFile, int& iconIndex);

// LVM_SETITEM: true when the list took the record.
bool SetListItem(platform::ListView* list, const platform::ListItemRecord& record);
