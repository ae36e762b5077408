#pragma once
// The folder walk behind CBApiDir::ReadContens: one pattern pass over a folder (and, if asked, its
// subfolders), classifying every entry by its attributes and handing the kept ones to a delivery
// target: an entry sink (the reader's events, as a FoundEntry), a sorted list, a buffer of
// NUL-terminated paths or an array with slots 1..n. The stop request and the counters are those of
// the WalkState the caller hands in (its reader's own).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dirreader/Delivery.h"
#include "dirreader/EntryFilter.h"
#include "dirreader/EntrySink.h"
#include "dirreader/WalkState.h"
#include "platform/core/DirSearch.h"
#include "platform/core/SortedStringList.h"
#include "platform/core/TextRelay.h"
#include "platform/core/Wildcard.h"

namespace dirreader {

// How a pass takes a folder apart. With a pattern other than "*.*" and subfolders, one listing of
// each folder gives its matches (delivered at once) and its subfolders (entered after them); else
// the listing holds the matches only, and a folder among them is entered right after delivery.
enum class PassMode : uint8_t { Matches, MatchesThenSubfolders };

// What ClassifyEntry makes of an entry.
enum class EntryClass : uint8_t { None, File, Folder };

// Folder descriptors a walk keeps open besides the start folder's: those of the deepest levels.
// A level above them is opened again (and checked to be the same folder) when the walk climbs back
// to it, so a tree of any depth is walked within a few descriptors. Where the process runs out of
// descriptors the walk keeps fewer, down to the start folder and the level being read; where even
// those cannot be had, it stops and says where (WalkState::CutAt).
constexpr size_t kOpenLevels = 16;

// Where one kind of entry goes; at most one member is set. Kind "B" with no buffer only counts.
struct Target {
  EntrySink* sink = nullptr;                        // "E"
  platform::SortedStringList* list = nullptr;       // "L"
  std::string* buffer = nullptr;                    // "B"
  std::vector<std::string>* array = nullptr;        // "A"
  bool Present() const { return sink || list || buffer || array; }
};

struct WalkTargets {
  Target files;
  Target folders;
  platform::TextRelay* status = nullptr;  // none: no status texts
  bool statusFoldersOnly = false;         // the status relay is tagged 11: no file texts
};

// The allowed attribute bits from the four attribute filters of the control.
uint32_t AttributeMask(bool readOnly, bool hidden, bool system, bool archiv);

// One pattern pass. kind: 'E', 'L', 'B' or 'A' (either case); mask: from AttributeMask; state:
// the read's stop request and counters; filter: times, sizes and folders to skip (none by default).
void ReadPattern(const std::string& folder, const std::string& pattern, bool includeSubDirs,
                 const WalkTargets& targets, char kind, uint32_t mask, WalkState& state,
                 const EntryFilter& filter = EntryFilter());

// The values that stay the same over one pattern pass.
struct PassContext {
  WalkState* state = nullptr;  // the read's own; set by ReadPattern
  std::string pattern;
  wildcard::Matcher matcher;  // the pattern, prepared
  WalkTargets targets;
  bool reportFiles = false;
  bool reportFolders = false;
  bool showStatus = false;
  std::optional<Delivery> delivery;  // none for an unknown kind letter: entries are only counted
  uint32_t mask = 0;  // with the bits above the four filters added
  bool needReadOnly = false;
  EntryFilter filter;
};

// One folder visit and, with includeSubDirs, the visits of its subfolders, depth-first in listing
// order. Each folder is listed completely before the walk goes below it, so the memory of a walk
// is the path and the rest of the listings of the folders above the one being read.
void ReadFolder(const PassContext& ctx, const std::string& folder, bool includeSubDirs,
                PassMode passMode);

// Class of an entry of `folder` (which ends with the separator) and the path to deliver for it.
EntryClass ClassifyEntry(const platform::FindEntry& entry, const std::string& folder, uint32_t mask,
                         std::string& path);

// Hands a classified entry (with what the walk found of it) to its target and to the status.
void DeliverEntry(const PassContext& ctx, EntryClass cls, const std::string& path,
                  const platform::FindEntry& found);

// Writes a status text; file texts are left out where the status shows folders only.
void WriteStatus(const PassContext& ctx, const std::string& text, bool isFile);

}  // namespace dirreader
