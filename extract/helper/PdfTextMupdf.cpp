// PDF text through MuPDF's structured text (ligatures expanded by the library, then folded
// again by PageText for fonts that map them to U+FB01 and the like).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <mupdf/fitz.h>
}
#include <unicode/uchar.h>

#include "extract/helper/PageText.h"
#include "extract/helper/PdfText.h"
#include "extract/helper/TinyPdf.h"

namespace extract::helper {
namespace {

// The resource store caches fonts and images between pages; a small one keeps the helper small.
constexpr size_t kStoreBytes = 64u << 20;

void Quiet(void*, const char*) {}

fz_context* Context() {
  static fz_context* ctx = [] {
    fz_context* c = fz_new_context(nullptr, nullptr, kStoreBytes);
    if (c) {
      fz_set_warning_callback(c, Quiet, nullptr);
      fz_set_error_callback(c, Quiet, nullptr);
      fz_register_document_handlers(c);
    }
    return c;
  }();
  return ctx;
}

// Whether the page draws ch over the letter `other` (at least half of ch's width along the line).
bool DrawnOver(const fz_stext_line& line, const fz_stext_char& ch, const fz_stext_char* other) {
  if (!other || !u_hasBinaryProperty(other->c, UCHAR_ALPHABETIC)) return false;
  auto along = [&line](fz_point p) { return p.x * line.dir.x + p.y * line.dir.y; };
  const float start = along(ch.quad.ll), end = along(ch.quad.lr);
  const float overlap = std::min(end, along(other->quad.lr)) - std::max(start, along(other->quad.ll));
  return end > start && overlap >= (end - start) / 2;
}

// One page's characters; lines and blocks end with a line break. A grave "`" drawn over the
// letter beside it is an accent (TeX's \`a), handed on as the modifier letter U+02CB that
// NormalText joins with its letter; one beside its neighbours stays a backquote.
void CollectPage(fz_stext_page* text, PageText& page) {
  for (fz_stext_block* block = text->first_block; block; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      const fz_stext_char* before = nullptr;
      for (fz_stext_char* ch = line->first_char; ch; before = ch, ch = ch->next) {
        const bool accent = ch->c == '`' && (DrawnOver(*line, *ch, ch->next) || DrawnOver(*line, *ch, before));
        page.Append(accent ? U'\u02CB' : static_cast<char32_t>(ch->c));
      }
      page.Append(U'\n');
    }
  }
}

// Appends page i's text to page; FZ_ERROR_NONE or the error the library raised (a damaged page
// may still have given part of its text).
int CollectPageAt(fz_context* ctx, fz_document* doc, int i, PageText& page) {
  fz_page* fzPage = nullptr;
  fz_stext_page* text = nullptr;
  int error = FZ_ERROR_NONE;
  fz_var(fzPage);
  fz_var(text);
  fz_try(ctx) {
    fzPage = fz_load_page(ctx, doc, i);
    fz_stext_options options{};
    text = fz_new_stext_page_from_page(ctx, fzPage, &options);
    CollectPage(text, page);
  }
  fz_always(ctx) {
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, fzPage);
  }
  fz_catch(ctx) { error = fz_caught(ctx); }
  return error;
}

int CountPages(fz_context* ctx, fz_document* doc, int& error) {
  int pages = -1;
  fz_var(pages);
  fz_try(ctx) { pages = fz_count_pages(ctx, doc); }
  fz_catch(ctx) { error = fz_caught(ctx); }
  return pages;
}

ReadOutcome Failure(int error) { return error == FZ_ERROR_MEMORY ? ReadOutcome::Overrun : ReadOutcome::Damaged; }

fz_stream* OpenStream(fz_context* ctx, FILE* file, int& error) {
  fz_stream* stream = nullptr;
  fz_var(stream);
  fz_try(ctx) { stream = fz_open_file_ptr_no_close(ctx, file); }
  fz_catch(ctx) {
    error = fz_caught(ctx);
    stream = nullptr;
  }
  return stream;
}

fz_document* OpenPdf(fz_context* ctx, fz_stream* stream, int& error) {
  fz_document* doc = nullptr;
  fz_var(doc);
  fz_try(ctx) { doc = fz_open_document_with_stream(ctx, "application/pdf", stream); }
  fz_catch(ctx) {
    error = fz_caught(ctx);
    doc = nullptr;
  }
  return doc;
}

// 1 when the document needs a password the empty one does not open, 0 when not, -1 on error.
int IsLocked(fz_context* ctx, fz_document* doc, int& error) {
  int locked = -1;
  fz_var(locked);
  fz_try(ctx) { locked = fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, "") ? 1 : 0; }
  fz_catch(ctx) {
    error = fz_caught(ctx);
    locked = -1;
  }
  return locked;
}

// Reads the document's pages into sink; Read, NoText, Damaged or Overrun.
ReadOutcome ReadPages(fz_context* ctx, fz_document* doc, const TextPlace& place, ContentSink& sink) {
  int error = FZ_ERROR_NONE;
  int pages = CountPages(ctx, doc, error);
  if (pages < 0) return Failure(error);
  PageStreams streams(sink, place);
  PageText page;
  for (int i = 0; i < pages; ++i) {
    error = CollectPageAt(ctx, doc, i, page);
    if (error == FZ_ERROR_MEMORY) return ReadOutcome::Overrun;
    if (!streams.Page(static_cast<uint32_t>(i + 1), page, error == FZ_ERROR_NONE)) return ReadOutcome::Read;
  }
  return streams.Outcome();
}

}  // namespace

ReadOutcome ReadPdfText(int fd, const TextPlace& place, ContentSink& sink) {
  fz_context* ctx = Context();
  if (!ctx) return ReadOutcome::Overrun;
  int own = dup(fd);
  if (own < 0) return ReadOutcome::Damaged;
  FILE* file = fdopen(own, "rb");
  if (!file) {
    close(own);
    return ReadOutcome::Damaged;
  }
  rewind(file);
  int error = FZ_ERROR_NONE;
  fz_stream* stream = OpenStream(ctx, file, error);
  fz_document* doc = stream ? OpenPdf(ctx, stream, error) : nullptr;
  ReadOutcome outcome = Failure(error);
  if (doc) {
    int locked = IsLocked(ctx, doc, error);
    if (locked < 0)
      outcome = Failure(error);
    else if (locked)
      outcome = ReadOutcome::Encrypted;
    else
      outcome = ReadPages(ctx, doc, place, sink);
  }
  fz_drop_document(ctx, doc);
  fz_drop_stream(ctx, stream);
  fclose(file);
  return outcome;
}

void WarmPdfLibrary() {
  fz_context* ctx = Context();
  if (!ctx) return;
  fz_stream* stream = nullptr;
  fz_var(stream);
  fz_try(ctx) {
    stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(kTinyPdf.data()), kTinyPdf.size());
  }
  fz_catch(ctx) { return; }
  int error = FZ_ERROR_NONE;
  if (fz_document* doc = OpenPdf(ctx, stream, error)) {
    struct Discard : ContentSink {
      bool Begin(StreamKind, const TextPlace&) override { return true; }
      bool Data(std::string_view) override { return true; }
      bool End() override { return true; }
    } discard;
    ReadPages(ctx, doc, TextPlace{}, discard);
    fz_drop_document(ctx, doc);
  }
  fz_drop_stream(ctx, stream);
}

const char* PdfLibraryName() { return "MuPDF " FZ_VERSION; }

}  // namespace extract::helper
