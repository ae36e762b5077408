#include "extract/helper/HelperClient.h"
#include "search/engine/Extraction.h"

DocumentReaderFactory HelperDocumentReaders() {
  return [](const std::atomic<bool>* cancel) -> std::unique_ptr<extract::DocumentReader> {
    return std::make_unique<extract::helper::HelperClient>(extract::helper::DefaultHelperPath(), cancel);
  };
}
