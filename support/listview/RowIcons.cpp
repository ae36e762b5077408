/*
 * Looks up icons in the system image list for paths or bare extensions and sets them on list rows,
 * with a link or share overlay. SetIcon decides what to look up and which overlay to show.
 * IconIndexOf chooses between a folder's own icon and a type icon found by name. KnownFolder
 * spares a second file-system query when the caller already has an lstat.
 */
#include "support/listview/RowIcons.h"

#include <string_view>

#include "platform/gui/SystemIcons.h"
#include "support/Paths.h"
#include "support/listview/ShellFileInfo.h"
#include "platform/core/PathSplit.h"

namespace {

// What FolderExists(text) would say, told from the lstat the caller made; -1 where FolderExists
// would look further (a name with wildcards is searched for, a link followed, a trailing
// separator dropped).
int KnownFolder(const std::string& text, const struct stat& st) {
  if (text.empty() || text.back() == platform::kPathSeparator) return -1;
  const std::string_view name = platform::AfterLastSeparator(text);
  if (name.find_first_of("*?") != std::string_view::npos) return -1;
  if (S_ISDIR(st.st_mode)) return 1;
  return S_ISLNK(st.st_mode) ? -1 : 0;
}

// known: the lstat of text, when the caller made one.
int IconIndexOf(const std::string& text, const struct stat* known, uint32_t sizeFlag, bool realFile) {
  platform::FileIconInit(true);
  platform::ShFileInfo info;
  info.iIcon = -1;
  bool folder = false;
  if (realFile) {
    const int k = known ? KnownFolder(text, *known) : -1;
    // The folder test runs only for a real file; otherwise even an existing folder gets the type
    // icon of its name.
    folder = k < 0 ? FolderExists(text) : k == 1;
  }
  if (folder) {
    if (known) ShellFileInfo(text, *known, sizeFlag | platform::SHGFI_ICON, info);
    else ShellFileInfo(text, sizeFlag | platform::SHGFI_ICON, info);
    // Only the index is wanted; the icon handle that SHGFI_ICON also returns is destroyed.
    if (info.hIcon) platform::DestroyIcon(info.hIcon);
  } else {
    // SHGFI_USEFILEATTRIBUTES keeps the shell from touching the file, so a name that does not
    // exist still gets the icon of its type.
    ShellFileInfo(text, sizeFlag | platform::SHGFI_SYSICONINDEX | platform::SHGFI_USEFILEATTRIBUTES, info);
  }
  return info.iIcon;
}

bool SetIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
             const struct stat* known, int iconSize, bool realFile, int& iconIndex) {
  if (!list) return false;
  std::string subject = text;
  uint32_t attributes = 0;
  bool working = false;
  // Any text holding a separator, dot or colon counts as a path; a bare word such as "txt" becomes
  // ".txt" and is looked up as an extension only.
  if (subject.find_first_of("\\/.:") != std::string::npos) {
    attributes = known ? ShellAttributes(subject, *known) : ShellAttributes(subject);
    working = true;
  } else {
    known = nullptr;  // the lstat was not of the subject looked up
    if (subject.empty() || subject[0] != '.') subject.insert(subject.begin(), '.');
  }
  if (!realFile) working = false;

  platform::ListItemRecord rec;
  if (attributes & (platform::SFGAO_SHARE | platform::SFGAO_LINK)) {
    rec.mask = platform::LVIF_IMAGE | platform::LVIF_STATE;
    rec.stateMask = platform::LVIS_OVERLAYMASK;
    // A share overlay wins when both attributes are set; 0x100 and 0x200 are overlay images 1 and
    // 2 in the state's overlay bits.
    rec.state = (attributes & platform::SFGAO_SHARE) ? 0x100 : 0x200;
  } else {
    rec.mask = platform::LVIF_IMAGE;
  }
  // The row's Index is taken as one-based, while iItem is zero-based.
  rec.iItem = row.Index() - 1;

  static constexpr uint32_t kSizeFlags[] = {platform::SHGFI_SMALLICON, platform::SHGFI_LARGEICON,
                                            platform::SHGFI_OPENICON};
  if (iconSize >= 0 && iconSize <= 2) iconIndex = IconIndexOf(subject, known, kSizeFlags[iconSize], working);
  // A failed lookup (-1) shows image 0, but iconIndex keeps -1 for the caller.
  rec.iImage = iconIndex >= 0 ? iconIndex : 0;
  return SetListItem(list, rec);
}

}  // namespace

int SystemIconIndex(const std::string& text, uint32_t sizeFlag, bool realFile) {
  return IconIndexOf(text, nullptr, sizeFlag, realFile);
}

int SystemIconIndex(const std::string& text, const struct stat& st, uint32_t sizeFlag, bool realFile) {
  return IconIndexOf(text, &st, sizeFlag, realFile);
}

bool SetRowIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
                int iconSize, bool realFile, int& iconIndex) {
  return SetIcon(list, row, text, nullptr, iconSize, realFile, iconIndex);
}

bool SetRowIcon(platform::ListView* list, const platform::ListItem& row, const std::string& text,
                const struct stat& st, int iconSize, bool realFile, int& iconIndex) {
  return SetIcon(list, row, text, &st, iconSize, realFile, iconIndex);
}

bool SetListItem(platform::ListView* list, const platform::ListItemRecord& record) {
  return list && list->SetItem(record);
}
