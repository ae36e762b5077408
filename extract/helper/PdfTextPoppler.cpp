// PDF text through poppler's C++ interface (built for comparing the PDF libraries; the helper
// uses one of them).
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <poppler-version.h>

#include "extract/helper/PageText.h"
#include "extract/helper/PdfText.h"
#include "extract/helper/TinyPdf.h"

namespace extract::helper {
namespace {

// Installed as poppler's debug error function so that messages from parsing damaged documents are
// dropped instead of printed.
void Quiet(const std::string&, void*) {}

// poppler reads a document from memory or from a named file; the helper has only a descriptor.
bool ReadWhole(int fd, std::vector<char>& data) {
  struct stat st {};
  // An empty file, or one larger than INT_MAX bytes, is refused here because load_from_raw_data
  // takes an int length (the cast in ReadDocument).
  if (fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > INT_MAX) return false;
  data.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < data.size()) {
    // pread reads at an explicit offset, so the descriptor's own file position is neither needed
    // nor moved; end of file (0) or an error stops the loop, and a partial read is kept.
    ssize_t n = pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return done > 0;
}

ReadOutcome ReadDocument(const char* data, size_t size, const TextPlace& place, ContentSink& sink) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(data, static_cast<int>(size)));
  if (!doc) return ReadOutcome::Damaged;
  // A document that needs a password is reported as Encrypted without reading any page.
  if (doc->is_locked()) return ReadOutcome::Encrypted;
  int pages = doc->pages();
  PageStreams streams(sink, place);
  PageText page;
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<poppler::page> p(doc->create_page(i));
    // A page poppler cannot create is skipped; the following pages keep their numbers i + 1.
    if (!p) continue;
    poppler::ustring text = p->text();
    // poppler's ustring holds UTF-16 code units, so its buffer is viewed as char16_t without
    // conversion.
    page.AppendUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    // False means the sink wants no more, so the read ends as Read without the remaining pages.
    if (!streams.Page(static_cast<uint32_t>(i + 1), page, true)) return ReadOutcome::Read;
  }
  return streams.Outcome();
}

}  // namespace

ReadOutcome ReadPdfText(int fd, const TextPlace& place, ContentSink& sink) {
  poppler::set_debug_error_function(Quiet, nullptr);
  try {
    std::vector<char> data;
    if (!ReadWhole(fd, data)) return ReadOutcome::Damaged;
    return ReadDocument(data.data(), data.size(), place, sink);
  } catch (const std::bad_alloc&) {
    return ReadOutcome::Overrun;
  }
}

void WarmPdfLibrary() {
  poppler::set_debug_error_function(Quiet, nullptr);
  struct Discard : ContentSink {
    bool Begin(StreamKind, const TextPlace&) override { return true; }
    bool Data(std::string_view) override { return true; }
    bool End() override { return true; }
  } discard;
  // Runs one whole read of the built-in tiny PDF into a sink that accepts and drops everything, so
  // poppler's first-use setup has already happened.
  ReadDocument(kTinyPdf.data(), kTinyPdf.size(), TextPlace{}, discard);
}

const char* PdfLibraryName() { return "poppler-cpp " POPPLER_VERSION; }

}  // namespace extract::helper
