#include "search/engine/PreparedContent.h"

PreparedContent PrepareContent(const SearchCriteria& criteria, DocumentReaderFactory readers) {
  if (!criteria.HasContentTest()) return {};
  if (!readers) readers = HelperDocumentReaders(criteria.content.documentSeconds);
  return {PrepareSearch(criteria.forms), PrepareExtraction(criteria, std::move(readers))};
}
