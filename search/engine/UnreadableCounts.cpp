/*
 * Tallies read outcomes in one relaxed atomic counter per enum value, so threads add without a
 * lock; Add filters through Counts, while Total and ByReason only read.
 */
#include "search/engine/UnreadableCounts.h"

#include <algorithm>

using extract::ReadOutcome;

bool UnreadableCounts::Counts(ReadOutcome outcome) {
  // The bound keeps the cast index inside m_counts, so any value past Cancelled is dropped.
  return outcome != ReadOutcome::Read && outcome != ReadOutcome::NotOurs && outcome != ReadOutcome::Cancelled &&
         static_cast<size_t>(outcome) < kOutcomes;
}

void UnreadableCounts::Add(ReadOutcome outcome) {
  if (Counts(outcome)) m_counts[static_cast<size_t>(outcome)].fetch_add(1, std::memory_order_relaxed);
}

uint64_t UnreadableCounts::Total() const {
  uint64_t total = 0;
  for (const auto& count : m_counts) total += count.load(std::memory_order_relaxed);
  return total;
}

std::vector<std::pair<ReadOutcome, uint64_t>> UnreadableCounts::ByReason() const {
  std::vector<std::pair<ReadOutcome, uint64_t>> out;
  for (size_t i = 0; i < kOutcomes; ++i)
    if (uint64_t n = m_counts[i].load(std::memory_order_relaxed)) out.emplace_back(static_cast<ReadOutcome>(i), n);
  // Stable, so equal counts keep the enum order in which out was filled.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}
