#include "dirreader/Walker.h"

#include <climits>

#include "dirreader/ListProcs.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Hooks.h"
#include "support/LeadingNumber.h"
#include "support/Paths.h"

namespace dirreader {

WalkState& Walk() {
  static WalkState state;
  return state;
}

uint32_t AttributeMask(bool readOnly, bool hidden, bool system, bool archiv) {
  return (readOnly ? platform::kAttrReadOnly : 0) | (hidden ? platform::kAttrHidden : 0) |
         (system ? platform::kAttrSystem : 0) | (archiv ? platform::kAttrArchive : 0);
}

// Every bit of the low sixteen except the four that the filters govern.
constexpr uint32_t kAlwaysAllowed = 0xFFD8;

void ReadPattern(const std::string& folder, const std::string& pattern, bool includeSubDirs,
                 const WalkTargets& targets, char kind, uint32_t mask) {
  PassContext ctx;
  ctx.kind = (kind >= 'a' && kind <= 'z') ? static_cast<char>(kind - 32) : kind;
  ctx.pattern = pattern;
  ctx.matcher = wildcard::Matcher(pattern);
  ctx.targets = targets;
  if (ctx.kind == 'B' || ctx.kind == 'A') {
    ctx.reportFiles = ctx.reportFolders = true;
  } else {
    ctx.reportFiles = targets.files.Present();
    ctx.reportFolders = targets.folders.Present();
  }
  ctx.showStatus = targets.status != nullptr;
  ctx.mask = mask | kAlwaysAllowed;
  // The read-only bit costs an lstat per entry; it is only needed when it can exclude an entry.
  ctx.needReadOnly = (ctx.mask & platform::kAttrReadOnly) == 0;
  int passMode = (pattern != "*.*" && includeSubDirs) ? 1 : 0;
  ReadFolder(ctx, folder, includeSubDirs, passMode, FolderOpen{}, 0);
}

namespace {
int OpenForVisit(const std::string& folder, FolderOpen open) {
  return open.parentFd >= 0 ? platform::OpenSubFolder(open.parentFd, open.name)
                            : platform::OpenFolder(folder);
}
}  // namespace

void ReadFolder(const PassContext& ctx, const std::string& folderIn, bool includeSubDirs,
                int passMode, FolderOpen open, int depth) {
  platform::YieldToEvents();
  WalkState& w = Walk();
  if (w.StopFlag) return;

  // Only the start folder is normalised: paths the walk builds end with the separator already,
  // and a name's own blanks belong to it.
  std::string top;
  const std::string* folder = &folderIn;
  if (open.parentFd < 0) {
    top = AddBackslash(folderIn);
    folder = &top;
  }
  platform::TextRelay* status = ctx.targets.status;
  platform::DirSearch search;
  platform::FindEntry entry;
  std::string path;

  if (passMode == 1) {
    // The pattern pass of this folder alone is a visit of its own (yield and stop test). One
    // enumeration of all entries serves it and the search for subfolders; the subfolders are
    // entered after it, in the order they were listed.
    platform::YieldToEvents();
    if (w.StopFlag) {
      if (ctx.showStatus) WriteStatus(*folder, status, false);
      return;
    }
    if (ctx.showStatus) WriteStatus(*folder, status, false);
    std::vector<std::string> subfolders;
    if (search.FirstInFolder(OpenForVisit(*folder, open), "*.*", entry, ctx.needReadOnly)) {
      do {
        int kind = ClassifyEntry(entry, *folder, ctx.mask, path);
        if (kind != kEntryNone && ctx.matcher(entry.name))
          DeliverEntry(ctx, kind, path);
        if (kind == kEntryFolder) subfolders.push_back(entry.name);
      } while (search.Next(entry));
    }
    if (ctx.showStatus) WriteStatus(*folder, status, false);
    if (depth >= kMaxWalkDepth) return;
    int fd = search.FolderFd();
    for (const std::string& name : subfolders) {
      path.assign(*folder).append(name).push_back(kNativeSeparator);
      ReadFolder(ctx, path, true, 1, FolderOpen{fd, name.c_str()}, depth + 1);
    }
    return;
  }

  if (ctx.showStatus) WriteStatus(*folder, status, false);
  if (!search.FirstInFolder(OpenForVisit(*folder, open), ctx.pattern, entry, ctx.needReadOnly))
    return;
  do {
    int kind = ClassifyEntry(entry, *folder, ctx.mask, path);
    DeliverEntry(ctx, kind, path);
    if (includeSubDirs && kind == kEntryFolder && depth < kMaxWalkDepth)
      ReadFolder(ctx, path, true, 0, FolderOpen{search.FolderFd(), entry.name.c_str()}, depth + 1);
  } while (search.Next(entry));
}

int ClassifyEntry(const platform::FindEntry& entry, const std::string& folder, uint32_t mask,
                  std::string& path) {
  bool passes = (entry.attributes & mask) == entry.attributes;
  if (entry.attributes & platform::kAttrDirectory) {
    if (!passes || entry.name == "." || entry.name == "..") return kEntryNone;
    path.assign(folder).append(entry.name).push_back(kNativeSeparator);
    return kEntryFolder;
  }
  if (!passes) return kEntryNone;
  path.assign(folder).append(entry.name);
  return kEntryFile;
}

void DeliverEntry(const PassContext& ctx, int kind, const std::string& path) {
  if (kind == kEntryNone) return;
  bool isFile = kind == kEntryFile;
  if (isFile ? ctx.reportFiles : ctx.reportFolders) {
    WalkState& w = Walk();
    int32_t& counter = isFile ? w.FileCounter : w.FolderCounter;
    if (counter < INT32_MAX) ++counter;
    const Target& t = isFile ? ctx.targets.files : ctx.targets.folders;
    switch (ctx.kind) {
      case 'L':
        if (t.list) ListAddItem(*t.list, path);
        break;
      case 'E':
        if (t.relay) t.relay->SetText(path);
        break;
      case 'B':
        if (t.buffer) {
          t.buffer->append(path);
          t.buffer->push_back('\0');
        }
        break;
      case 'A':
        if (t.array) {
          t.array->resize(static_cast<size_t>(counter) + 1);
          (*t.array)[static_cast<size_t>(counter)] = path;
        }
        break;
      default:
        break;
    }
  }
  if (ctx.showStatus) WriteStatus(path, ctx.targets.status, isFile);
}

void WriteStatus(const std::string& text, platform::TextRelay* target, bool isFile) {
  if (!target) return;
  if (isFile && LeadingNumber(target->Tag()) == 11) return;
  target->SetText(text);
}

}  // namespace dirreader
