#pragma once
// What a run prepares for looking into documents and archives, shared by its scanners without a
// copy: which of the two are looked into, the search of extracted text, and where each scanner gets
// its reader of documents.
#include <atomic>
#include <functional>
#include <memory>

#include "extract/ArchiveReader.h"
#include "search/engine/SearchCriteria.h"
#include "search/engine/TextMatcher.h"

namespace textindex {
class TextStore;
}

// Makes the reader of documents of one scanner (one per worker thread, made when its first
// document comes). cancel, when set, ends a reading at once. Null: documents are not read.
using DocumentReaderFactory =
    std::function<std::unique_ptr<extract::DocumentReader>(const std::atomic<bool>* cancel)>;

// The helper processes beside the program, one per worker, each document bounded by
// documentSeconds of the helper's processor time.
DocumentReaderFactory HelperDocumentReaders(uint32_t documentSeconds = extract::kDocumentSeconds);

struct Extraction {
  ContentOptions options;
  std::shared_ptr<const TextMatcher> text;  // the search of extracted text; null: none
  DocumentReaderFactory readers;
  extract::ArchiveLimits limits;
  std::shared_ptr<textindex::TextStore> index;  // the store of extracted text; none: no index
};
using PreparedExtraction = std::shared_ptr<const Extraction>;

// None when the criteria have no content test (a name-only search opens nothing) or look into
// neither documents nor archives. index: the store consulted before a document or an archive is read.
PreparedExtraction PrepareExtraction(const SearchCriteria& criteria, DocumentReaderFactory readers,
                                     std::shared_ptr<textindex::TextStore> index = {});
