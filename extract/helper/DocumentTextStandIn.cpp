// Stands in for the office document reader where the build has none: the helper then reads PDFs
// only and answers NotOurs for every other document.
#include "extract/DocumentText.h"

namespace extract {

bool IsDocument(Format format) {
  return format == Format::Pdf || format == Format::OpenDocument || format == Format::FlatOpenDocument ||
         format == Format::OfficeOpenXml || format == Format::Epub || format == Format::Rtf;
}

ReadOutcome ReadDocumentText(int, Format, ContentSink&) { return ReadOutcome::NotOurs; }

}  // namespace extract
