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
  // entry holds the text; start tells where its hits can begin. cancel is set once the run stops.
  virtual void Listed(dirreader::FoundEntry& entry, const HitStart& start, const std::atomic<bool>& cancel) = 0;
};

using HitFollowUpFactory = std::function<std::unique_ptr<HitFollowUp>()>;
