#include "search/engine/CheckPool.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>

#include "platform/core/PrivateDescriptors.h"
#include "platform/core/ResourcesLeft.h"
#include "platform/core/UsableCpus.h"

namespace {
// Files come from the cache again once this many answers in a row needed no disk read.
constexpr uint64_t kCacheStreak = 256;
}  // namespace

CheckThreads CheckThreads::Default() {
  const unsigned cpus = platform::UsableCpuCount();
  if (cpus < 2) return {};
  return {cpus, std::max(cpus, kDiskWorkers)};
}

CheckThreads CheckThreads::Exactly(unsigned n) {
  if (n < 2) return {};
  return {n, n};
}

namespace {
// What the walk's thread may still need of the address space besides the workers.
constexpr uint64_t kOwnerReserve = 32u << 20;
// A worker's read buffer and the rest it allocates.
constexpr uint64_t kWorkerBuffers = 1u << 20;

// Under an address-space limit (ulimit -v) as many workers as fit, leaving room for the walk:
// each reserves a stack, and an allocator arena unless the threads share those.
unsigned AffordableWorkers(unsigned wanted) {
  std::optional<uint64_t> left = platform::AddressSpaceLeft();
  if (!left) return wanted;
  platform::ShareAllocatorArenas();
  const uint64_t each =
      platform::ThreadStackReservation() + platform::ThreadArenaReservation() + kWorkerBuffers;
  const uint64_t room = *left > kOwnerReserve ? *left - kOwnerReserve : 0;
  return static_cast<unsigned>(std::min<uint64_t>(wanted, room / each));
}
}  // namespace

CheckPool::CheckPool(WalkOrderBuffer& entries, PreparedSearch search, CheckThreads threads,
                     const std::atomic<bool>& cancel, PreparedExtraction extraction,
                     HitFollowUpFactory followUp)
    : m_entries(entries),
      m_search(std::move(search)),
      m_extraction(std::move(extraction)),
      m_cancel(cancel),
      m_followUp(std::move(followUp)) {
  threads.first = AffordableWorkers(threads.first);
  m_most = std::max(threads.first, AffordableWorkers(threads.most));
  m_threads.reserve(std::max(threads.first, m_most));
  for (unsigned i = 0; i < threads.first; ++i) {
    if (!StartWorker(false)) {
      // No more threads to be had (a limit on processes): the ones there are do the work, and
      // none is added for the disk later.
      m_most = Workers();
      break;
    }
  }
}

CheckPool::~CheckPool() {
  m_entries.Close();
  {
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_disk.notify_all();
  for (std::thread& t : m_threads) t.join();
}

bool CheckPool::StartWorker(bool added) {
  m_entries.SetActiveWorkers(+1);
  try {
    m_threads.emplace_back([this, added] { Work(added); });
    return true;
  } catch (const std::system_error&) {
    m_entries.SetActiveWorkers(-1);
    return false;
  }
}

void CheckPool::GrowWhileFromDisk() {
  const uint64_t cold = m_coldReads.load(std::memory_order_relaxed);
  if (cold == m_coldReadsGrown || Workers() >= m_most) return;
  m_coldReadsGrown = cold;
  // No thread to be had: the workers there are go on alone.
  if (!StartWorker(true)) m_most = Workers();
}

bool CheckPool::FromDisk() const {
  return m_coldReads.load(std::memory_order_relaxed) > 0 &&
         m_answered.load(std::memory_order_relaxed) - m_lastColdAnswer.load(std::memory_order_relaxed) <
             kCacheStreak;
}

bool CheckPool::RestWhileFromCache() {
  std::unique_lock lock(m_mutex);
  if (!m_closing && FromDisk()) return true;
  m_entries.SetActiveWorkers(-1);
  ++m_resting;
  m_disk.wait(lock, [this] { return m_closing || FromDisk(); });
  --m_resting;
  if (m_closing) return false;
  lock.unlock();
  m_entries.SetActiveWorkers(+1);
  return true;
}

void CheckPool::NoteAnswer(bool cold) {
  const uint64_t answered = m_answered.fetch_add(1, std::memory_order_relaxed) + 1;
  if (!cold) return;
  std::lock_guard lock(m_mutex);
  m_coldReads.fetch_add(1, std::memory_order_relaxed);
  m_lastColdAnswer.store(answered, std::memory_order_relaxed);
  if (m_resting > 0) m_disk.notify_all();
}

void CheckPool::Work(bool added) {
  platform::UsePrivateDescriptorTable();
  ContentScanner scanner(m_search, {.keepFolders = true});
  scanner.SetYields(false);
  scanner.SetCancel(&m_cancel);
  scanner.SetExtraction(m_extraction);
  std::unique_ptr<HitFollowUp> followUp = m_followUp ? m_followUp() : nullptr;
  if (followUp) AttachFollowUp(*followUp, scanner);
  bool cold = false;
  scanner.SetColdReadNotice([&cold] { cold = true; });
  WalkOrderBuffer::Run run;
  for (;;) {
    if (added && !RestWhileFromCache()) return;
    if (!m_entries.TakeRun(run)) return;
    for (size_t i = 0; i < run.count; ++i) {
      cold = false;
      dirreader::FoundEntry& entry = m_entries.EntryAt(run.index[i]);
      FileAnswer answer = FileAnswer::Lacks;
      std::optional<extract::ReadOutcome> unreadable;
      try {
        if (!m_cancel.load(std::memory_order_relaxed)) {
          answer = scanner.Check(entry);
          if (answer == FileAnswer::Lacks) unreadable = scanner.Unreadable();
        }
      } catch (const std::bad_alloc&) {
        answer = FileAnswer::OutOfResources;
      }
      NoteAnswer(cold);
      m_entries.Answer(run.index[i], answer, unreadable);
    }
  }
}
