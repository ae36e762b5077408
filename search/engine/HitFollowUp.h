#pragma once
// Work the output of a run wants done for each file that holds the text, on the worker thread that
// found it, while the entry waits for its turn in walk order (the command line renders the file's
// places there, so that they too are found on every core). Each worker has its own; what it
// works out travels with the entry as its note.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "dirreader/FoundEntry.h"

class HitFollowUp {
 public:
  virtual ~HitFollowUp() = default;
  // entry holds the text; its first bytesWithoutHit bytes hold no whole occurrence. cancel is set
  // once the run stops.
  virtual void Listed(dirreader::FoundEntry& entry, uint64_t bytesWithoutHit, const std::atomic<bool>& cancel) = 0;
};

using HitFollowUpFactory = std::function<std::unique_ptr<HitFollowUp>()>;
