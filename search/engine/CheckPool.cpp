#include "search/engine/CheckPool.h"

#include <algorithm>
#include <system_error>

#include "platform/core/PrivateDescriptors.h"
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

CheckPool::CheckPool(WalkOrderBuffer& entries, PreparedSearch search, CheckThreads threads,
                     const std::atomic<bool>& cancel)
    : m_entries(entries), m_search(std::move(search)), m_cancel(cancel), m_most(threads.most) {
  m_threads.reserve(std::max(threads.first, threads.most));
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
  if (!added) m_entries.SetActiveWorkers(+1);
  try {
    m_threads.emplace_back([this, added] { Work(added); });
    return true;
  } catch (const std::system_error&) {
    if (!added) m_entries.SetActiveWorkers(-1);
    return false;
  }
}

void CheckPool::GrowWhileFromDisk() {
  {
    std::lock_guard lock(m_mutex);
    if (m_coldReads == m_coldReadsGrown || Workers() >= m_most) return;
    m_coldReadsGrown = m_coldReads;
  }
  // No thread to be had: the workers there are go on alone.
  if (!StartWorker(true)) m_most = Workers();
}

bool CheckPool::FromDisk() const {
  return m_coldReads > 0 && m_answered - m_lastColdAnswer < kCacheStreak;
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
  std::lock_guard lock(m_mutex);
  ++m_answered;
  if (!cold) return;
  ++m_coldReads;
  m_lastColdAnswer = m_answered;
  if (m_resting > 0) m_disk.notify_all();
}

void CheckPool::Work(bool added) {
  platform::UsePrivateDescriptorTable();
  ContentScanner scanner(m_search, {.keepFolders = true});
  scanner.SetYields(false);
  scanner.SetCancel([this] { return m_cancel.load(std::memory_order_relaxed); });
  bool cold = false;
  scanner.SetColdReadNotice([&cold] { cold = true; });
  if (added) m_entries.SetActiveWorkers(+1);
  WalkOrderBuffer::Run run;
  for (;;) {
    if (added && !RestWhileFromCache()) return;
    if (!m_entries.TakeRun(run)) return;
    for (size_t i = 0; i < run.count; ++i) {
      cold = false;
      dirreader::FoundEntry& entry = m_entries.EntryAt(run.index[i]);
      const FileAnswer answer =
          m_cancel.load(std::memory_order_relaxed) ? FileAnswer::Lacks : scanner.Check(entry);
      NoteAnswer(cold);
      m_entries.Answer(run.index[i], answer);
    }
  }
}
