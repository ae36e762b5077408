#pragma once
// What a walk leaves out besides the name patterns and attributes: files outside a range of times
// of last change or of sizes, and folders it must not go into. None of it is set by default, and
// then the walk is what it was without it.
//
// Times and sizes are those of the entry's own lstat (a link's, not its target's: what the result
// row shows). They apply to every entry that is not a folder; folders are listed and entered as
// before, because a folder's own time and size say nothing about the files below it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EntryStatus.h"
#include "platform/core/Wildcard.h"

namespace dirreader {

class EntryFilter {
 public:
  // Kept: changed at or after this time (seconds since 1970, UTC).
  std::optional<int64_t> changedFrom;
  // Kept: changed before this time.
  std::optional<int64_t> changedBefore;
  // Kept: at least / at most this many bytes (both bounds included).
  std::optional<int64_t> minSize;
  std::optional<int64_t> maxSize;

  // Folder name patterns, ";"-separated, by the rules of the name patterns: a folder whose own
  // name matches one is neither listed nor entered. The start folder is always read.
  void SetSkipFolders(std::string_view patterns);
  bool SkipsFolder(std::string_view name) const;

  // A time or size bound is set: the walk needs the lstat of every entry that is not a folder.
  bool NeedsStatus() const { return changedFrom || changedBefore || minSize || maxSize; }
  // Whether a non-folder entry with this lstat is kept; one without (it vanished while it was
  // listed) is not, once a bound is set.
  bool Keeps(const std::optional<platform::EntryStatus>& status) const;
  // Nothing is set: the walk takes no notice of the filter.
  bool Empty() const { return !NeedsStatus() && m_skip.empty(); }

 private:
  std::vector<wildcard::Matcher> m_skip;
};

}  // namespace dirreader
