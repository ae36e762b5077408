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

// A document of any format by its row's reader (FormatTable.h); NotOurs for a format that is no
// document. fd is read with pread from offset 0 or through its own duplicate.
ReadOutcome ReadDocumentText(int fd, Format format, ContentSink& sink);

// PDFs are read by a PDF library that only the helper links (extract/helper/PdfText.h), so that no
// PDF parser is ever part of the program. The helper names its reader here as it starts; in any
// other process a PDF reads as NotOurs.
using PdfTextReader = ReadOutcome (*)(int fd, const TextPlace& place, ContentSink& sink);
void UsePdfReader(PdfTextReader reader);

}  // namespace extract
