#pragma once
// The files of a run that were recognised as a document or an archive and then could not be read,
// counted by reason. A plain file that cannot be read is not counted (it stays silent as always),
// nor is one whose reading was stopped. Counted as the run hands the files on (UnreadableFiles.h).
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "extract/ReadOutcome.h"

class UnreadableCounts {
 public:
  // Counts an outcome that says the file could not be read; the others are left alone.
  void Add(extract::ReadOutcome outcome);
  static bool Counts(extract::ReadOutcome outcome);

  uint64_t Total() const;
  // The reasons with their counts, the most frequent first (equal ones in the order of the enum);
  // none that did not occur.
  std::vector<std::pair<extract::ReadOutcome, uint64_t>> ByReason() const;

 private:
  static constexpr size_t kOutcomes = static_cast<size_t>(extract::ReadOutcome::Cancelled) + 1;
  std::array<std::atomic<uint64_t>, kOutcomes> m_counts{};
};
