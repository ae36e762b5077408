#include "search/engine/ContentMatcher.h"

#include <climits>

#include "search/engine/ByteSearcher.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/TextForms.h"

bool FileContainsText(const std::string& path, std::string_view searchBytes, int32_t compareMode) {
  if (searchBytes.empty()) return true;
  // One scanner per thread: its search, prepared again only for other bytes or another mode, and
  // its buffer serve every file.
  struct Prepared {
    ContentScanner scanner;
    std::string bytes;
    int32_t mode = -1;
  };
  thread_local Prepared prepared;
  const int32_t mode = compareMode != 0 ? 1 : 0;
  if (prepared.mode != mode || prepared.bytes != searchBytes) {
    prepared.scanner.SetSearch(PrepareSearch({ByteTextForm(searchBytes, mode == 0)}));
    prepared.bytes.assign(searchBytes);
    prepared.mode = mode;
  }
  return prepared.scanner.FileContains(path);
}

int32_t InStrLong(int32_t start, std::string_view text, std::string_view find, int32_t compareMode) {
  if (start < 1) return 0;
  // Positions are 32-bit: a text beyond that is searched as far as they reach.
  if (text.size() > static_cast<size_t>(INT32_MAX)) text = text.substr(0, INT32_MAX);
  const size_t from = static_cast<size_t>(start) - 1;
  if (from >= text.size()) return 0;
  if (find.empty()) return start;
  // One search over the whole rest of the text: an occurrence across any piece border of the
  // 65535-character pieces is found, with the same result as a piecewise search.
  ByteSearcher searcher(find, compareMode);
  size_t at = searcher.Find(text.substr(from));
  return at == ByteSearcher::npos ? 0 : static_cast<int32_t>(from + at + 1);
}
