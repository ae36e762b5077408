#pragma once
// The one reading of a document or an archive for a search: the listing's and the places' alike.
// With a store, an unchanged file is answered from it (its streams replayed into the sink, no
// helper started, nothing decompressed); anything else is read as without one and, where the
// reading came to a final end, kept for the next search.
#include <atomic>
#include <string_view>

#include "extract/ArchiveReader.h"
#include "extract/ContentSink.h"
#include "extract/Format.h"
#include "extract/ReadOutcome.h"

namespace textindex {

class TextStore;

// Bumped whenever a reader of documents or archives may hand on other streams for the same file.
inline constexpr uint32_t kExtractorVersion = 1;

struct ExtractionRequest {
  int fd = -1;
  extract::Format format = extract::Format::Plain;  // a document or an archive
  // The file's name, which names the one member of a single compressed file; empty: asked of the
  // descriptor.
  std::string_view fileName;
  const extract::ArchiveLimits* limits = nullptr;
  extract::DocumentReader* documents = nullptr;  // none: documents are not read (archives: bytes only)
  const std::atomic<bool>* cancel = nullptr;
};

// Reads the file into sink as DocumentReader::ReadDocument (a document) or extract::ReadArchive
// (an archive) would, consulting store first (none: no index).
extract::ReadOutcome ReadExtracted(TextStore* store, const ExtractionRequest& request, extract::ContentSink& sink);

}  // namespace textindex
