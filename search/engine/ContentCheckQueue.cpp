#include "search/engine/ContentCheckQueue.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/core/Hooks.h"
#include "platform/core/PathSplit.h"
#include "platform/core/PrivateDescriptors.h"

namespace {
// How long a handler waits for answers before it lets the window pump its events and asks
// Stopped again.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
// Waking a thread costs about as much as testing a small file: a sleeping worker is woken when
// this many entries wait (or when every worker sleeps), and a handler waiting on a full queue
// comes back for this many answers rather than for each.
constexpr uint64_t kWakeBatch = 16;
constexpr uint64_t kAnswerBatch = 64;
// The handler lets the window pump its events after this many entries, as the test of each file
// did on the window's thread.
constexpr unsigned kAddsPerYield = 16;
// The most entries of one folder a worker takes at once.
constexpr uint64_t kFolderRun = 8;
// Files come from the cache again once this many answers in a row needed no disk read.
constexpr uint64_t kCacheStreak = 256;

// What the scanner never opens: a folder as the walk delivers it.
bool IsFolderPath(const std::string& path) { return path.empty() || path.back() == '/'; }
}  // namespace

ContentCheckQueue::ContentCheckQueue(SearchCriteria criteria, unsigned workers, Deliver deliver,
                                     Stopped stopped)
    : m_criteria(std::move(criteria)), m_deliver(std::move(deliver)), m_stopped(std::move(stopped)) {
  // Prepared here once: the workers share its search.
  m_test = std::make_unique<ContentTest>(m_criteria);
  if (workers > 0 && m_criteria.HasContentTest()) StartWorkers(workers);
  if (!Pooled()) {
    if (m_stopped) m_test->SetCancel(m_stopped);
    return;
  }
  m_earlierYield = platform::SetYieldHook([this] {
    DeliverReady();
    if (m_earlierYield) m_earlierYield();
  });
}

void ContentCheckQueue::StartWorkers(unsigned workers) {
  m_maxWorkers = std::max(workers, kDiskWorkers);
  m_threads.reserve(m_maxWorkers);
  m_slots.resize(kMaxFiles);
  for (unsigned i = 0; i < workers; ++i) {
    try {
      std::lock_guard lock(m_mutex);
      m_threads.emplace_back([this] { Work(false); });
      ++m_workerCount;
    } catch (const std::system_error&) {
      // No more threads to be had (a limit on processes): the ones there are do the work, and
      // none is added for the disk later.
      m_maxWorkers = m_workerCount;
      break;
    }
  }
}

ContentCheckQueue::~ContentCheckQueue() {
  if (!Pooled()) return;
  m_cancel.store(true);
  {
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_work.notify_all();
  m_disk.notify_all();
  for (std::thread& t : m_threads) t.join();
  platform::SetYieldHook(std::move(m_earlierYield));
}

void ContentCheckQueue::Work(bool added) {
  platform::UsePrivateDescriptorTable();
  ContentTest test(ContentTest::SharingSearchOf{*m_test});
  test.SetYields(false);
  test.SetCancel([this] { return m_cancel.load(std::memory_order_relaxed); });
  bool cold = false;
  test.SetColdReadNotice([&cold] { cold = true; });
  std::unique_lock lock(m_mutex);
  for (;;) {
    while (added && !m_closing && !FromDisk()) {
      ++m_resting;
      m_disk.wait(lock);
      --m_resting;
    }
    while (!m_closing && m_next >= m_tail) {
      ++m_idle;
      m_work.wait(lock);
      --m_idle;
    }
    if (m_closing) return;
    if (added && !FromDisk()) continue;
    // A run of entries in one folder goes to one worker, so that the folder is looked up once for
    // it; but no more than its share of what waits, so that a few large files are spread.
    const uint64_t first = m_next;
    const uint64_t share = (m_tail - first) / std::max(1u, m_workerCount - m_resting);
    const uint64_t run = std::clamp<uint64_t>(share, 1, kFolderRun);
    uint64_t end = first + 1;
    if (m_slots[first % kMaxFiles].state == State::Waiting) {
      const std::string_view folder = platform::ParentFolder(m_slots[first % kMaxFiles].path);
      while (end < m_tail && end - first < run) {
        const Slot& next = m_slots[end % kMaxFiles];
        if (next.state != State::Waiting || platform::ParentFolder(next.path) != folder) break;
        ++end;
      }
    }
    m_next = end;
    for (uint64_t index = first; index < end; ++index) {
      Slot& slot = m_slots[index % kMaxFiles];
      if (slot.state != State::Waiting) continue;
      slot.state = State::Checking;
      lock.unlock();
      cold = false;
      const bool listed =
          !m_cancel.load(std::memory_order_relaxed) && test.IsListed(slot.path, slot.attributes);
      lock.lock();
      slot.state = listed ? State::Listed : State::NotListed;
      ++m_answered;
      if (cold) {
        ++m_coldReads;
        m_lastColdAnswer = m_answered;
        if (m_resting > 0) m_disk.notify_all();
      }
      if (m_ownerWaiting && (m_answered >= m_wakeAt || m_next >= m_tail)) m_done.notify_one();
    }
  }
}

bool ContentCheckQueue::FromDisk() const {
  return m_coldReads > 0 && m_answered - m_lastColdAnswer < kCacheStreak;
}

bool ContentCheckQueue::WantWorkerForDisk() {
  if (m_coldReads == m_coldReadsGrown || m_workerCount >= m_maxWorkers) return false;
  m_coldReadsGrown = m_coldReads;
  ++m_workerCount;
  return true;
}

void ContentCheckQueue::AddWorkerForDisk() {
  try {
    m_threads.emplace_back([this] { Work(true); });
  } catch (const std::system_error&) {
    // No thread to be had: the workers there are go on alone.
    std::lock_guard lock(m_mutex);
    m_maxWorkers = --m_workerCount;
  }
}

bool ContentCheckQueue::CheckStopped() {
  if (!m_stoppedSeen && m_stopped && m_stopped()) {
    m_stoppedSeen = true;
    m_cancel.store(true);
  }
  return m_stoppedSeen;
}

bool ContentCheckQueue::HeadKnown() const {
  if (m_head == m_tail) return false;
  const State s = m_slots[m_head % kMaxFiles].state;
  return s == State::Listed || s == State::NotListed;
}

void ContentCheckQueue::TakeKnown() {
  while (HeadKnown()) {
    Slot& slot = m_slots[m_head % kMaxFiles];
    m_pathBytes -= slot.path.size();
    if (slot.state == State::Listed) m_taken.push_back(Taken{std::move(slot.path), slot.typ});
    ++m_head;
  }
}

void ContentCheckQueue::WakeWorkers(bool all) {
  if (m_idle == 0 || m_next >= m_tail) return;
  if (all) m_work.notify_all();
  else if (m_idle + m_resting == m_workerCount || m_tail - m_next >= kWakeBatch) m_work.notify_one();
}

void ContentCheckQueue::DeliverTaken() {
  if (m_delivering) return;  // a delivery that yielded: the one going on goes on with these
  m_delivering = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_delivering};
  while (m_takenNext < m_taken.size()) {
    if (CheckStopped()) break;
    // Moved out: a yield inside the delivery may take more entries and grow m_taken.
    Taken entry = std::move(m_taken[m_takenNext++]);
    m_deliver(entry.path, entry.typ);
  }
  m_taken.clear();
  m_takenNext = 0;
}

bool ContentCheckQueue::WaitForAnswers() {
  if (CheckStopped()) return false;
  {
    std::unique_lock lock(m_mutex);
    WakeWorkers(true);
    m_wakeAt = m_answered + kAnswerBatch;
    m_ownerWaiting = true;
    m_done.wait_for(lock, kWaitSlice, [this] {
      return m_head == m_tail || (HeadKnown() && (m_answered >= m_wakeAt || m_next >= m_tail));
    });
    m_ownerWaiting = false;
  }
  platform::YieldToEvents();
  return !CheckStopped();
}

void ContentCheckQueue::Add(std::string path, int16_t typ, uint32_t walkAttributes) {
  if (!Pooled()) {
    if (m_test->IsListed(path, walkAttributes)) m_deliver(path, typ);
    return;
  }
  if (CheckStopped()) return;
  for (;;) {
    bool added = false;
    bool grow = false;
    {
      std::lock_guard lock(m_mutex);
      grow = WantWorkerForDisk();
      TakeKnown();
      const bool room = m_tail - m_head < kMaxFiles &&
                        (m_head == m_tail || m_pathBytes + path.size() <= kMaxPathBytes);
      if (room) {
        Slot& slot = m_slots[m_tail % kMaxFiles];
        const bool folder = IsFolderPath(path);
        m_pathBytes += path.size();
        slot.path = std::move(path);
        slot.attributes = walkAttributes;
        slot.typ = typ;
        slot.state = folder ? State::NotListed : State::Waiting;
        ++m_tail;
        if (folder) TakeKnown();
        else WakeWorkers(false);
        added = true;
      }
    }
    if (grow) AddWorkerForDisk();
    DeliverTaken();
    if (added) break;
    if (!WaitForAnswers()) return;
  }
  if (++m_addsSinceYield >= kAddsPerYield) {
    m_addsSinceYield = 0;
    platform::YieldToEvents();
  }
}

void ContentCheckQueue::DeliverReady() {
  if (!Pooled()) return;
  {
    std::lock_guard lock(m_mutex);
    TakeKnown();
    WakeWorkers(true);
  }
  DeliverTaken();
}

void ContentCheckQueue::Finish() {
  if (!Pooled() || m_delivering) return;
  for (;;) {
    DeliverReady();
    if (CheckStopped()) return;
    {
      std::lock_guard lock(m_mutex);
      if (m_head == m_tail) return;
    }
    if (!WaitForAnswers()) return;
  }
}
