#pragma once
// The text of a document as a reader sees it, for the helper process: formatting runs joined;
// paragraphs, cells and slides separated by line breaks; entities and character references
// decoded; headers, footers, footnotes, comments and slide notes included; field codes and
// deleted text left out; soft hyphens dropped; normalised to NFC. One Text stream per place (a
// slide, a sheet; the whole text of a word-processing document).
#include "extract/ContentSink.h"
#include "extract/Format.h"
#include "extract/ReadOutcome.h"

namespace extract {

// OpenDocument, flat OpenDocument, Office Open XML, EPUB and RTF (PDF is read by the helper's PDF
// library). fd is read with pread from offset 0 or through its own duplicate.
ReadOutcome ReadDocumentText(int fd, Format format, ContentSink& sink);

}  // namespace extract
