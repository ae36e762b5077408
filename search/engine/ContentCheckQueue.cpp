#include "search/engine/ContentCheckQueue.h"

#include <chrono>

#include "platform/core/Hooks.h"

namespace {
// How often a handler waiting for the head lets the window pump its events and asks Stopped.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);

// What the scanner never opens: a folder as the walk delivers it.
bool IsFolderPath(const std::string& path) { return path.empty() || path.back() == '/'; }
}  // namespace

ContentCheckQueue::ContentCheckQueue(SearchCriteria criteria, unsigned workers, Deliver deliver,
                                     Stopped stopped)
    : m_criteria(std::move(criteria)), m_deliver(std::move(deliver)), m_stopped(std::move(stopped)) {
  if (workers == 0 || !m_criteria.HasContentTest()) {
    m_inline = std::make_unique<ContentTest>(m_criteria);
    if (m_stopped) m_inline->SetCancel(m_stopped);
    return;
  }
  m_slots.resize(kMaxFiles);
  m_earlierYield = platform::SetYieldHook([this] {
    DeliverReady();
    if (m_earlierYield) m_earlierYield();
  });
  m_threads.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) m_threads.emplace_back([this] { Work(); });
}

ContentCheckQueue::~ContentCheckQueue() {
  if (m_threads.empty()) return;
  m_cancel.store(true);
  {
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_work.notify_all();
  for (std::thread& t : m_threads) t.join();
  platform::SetYieldHook(std::move(m_earlierYield));
}

void ContentCheckQueue::Work() {
  ContentTest test(m_criteria);
  test.SetYields(false);
  test.SetCancel([this] { return m_cancel.load(std::memory_order_relaxed); });
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_work.wait(lock, [this] { return m_closing || m_next < m_tail; });
    if (m_closing) return;
    const uint64_t index = m_next++;
    Slot& slot = m_slots[index % kMaxFiles];
    if (slot.state != State::Waiting) continue;
    slot.state = State::Checking;
    lock.unlock();
    const bool listed =
        !m_cancel.load(std::memory_order_relaxed) && test.IsListed(slot.path, slot.attributes);
    lock.lock();
    slot.state = listed ? State::Listed : State::NotListed;
    if (index == m_head) m_done.notify_one();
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

bool ContentCheckQueue::WaitForHead() {
  while (!CheckStopped()) {
    {
      std::unique_lock lock(m_mutex);
      if (m_done.wait_for(lock, kWaitSlice, [this] { return m_head == m_tail || HeadKnown(); }))
        return true;
    }
    platform::YieldToEvents();
  }
  return false;
}

void ContentCheckQueue::Add(std::string path, int16_t typ, uint32_t walkAttributes) {
  if (m_inline) {
    if (m_inline->IsListed(path, walkAttributes)) m_deliver(path, typ);
    return;
  }
  if (CheckStopped()) return;
  DeliverReady();
  for (;;) {
    {
      std::lock_guard lock(m_mutex);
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
        if (!folder) m_work.notify_one();
        break;
      }
    }
    if (!WaitForHead()) return;
    DeliverReady();
  }
  // A folder, or a worker that was quick: the head may be known already.
  DeliverReady();
}

void ContentCheckQueue::DeliverReady() {
  if (m_inline || m_delivering) return;
  m_delivering = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_delivering};
  std::string path;
  while (!CheckStopped()) {
    int16_t typ = 0;
    bool listed = false;
    {
      std::lock_guard lock(m_mutex);
      if (!HeadKnown()) return;
      Slot& slot = m_slots[m_head % kMaxFiles];
      listed = slot.state == State::Listed;
      typ = slot.typ;
      path.swap(slot.path);
      m_pathBytes -= path.size();
      ++m_head;
    }
    if (listed) m_deliver(path, typ);
  }
}

void ContentCheckQueue::Finish() {
  if (m_inline || m_delivering) return;
  for (;;) {
    DeliverReady();
    if (CheckStopped()) return;
    {
      std::lock_guard lock(m_mutex);
      if (m_head == m_tail) return;
    }
    if (!WaitForHead()) return;
  }
}
