#pragma once
// One entry the walk found, as it travels from the walk through the content check to a result
// row or a printed line: made once by the walk and moved along, never looked up again for what it
// already tells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EntryStatus.h"
#include "platform/core/FileAttributes.h"

namespace dirreader {

enum class EntryKind : uint8_t {
  File,    // a regular file, or an entry of a stored list whose kind is not known further
  Folder,  // its path ends with the separator, as the walk delivers folders
  Link,    // a symbolic link: reported, never entered
  Other,   // a FIFO, socket or device: never opened
};

// Something a consumer of a run worked out for an entry on the thread that checked it (the
// command line's places), travelling with the entry to the output.
struct EntryNote {
  virtual ~EntryNote() = default;
};

struct FoundEntry {
  std::string path;
  EntryKind kind = EntryKind::File;
  // The attribute bits the walk found (kAttr...); 0 where nothing was found (a stored list). The
  // read-only bit is there only where the walk needed it for its filter.
  uint32_t attributes = 0;
  // What the walk or the content check read of the entry's lstat, where one of them made one;
  // every cell of a row can be made from it.
  std::optional<platform::EntryStatus> status;
  // None unless the run's output asked for one (HitFollowUp).
  std::shared_ptr<const EntryNote> note;

  // The entry of the walk with these attributes.
  static FoundEntry FromWalk(std::string path, uint32_t attributes);
  // An entry known only by its path and its event type (0 file, 1 folder).
  static FoundEntry FromTyp(std::string path, int typ);

  bool IsFolder() const { return kind == EntryKind::Folder; }
  // The type of the reader's EnumFilenames event: 1 for a folder, 0 for everything else.
  int16_t Typ() const { return IsFolder() ? 1 : 0; }
  // The walk saw a regular file (not a link): it can be opened without looking its name up first.
  bool KnownRegular() const { return kind == EntryKind::File && attributes != 0; }
};

inline FoundEntry FoundEntry::FromWalk(std::string path, uint32_t attributes) {
  FoundEntry e;
  e.path = std::move(path);
  e.attributes = attributes;
  if (attributes & platform::kAttrDirectory) e.kind = EntryKind::Folder;
  else if (attributes & platform::kAttrReparse) e.kind = EntryKind::Link;
  else if (attributes & platform::kAttrSystem) e.kind = EntryKind::Other;
  return e;
}

inline FoundEntry FoundEntry::FromTyp(std::string path, int typ) {
  FoundEntry e;
  e.path = std::move(path);
  if (typ == 1) e.kind = EntryKind::Folder;
  return e;
}

}  // namespace dirreader
