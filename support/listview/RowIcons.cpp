#include "support/listview/RowIcons.h"

#include "platform/gui/SystemIcons.h"
#include "support/Paths.h"
#include "support/listview/ShellFileInfo.h"

int SystemIconIndex(const std::string& text, uint32_t sizeFlag, bool realFile) {
  platform::FileIconInit(true);
  platform::ShFileInfo info;
  info.iIcon = -1;
  if (realFile && FolderExists(text)) {
    ShellFileInfo(text, sizeFlag | platform::SHGFI_ICON, info);
    if (info.hIcon) platform::DestroyIcon(info.hIcon);
  } else {
    ShellFileInfo(text, sizeFlag | platform::SHGFI_SYSICONINDEX | platform::SHGFI_USEFILEATTRIBUTES, info);
  }
  return info.iIcon;
}

bool SetRowIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
                int iconSize, bool realFile, int& iconIndex) {
  if (!list) return false;
  std::string subject = text;
  uint32_t attributes = 0;
  bool working = false;
  if (subject.find_first_of("\\/.:") != std::string::npos) {
    attributes = ShellAttributes(subject);
    working = true;
  } else if (subject.empty() || subject[0] != '.') {
    subject.insert(subject.begin(), '.');
  }
  if (!realFile) working = false;

  platform::ListItemRecord rec;
  if (attributes & (platform::SFGAO_SHARE | platform::SFGAO_LINK)) {
    rec.mask = platform::LVIF_IMAGE | platform::LVIF_STATE;
    rec.stateMask = platform::LVIS_OVERLAYMASK;
    rec.state = (attributes & platform::SFGAO_SHARE) ? 0x100 : 0x200;
  } else {
    rec.mask = platform::LVIF_IMAGE;
  }
  rec.iItem = row.Index() - 1;

  static constexpr uint32_t kSizeFlags[] = {platform::SHGFI_SMALLICON, platform::SHGFI_LARGEICON,
                                            platform::SHGFI_OPENICON};
  if (iconSize >= 0 && iconSize <= 2) iconIndex = SystemIconIndex(subject, kSizeFlags[iconSize], working);
  rec.iImage = iconIndex >= 0 ? iconIndex : 0;
  return SetListItem(list, rec);
}

bool SetListItem(platform::ListView* list, const platform::ListItemRecord& record) {
  return list && list->SetItem(record);
}
