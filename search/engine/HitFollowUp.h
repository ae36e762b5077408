#pragma once
// Work the output of a run wants done for each file that holds the text, on the worker thread that
// found it, while the file is still open and the entry waits for its turn in walk order (the
// command line renders the file's places there, so that they too are found on every core). Each
// worker has its own; what it works out travels with the entry as its note.
//
// One search of one file: the listing opens the file, recognises its format and reads it up to its
// first hit; what follows goes on from there with the same descriptor and the same format. A
// document or an archive whose bytes do not hold the text is read by the follow-up itself, which
// keeps every place while it answers whether there is one: it is read once for both.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "dirreader/FoundEntry.h"
#include "extract/Format.h"
#include "extract/ReadOutcome.h"
#include "search/engine/ContentScanner.h"

// A file the listing has open.
struct ListedFile {
  int fd = -1;          // read with pread or after lseek: its position is anywhere
  uint64_t size = 0;    // as the listing read it
  // What the listing recognised it as (Plain: only its bytes are read); none where the run reads
  // neither documents nor archives, so the listing did not look.
  std::optional<extract::Format> format;
  HitStart start;        // where in its bytes the hits can begin (Listed only)
};

class HitFollowUp {
 public:
  virtual ~HitFollowUp() = default;
  // How many line starts the content check keeps (ContentScanner::CountLines); none: it counts no
  // lines.
  virtual std::optional<unsigned> LinesToKeep() const { return std::nullopt; }
  // The worker's reader of documents (none: documents are not read), to be used instead of one
  // of its own: one helper process per worker.
  virtual void UseDocuments(extract::DocumentReader*) {}
  // entry's bytes hold the text, file is still open. cancel is set once the run stops.
  virtual void Listed(dirreader::FoundEntry& entry, const ListedFile& file, const std::atomic<bool>& cancel) = 0;
  // Whether ReadExtracted is to read the next document or archive in place of the listing.
  virtual bool ReadsExtracted() const { return false; }
  // Reads file, a document or an archive (file.format) whose bytes do not hold the text, and does
  // its work on the way: true when its text or a member holds the text. outcome: how the reading
  // ended.
  virtual bool ReadExtracted(dirreader::FoundEntry& /*entry*/, const ListedFile& /*file*/,
                             const std::atomic<bool>& /*cancel*/, extract::ReadOutcome& outcome) {
    outcome = extract::ReadOutcome::NotOurs;
    return false;
  }
};

using HitFollowUpFactory = std::function<std::unique_ptr<HitFollowUp>()>;

// Ties a follow-up to the scanner of its thread: the scanner hands it each file that holds the
// text while the file is open, with the line starts it wants kept, and it reads documents through
// the scanner's reader.
void AttachFollowUp(HitFollowUp& followUp, ContentScanner& scanner);
