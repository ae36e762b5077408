/*
 * Builds a factory that, on each call, makes a helper-process document reader at the default
 * helper path with the caller's cancel flag and the given per-document time.
 */
#include "extract/helper/HelperClient.h"
#include "search/engine/Extraction.h"

DocumentReaderFactory HelperDocumentReaders(uint32_t documentSeconds) {
  extract::helper::HelperOptions options;
  options.documentTime = std::chrono::seconds(documentSeconds);
  return [options](const std::atomic<bool>* cancel) -> std::unique_ptr<extract::DocumentReader> {
    return std::make_unique<extract::helper::HelperClient>(extract::helper::DefaultHelperPath(), cancel, options);
  };
}
