#pragma once
// The shell's file information (SHGetFileInfo) on Linux: display name, type name, attribute flags
// and icons of a path. Type names come from the MIME database by the name alone and icons are chosen
// by name; the contents of a file are never read. Only an lstat (and, for folders, the share list)
// tells what kind of object a path is. Icons come from the icon source that the window part
// installs (FileIconInit); without one the icon requests give nothing. QtCore only.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

namespace platform {

constexpr uint32_t SHGFI_LARGEICON = 0x0;
constexpr uint32_t SHGFI_SMALLICON = 0x1;
constexpr uint32_t SHGFI_OPENICON = 0x2;
constexpr uint32_t SHGFI_PIDL = 0x8;
constexpr uint32_t SHGFI_USEFILEATTRIBUTES = 0x10;
constexpr uint32_t SHGFI_ICON = 0x100;
constexpr uint32_t SHGFI_DISPLAYNAME = 0x200;
constexpr uint32_t SHGFI_TYPENAME = 0x400;
constexpr uint32_t SHGFI_ATTRIBUTES = 0x800;
constexpr uint32_t SHGFI_SYSICONINDEX = 0x4000;

constexpr uint32_t SFGAO_LINK = 0x10000;
constexpr uint32_t SFGAO_SHARE = 0x20000;
constexpr uint32_t SFGAO_FOLDER = 0x20000000;
constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000;

// File attribute bit given with SHGFI_USEFILEATTRIBUTES to ask for a folder.
constexpr uint32_t kShellAttrDirectory = 0x10;

// The file information record. The name fields hold what fits the record's fixed fields
// (259 and 79 characters and a terminating NUL).
struct ShFileInfo {
  intptr_t hIcon = 0;
  int iIcon = 0;
  uint32_t dwAttributes = 0;
  QString szDisplayName;
  QString szTypeName;
};
constexpr int kDisplayNameChars = 259;
constexpr int kTypeNameChars = 79;

// What the window part offers for icons (the shared icon list).
class ShellIconSource {
 public:
  virtual ~ShellIconSource() = default;
  // Index in the system image lists of the icon of a folder (its own icon, special folders their
  // special one) or of a file known by its name.
  virtual int IconIndex(const std::string& path, bool folder, bool open) = 0;
  // A new icon handle for an index; DestroyIcon gives it back.
  virtual intptr_t NewIconHandle(int index, bool small) = 0;
  // The handle of the system image list of that size.
  virtual intptr_t ImageListHandle(bool small) = 0;
};
void SetShellIconSource(ShellIconSource* source);
ShellIconSource* CurrentShellIconSource();

// SHGetFileInfo for a path (bytes). Without SHGFI_USEFILEATTRIBUTES the path must exist (else the
// result is 0); with it, nothing on disk is looked at and fileAttributes tells folder from file.
// The result: the image list handle for SHGFI_SYSICONINDEX, else non-zero on success.
uintptr_t GetShellFileInfo(const std::string& path, uint32_t fileAttributes, ShFileInfo* info,
                           uint32_t flags);
// The same for a path whose lstat the caller has just made (st), so that the path is not looked at
// again; with SHGFI_USEFILEATTRIBUTES, st only tells folder from file.
uintptr_t GetShellFileInfo(const std::string& path, const struct stat& st, ShFileInfo* info, uint32_t flags);
// The same for an absolute item identifier list (SHGFI_PIDL is implied).
uintptr_t GetShellFileInfo(const uint8_t* idList, uint32_t fileAttributes, ShFileInfo* info,
                           uint32_t flags);

// The MIME type of a name, by the name alone; a name that is nothing but an extension (".txt")
// counts as a name with that extension. Answers are kept for a few seconds (per thread).
QMimeType MimeTypeByName(const QMimeDatabase& db, const QString& name);

// Folders shared with the network, from the Samba user-share definitions ("path=" lines). The
// folder holding the definitions can be changed (tests); an empty text switches sharing off.
void SetUsershareFolder(const std::string& folder);
bool IsSharedFolder(const std::string& path);

}  // namespace platform
