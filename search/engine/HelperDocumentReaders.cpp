#include "search/engine/Extraction.h"

DocumentReaderFactory HelperDocumentReaders() {
  return [](const std::atomic<bool>*) { return std::unique_ptr<extract::DocumentReader>(); };
}
