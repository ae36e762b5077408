#pragma once
// The worker threads of a run's content checks. Each worker has a scanner of its own (its buffer
// and kept folders) over the run's one prepared search, takes runs of entries from the run's
// WalkOrderBuffer and answers them. A worker that reads from the disk mostly waits for it: while
// the files come from the disk (their first piece was not in the page cache) the pool grows, up to
// the most its threads allow, so that the disk has several reads waiting at once; the added
// workers rest again once the files come from the cache.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "search/engine/ContentScanner.h"
#include "search/engine/Extraction.h"
#include "search/engine/HitFollowUp.h"
#include "search/engine/WalkOrderBuffer.h"

// How many threads check the files of a run.
struct CheckThreads {
  // While files come from the disk, the default pool grows to this many.
  static constexpr unsigned kDiskWorkers = 16;

  unsigned first = 0;  // workers started with the run; none: each file is checked on the walk's thread
  unsigned most = 0;   // the pool never has more

  // One per processor this process may use (one processor: no pool); up to kDiskWorkers while
  // files come from the disk.
  static CheckThreads Default();
  // What a user asked for: n threads, never more. One thread is the walk's own: no pool.
  static CheckThreads Exactly(unsigned n);

  bool Pooled() const { return first > 0; }
};

class CheckPool {
 public:
  // Starts threads.first workers (as many as the system gives; none is no failure: the run then
  // checks inline). cancel: set once the run stops; a worker gives its file up at the next piece.
  // followUp (when given) makes each worker's follow-up of the files that hold the text.
  CheckPool(WalkOrderBuffer& entries, PreparedSearch search, CheckThreads threads,
            const std::atomic<bool>& cancel, PreparedExtraction extraction = {},
            HitFollowUpFactory followUp = {});
  // Closes the buffer to the workers and waits for them.
  ~CheckPool();
  CheckPool(const CheckPool&) = delete;
  CheckPool& operator=(const CheckPool&) = delete;

  unsigned Workers() const { return static_cast<unsigned>(m_threads.size()); }
  // Adds a worker when files came from the disk since the last one was added (owner only).
  void GrowWhileFromDisk();

 private:
  // added: a worker the pool added for the disk, which rests while files come from the cache.
  void Work(bool added);
  bool StartWorker(bool added);
  bool FromDisk() const;
  // Rests while files come from the cache; false once the pool closes.
  bool RestWhileFromCache();
  void NoteAnswer(bool cold);

  WalkOrderBuffer& m_entries;
  const PreparedSearch m_search;
  const PreparedExtraction m_extraction;
  const std::atomic<bool>& m_cancel;
  const HitFollowUpFactory m_followUp;
  unsigned m_most;
  std::vector<std::thread> m_threads;

  // Counted without a lock (one more lock per file costs more than the count); the mutex guards
  // the resting workers' wait.
  std::atomic<uint64_t> m_answered{0};
  std::atomic<uint64_t> m_coldReads{0};       // files whose first piece had to come from the disk
  std::atomic<uint64_t> m_lastColdAnswer{0};  // m_answered after the last of them
  uint64_t m_coldReadsGrown = 0;              // m_coldReads at the last growth (owner only)
  std::mutex m_mutex;
  std::condition_variable m_disk;  // files come from the disk again, or closing
  bool m_closing = false;
  unsigned m_resting = 0;
};
