#pragma once
// The text layer of a PDF, one Text stream per page that has text (its place: the page number).
// Encrypted: Encrypted, without asking for a password. No text on any page: NoText. A file the
// library cannot open or read no page of: Damaged. Out of memory: Overrun.
#include "extract/ContentSink.h"
#include "extract/ReadOutcome.h"
#include "extract/TextPlace.h"

namespace extract::helper {

// Reads through its own duplicate of fd (sharing the file position; callers use pread).
ReadOutcome ReadPdfText(int fd, const TextPlace& place, ContentSink& sink);

// Reads a small built-in PDF once, so that the library has loaded what it loads lazily (fonts,
// CMaps) before the sandbox forbids opening files.
void WarmPdfLibrary();

// Which library reads PDFs in this build, for benchmarks and reports.
const char* PdfLibraryName();

}  // namespace extract::helper
