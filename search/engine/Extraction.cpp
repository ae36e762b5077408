/*
 * Builds the shared extraction of a run: none without a content test or with neither documents nor
 * archives, else the options, a search over the extracted-text forms, the readers and the index.
 */
#include "search/engine/Extraction.h"

#include "search/engine/FormSearcher.h"

PreparedExtraction PrepareExtraction(const SearchCriteria& criteria, DocumentReaderFactory readers,
                                     std::shared_ptr<textindex::TextStore> index) {
  if (!criteria.HasContentTest()) return {};
  if (!criteria.content.documents && !criteria.content.archives) return {};
  auto extraction = std::make_shared<Extraction>();
  extraction->options = criteria.content;
  if (!criteria.extractedForms.empty()) {
    auto text = std::make_shared<FormSearcher>();
    text->Prepare(criteria.extractedForms);
    extraction->text = std::move(text);
  } else {
    // The value lists search bytes only: a document (also inside an archive) is its bytes.
    extraction->options.documents = false;
    // With documents turned off only archives remain; when those are off too, no extraction is
    // made.
    if (!extraction->options.archives) return {};
  }
  extraction->readers = std::move(readers);
  extraction->index = std::move(index);
  return extraction;
}
