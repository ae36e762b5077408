#pragma once
// Work the output of a run wants done for each file that holds the text, on the worker thread that
// found it, while the entry waits for its turn in walk order (the command line renders the file's
// places there, so that they too are found on every core). Each worker has its own; what it
// works out travels with the entry as its note.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "dirreader/FoundEntry.h"
#include "search/engine/ContentScanner.h"

class HitFollowUp {
 public:
  virtual ~HitFollowUp() = default;
  // How many line starts the content check keeps (ContentScanner::CountLines); none: it counts no
  // lines.
  virtual std::optional<unsigned> LinesToKeep() const { return std::nullopt; }
  // The worker's reader of documents (none: documents are not read), to be used instead of one
  // of its own: one helper process per worker.
  virtual void UseDocuments(extract::DocumentReader*) {}
  // entry holds the text; start tells where its hits can begin. cancel is set once the run stops.
  virtual void Listed(dirreader::FoundEntry& entry, const HitStart& start, const std::atomic<bool>& cancel) = 0;
};

using HitFollowUpFactory = std::function<std::unique_ptr<HitFollowUp>()>;

// Ties a follow-up to the scanner of its thread: the line starts it wants kept and the scanner's
// reader of documents.
void AttachFollowUp(HitFollowUp& followUp, ContentScanner& scanner);

// The follow-up's work for an entry the scanner just found to hold the text, unless the run was
// stopped. Without its note (out of memory) the output does the work itself, in its turn.
void FollowHit(HitFollowUp& followUp, const ContentScanner& scanner, dirreader::FoundEntry& entry,
               const std::atomic<bool>& cancel);
