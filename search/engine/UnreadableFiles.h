#pragma once
// The documents and archives of a run that could not be read, one by one with their reasons, as
// the content check hands them on: in walk order, on the thread that walks, between the entries it
// lists (so an output can put them where the file would have been listed). UnreadableCounts counts
// the same files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extract/ReadOutcome.h"

class UnreadableSink {
 public:
  virtual ~UnreadableSink() = default;
  virtual void Unreadable(const std::string& path, extract::ReadOutcome reason) = 0;
};

struct UnreadableFile {
  std::string path;
  extract::ReadOutcome reason;
};

// The first files of a run for a list to show; a run over a huge tree keeps no more than `most`,
// and says how many there were in all.
class UnreadableFiles : public UnreadableSink {
 public:
  static constexpr size_t kDefaultMost = 5000;
  explicit UnreadableFiles(size_t most = kDefaultMost) : m_most(most) {}

  void Unreadable(const std::string& path, extract::ReadOutcome reason) override;

  // In walk order.
  const std::vector<UnreadableFile>& Kept() const { return m_kept; }
  uint64_t Total() const { return m_total; }

 private:
  size_t m_most;
  std::vector<UnreadableFile> m_kept;
  uint64_t m_total = 0;
};
