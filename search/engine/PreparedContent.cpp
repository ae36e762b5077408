/*
 * Prepares a run's content search and extraction once; without a content test both stay empty.
 */
#include "search/engine/PreparedContent.h"

PreparedContent PrepareContent(const SearchCriteria& criteria, DocumentReaderFactory readers,
                               std::shared_ptr<textindex::TextStore> index) {
  if (!criteria.HasContentTest()) return {};
  // Without a given factory, each scanner reads documents through a helper process limited to the
  // criteria's document seconds.
  if (!readers) readers = HelperDocumentReaders(criteria.content.documentSeconds);
  return {PrepareSearch(criteria.forms), PrepareExtraction(criteria, std::move(readers), std::move(index))};
}
