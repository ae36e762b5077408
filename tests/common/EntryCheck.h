#pragma once
// The check a search run makes of one entry when it checks on the walk's thread: the criteria's
// forms prepared once, one scanner that keeps the folders of the last files open.
#include <string>

#include "dirreader/FoundEntry.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/SearchCriteria.h"

class EntryCheck {
 public:
  explicit EntryCheck(const SearchCriteria& criteria)
      : m_everyEntry(!criteria.HasContentTest()),
        m_scanner(PrepareSearch(criteria.forms), ScannerOptions{.keepFolders = true}) {}

  // An entry by its path as the walk delivers it (a folder's path ends with "/"); with the walk's
  // attributes, as the walk found it.
  bool IsListed(const std::string& path, uint32_t attributes = 0) {
    if (m_everyEntry) return true;
    const bool folder = !path.empty() && path.back() == '/';
    dirreader::FoundEntry entry = attributes ? dirreader::FoundEntry::FromWalk(path, attributes)
                                             : dirreader::FoundEntry::FromTyp(path, folder ? 1 : 0);
    return m_scanner.Check(entry) == FileAnswer::Holds;
  }

  ContentScanner& Scanner() { return m_scanner; }

 private:
  bool m_everyEntry;
  ContentScanner m_scanner;
};
