#pragma once
// The entries of a run in the order the walk found them, with the answers of their content
// checks. The owner (the thread that walks) appends at the tail and takes entries off the head
// once the head's answer is known, so entries leave in walk order whatever order the answers come
// in. Workers take runs of waiting entries and answer them. Bounded: at most `entries` entries and
// `pathBytes` bytes of their paths at once (one entry always fits).
//
// Thread-safe. A slot belongs to the owner until it is appended, then to the worker that takes it
// until its answer is set, then to the owner again.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "dirreader/FoundEntry.h"
#include "search/engine/ContentScanner.h"

// At most this many entries and bytes of their paths at once.
struct WalkOrderLimits {
  size_t entries = 4096;
  size_t pathBytes = 4 << 20;
};

class WalkOrderBuffer {
 public:
  using Limits = WalkOrderLimits;
  // The most entries of one folder a worker takes at once.
  static constexpr size_t kFolderRun = 8;

  explicit WalkOrderBuffer(Limits limits = {});
  WalkOrderBuffer(const WalkOrderBuffer&) = delete;
  WalkOrderBuffer& operator=(const WalkOrderBuffer&) = delete;

  // An entry that leaves the buffer for the output: listed, or (with a reason) a document or an
  // archive that could not be read.
  struct Handed {
    dirreader::FoundEntry entry;
    std::optional<extract::ReadOutcome> unreadable;
  };

  // --- The owner ---------------------------------------------------------------------------------
  // Appends an entry: one to check, or (check false: a folder) one that is known not to be listed.
  // False when the buffer is full; the entry is then left as it was.
  bool Append(dirreader::FoundEntry& entry, bool check);
  // Moves the entries at the head whose answers are known out of the buffer, the listed and the
  // unreadable ones to `handed`. Stops at an entry that could not be checked for want of descriptors or memory, and
  // then returns false with its path in `failed` (the entry stays at the head). wakeAll: every
  // idle worker is woken while entries wait (the owner is about to wait, or yields).
  bool TakeAnswered(std::vector<Handed>& handed, std::string& failed, bool wakeAll);
  bool Empty() const;
  // Waits at most `slice` for the head's answer and a batch of further answers (or the last one).
  void WaitForAnswers(std::chrono::milliseconds slice);
  // The workers' TakeRun returns false from now on.
  void Close();

  // --- The workers -------------------------------------------------------------------------------
  struct Run {
    uint64_t index[kFolderRun];
    size_t count = 0;
  };
  // Blocks until entries wait to be checked, then hands out a run of them: up to kFolderRun of
  // one folder, so that the folder is looked up once, but no more than a worker's share of what
  // waits, so that a few large files are spread. False once closed.
  bool TakeRun(Run& run);
  // The entry of a slot of a run taken by this worker, until it is answered.
  dirreader::FoundEntry& EntryAt(uint64_t index) { return m_slots[index % m_slots.size()].entry; }
  // unreadable: why a file that is not listed could not be read (ContentScanner::Unreadable).
  void Answer(uint64_t index, FileAnswer answer, std::optional<extract::ReadOutcome> unreadable = {});
  // How many workers take runs (a resting one does not): the wake-up rule and the shares count them.
  void SetActiveWorkers(int change);

 private:
  enum class State : uint8_t { Waiting, Checking, Listed, NotListed, Failed };
  struct Slot {
    dirreader::FoundEntry entry;
    State state = State::Waiting;
    std::optional<extract::ReadOutcome> unreadable;
  };

  bool HeadKnown() const;  // under m_mutex
  void WakeFor(bool all);  // under m_mutex

  const Limits m_limits;
  std::vector<Slot> m_slots;
  // Entries m_head .. m_tail - 1 are in the buffer; m_next is the first one no worker has taken.
  uint64_t m_head = 0, m_tail = 0, m_next = 0;
  size_t m_pathBytes = 0;
  uint64_t m_answered = 0;
  uint64_t m_wakeAt = 0;  // the owner waits for this many answers
  bool m_ownerWaiting = false;
  unsigned m_idle = 0;    // workers waiting in TakeRun
  int m_active = 0;
  bool m_closed = false;
  mutable std::mutex m_mutex;
  std::condition_variable m_work;  // entries to check, or closed
  std::condition_variable m_done;  // answers for the waiting owner
};
