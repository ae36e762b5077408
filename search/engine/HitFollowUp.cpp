#include "search/engine/HitFollowUp.h"

#include <new>

void AttachFollowUp(HitFollowUp& followUp, ContentScanner& scanner) {
  if (followUp.LinesToKeep()) scanner.CountLines(*followUp.LinesToKeep());
  followUp.UseDocuments(scanner.Documents());
}

void FollowHit(HitFollowUp& followUp, const ContentScanner& scanner, dirreader::FoundEntry& entry,
               const std::atomic<bool>& cancel) {
  if (cancel.load(std::memory_order_relaxed)) return;
  try {
    followUp.Listed(entry, scanner.WhereHitsStart(), cancel);
  } catch (const std::bad_alloc&) {
    entry.note.reset();
  }
}
