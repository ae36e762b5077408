#pragma once
// What a run prepares once from its criteria and shares with everything that reads files for it
// (the listing's scanners, what follows a hit, the printer of places): the search of the bytes and
// the look into documents and archives. A long text's search takes megabytes; it is made once.
#include "search/engine/ContentScanner.h"
#include "search/engine/Extraction.h"
#include "search/engine/SearchCriteria.h"

struct PreparedContent {
  PreparedSearch search;           // none: the run has no content test
  PreparedExtraction extraction;   // none: documents and archives are their bytes
};

// readers: where each scanner gets its reader of documents; none: the helper processes. index: the
// store of extracted text the run consults (none: no index).
PreparedContent PrepareContent(const SearchCriteria& criteria, DocumentReaderFactory readers = {},
                               std::shared_ptr<textindex::TextStore> index = {});
