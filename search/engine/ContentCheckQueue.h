#pragma once
// The content test of a search run on every core. The run's EnumFilenames handler hands each entry
// to Add and returns, so the walk goes on while a pool of worker threads (each with its own
// scanner and buffer) reads the files ahead. Entries come out strictly in the order they went in,
// and only once the answer of the entry at the head is known: Deliver is called on the owner's
// thread for each listed entry, from Add, from the yields to the window (the queue hooks into
// them while it lives) and from Finish. The answers are those of ContentTest, whatever the number
// of workers.
//
// The queue is bounded (kMaxFiles entries, kMaxPathBytes of their paths): when it is full, Add
// waits for the head while the window keeps pumping its events. Once Stopped returns true (the
// reader's Cancel: Stop, New search, closing, the row limit set in Deliver), the workers give up
// their files at the next piece they read and nothing is delivered any more.
//
// A worker that reads from the disk mostly waits for it. While the files a pool reads are not in
// the page cache, it grows up to kDiskWorkers workers, so that the disk has several reads waiting
// at once; the added workers rest again once the files come from the cache.
//
// With no workers there is no pool: Add tests the entry itself and delivers it at once, exactly as
// a ContentTest in the handler does; so does a run without a content test, which opens no file.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "search/engine/SearchCriteria.h"

class ContentCheckQueue {
 public:
  using Deliver = std::function<void(const std::string& path, int16_t typ)>;
  using Stopped = std::function<bool()>;

  static constexpr size_t kMaxFiles = 4096;
  static constexpr size_t kMaxPathBytes = 4 << 20;
  static constexpr unsigned kDiskWorkers = 16;

  // The worker count for a number of threads the user asked for: one thread is no pool.
  static unsigned WorkersFor(unsigned threads) { return threads > 1 ? threads : 0; }

  ContentCheckQueue(SearchCriteria criteria, unsigned workers, Deliver deliver, Stopped stopped);
  // Stops the workers and waits for them; whatever was not delivered is dropped.
  ~ContentCheckQueue();
  ContentCheckQueue(const ContentCheckQueue&) = delete;
  ContentCheckQueue& operator=(const ContentCheckQueue&) = delete;

  const SearchCriteria& Criteria() const { return m_criteria; }
  unsigned Workers() const { return static_cast<unsigned>(m_threads.size()); }

  // An entry of the walk, with CBApiDir::EntryAttributes (0 when unknown).
  void Add(std::string path, int16_t typ, uint32_t walkAttributes);
  // Delivers the entries at the head whose answers are known.
  void DeliverReady();
  // After the walk: waits for the remaining answers and delivers them, unless stopped.
  void Finish();

 private:
  enum class State : uint8_t { Waiting, Checking, Listed, NotListed };
  struct Slot {
    std::string path;
    uint32_t attributes = 0;
    int16_t typ = 0;
    State state = State::Waiting;
  };

  // added: a worker the pool added for the disk, which rests while files come from the cache.
  void Work(bool added);
  // Whether workers run; without them Add tests each entry itself. Only the owner grows the pool.
  bool Pooled() const { return !m_threads.empty(); }
  // As many as the system gives, up to workers; none leaves a run without a test (it runs inline).
  void StartWorkers(unsigned workers);
  bool FromDisk() const;  // under m_mutex
  // Under m_mutex: whether files came from the disk since the last added worker and the pool may
  // grow; counts the worker that AddWorkerForDisk then starts (owner only, not under m_mutex).
  bool WantWorkerForDisk();
  void AddWorkerForDisk();
  bool CheckStopped();
  bool HeadKnown() const;  // under m_mutex
  // Under m_mutex: moves the entries at the head whose answers are known to m_taken.
  void TakeKnown();
  // Under m_mutex: wakes a sleeping worker when it pays (see the .cpp).
  void WakeWorkers(bool all);
  // Delivers m_taken in order (owner only, not under m_mutex).
  void DeliverTaken();
  // Waits a while for answers, then lets the window pump its events; false once stopped.
  bool WaitForAnswers();

  const SearchCriteria m_criteria;
  Deliver m_deliver;
  Stopped m_stopped;
  // The test of the run: without a pool it tests every entry, with one it holds the prepared
  // search that the workers' tests share.
  std::unique_ptr<ContentTest> m_test;

  // Entries m_head .. m_tail - 1 are queued at index % kMaxFiles; m_next is the first one no
  // worker has taken yet. A slot belongs to the owner until it is queued, then to the worker that
  // takes it until its answer is set, then to the owner again.
  std::vector<Slot> m_slots;
  uint64_t m_head = 0;
  uint64_t m_tail = 0;
  uint64_t m_next = 0;
  size_t m_pathBytes = 0;
  uint64_t m_answered = 0;  // answers the workers gave
  uint64_t m_wakeAt = 0;    // the owner waits for this many answers
  bool m_ownerWaiting = false;
  unsigned m_idle = 0;      // workers waiting for entries
  unsigned m_resting = 0;   // added workers resting while files come from the cache
  unsigned m_workerCount = 0;
  unsigned m_maxWorkers = 0;
  uint64_t m_coldReads = 0;        // files whose first piece had to come from the disk
  uint64_t m_lastColdAnswer = 0;   // m_answered after the last of them
  uint64_t m_coldReadsGrown = 0;   // owner's note of m_coldReads at the last growth
  bool m_closing = false;
  std::mutex m_mutex;
  std::condition_variable m_work;  // entries to check, or closing
  std::condition_variable m_done;  // the head's answer is known
  std::condition_variable m_disk;  // files come from the disk again, or closing

  struct Taken {
    std::string path;
    int16_t typ;
  };
  std::vector<Taken> m_taken;  // known at the head, to deliver (owner only)
  size_t m_takenNext = 0;
  std::atomic<bool> m_cancel{false};  // what the workers' scanners ask between pieces
  bool m_stoppedSeen = false;
  bool m_delivering = false;
  unsigned m_addsSinceYield = 0;
  std::function<void()> m_earlierYield;
  std::vector<std::thread> m_threads;
};
