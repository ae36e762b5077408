/*
 * Keeps entries in a ring of slots addressed by ever-growing counters taken modulo the slot count,
 * all under one mutex. The owner appends at m_tail and removes at m_head once a state is final,
 * while workers claim entries from m_next and answer them. m_work wakes sleeping workers, and
 * m_done wakes the waiting owner.
 */
#include "search/engine/WalkOrderBuffer.h"

#include <algorithm>

#include "platform/core/PathSplit.h"

namespace {
// Waking a thread costs about as much as testing a small file: a sleeping worker is woken when
// this many entries wait (or when every worker sleeps), and an owner waiting on a full buffer
// comes back for this many answers rather than for each.
constexpr uint64_t kWakeBatch = 16;
// WaitForAnswers sets m_wakeAt this many answers ahead, while kWakeBatch is the untaken-entry
// count that WakeFor uses.
constexpr uint64_t kAnswerBatch = 64;
}  // namespace

// At least one slot, so the modulo indexing never divides by zero.
WalkOrderBuffer::WalkOrderBuffer(Limits limits)
    : m_limits{std::max<size_t>(limits.entries, 1), limits.pathBytes},
      m_slots(std::max<size_t>(limits.entries, 1)) {}

bool WalkOrderBuffer::Append(dirreader::FoundEntry& entry, bool check) {
  std::lock_guard lock(m_mutex);
  // An empty buffer skips the byte limit: with pathBytes 100 and 90 bytes held, a 20-byte path is
  // refused, but on its own even a 120-byte path fits.
  const bool room = m_tail - m_head < m_slots.size() &&
                    (m_head == m_tail || m_pathBytes + entry.path.size() <= m_limits.pathBytes);
  if (!room) return false;
  Slot& slot = m_slots[m_tail % m_slots.size()];
  m_pathBytes += entry.path.size();
  slot.entry = std::move(entry);
  // A folder is NotListed at once, so no worker takes it and the head passes it.
  slot.state = check ? State::Waiting : State::NotListed;
  ++m_tail;
  if (check) WakeFor(false);
  return true;
}

bool WalkOrderBuffer::HeadKnown() const {
  if (m_head == m_tail) return false;
  const State s = m_slots[m_head % m_slots.size()].state;
  return s == State::Listed || s == State::NotListed || s == State::Failed;
}

bool WalkOrderBuffer::TakeAnswered(std::vector<Handed>& handed, std::string& failed, bool wakeAll) {
  std::lock_guard lock(m_mutex);
  if (wakeAll) WakeFor(true);
  while (HeadKnown()) {
    Slot& slot = m_slots[m_head % m_slots.size()];
    // m_head stays put, so every later call stops at this entry again.
    if (slot.state == State::Failed) {
      failed = slot.entry.path;
      return false;
    }
    m_pathBytes -= slot.entry.path.size();
    if (slot.state == State::Listed || slot.unreadable) handed.push_back({std::move(slot.entry), slot.unreadable});
    slot.entry = dirreader::FoundEntry{};
    slot.unreadable.reset();
    ++m_head;
  }
  return true;
}

bool WalkOrderBuffer::Empty() const {
  std::lock_guard lock(m_mutex);
  return m_head == m_tail;
}

void WalkOrderBuffer::WaitForAnswers(std::chrono::milliseconds slice) {
  std::unique_lock lock(m_mutex);
  WakeFor(true);
  m_wakeAt = m_answered + kAnswerBatch;
  m_ownerWaiting = true;
  m_done.wait_for(lock, slice, [this] {
    // Once every entry is taken, fewer than a batch of answers may still come, so the head's
    // answer is enough.
    return m_head == m_tail || (HeadKnown() && (m_answered >= m_wakeAt || m_next >= m_tail));
  });
  m_ownerWaiting = false;
}

void WalkOrderBuffer::WakeFor(bool all) {
  if (m_idle == 0 || m_next >= m_tail) return;
  if (all) m_work.notify_all();
  else if (static_cast<int>(m_idle) >= m_active || m_tail - m_next >= kWakeBatch) m_work.notify_one();
}

void WalkOrderBuffer::Close() {
  {
    std::lock_guard lock(m_mutex);
    m_closed = true;
  }
  m_work.notify_all();
}

void WalkOrderBuffer::SetActiveWorkers(int change) {
  std::lock_guard lock(m_mutex);
  m_active += change;
}

bool WalkOrderBuffer::TakeRun(Run& run) {
  std::unique_lock lock(m_mutex);
  while (!m_closed && m_next >= m_tail) {
    ++m_idle;
    m_work.wait(lock);
    --m_idle;
  }
  if (m_closed) return false;
  const size_t size = m_slots.size();
  const uint64_t first = m_next;
  // Example: 20 untaken entries and 4 active workers give a share of 5; 100 untaken give 25,
  // clamped to 8; 2 untaken give 0, raised to 1.
  const uint64_t share = (m_tail - first) / static_cast<uint64_t>(std::max(1, m_active));
  const uint64_t most = std::clamp<uint64_t>(share, 1, kFolderRun);
  uint64_t end = first + 1;
  // Runs grow only from a waiting entry; a folder first still moves m_next past it but leaves
  // run.count at 0.
  if (m_slots[first % size].state == State::Waiting) {
    const std::string_view folder = platform::ParentFolder(m_slots[first % size].entry.path);
    while (end < m_tail && end - first < most) {
      const Slot& next = m_slots[end % size];
      if (next.state != State::Waiting || platform::ParentFolder(next.entry.path) != folder) break;
      ++end;
    }
  }
  m_next = end;
  run.count = 0;
  for (uint64_t index = first; index < end; ++index) {
    Slot& slot = m_slots[index % size];
    if (slot.state != State::Waiting) continue;
    slot.state = State::Checking;
    run.index[run.count++] = index;
  }
  return true;
}

void WalkOrderBuffer::Answer(uint64_t index, FileAnswer answer, std::optional<extract::ReadOutcome> unreadable) {
  std::lock_guard lock(m_mutex);
  Slot& slot = m_slots[index % m_slots.size()];
  slot.state = answer == FileAnswer::Holds            ? State::Listed
               : answer == FileAnswer::OutOfResources ? State::Failed
                                                      : State::NotListed;
  // Only a file that is not listed keeps a reason.
  if (slot.state == State::NotListed) slot.unreadable = unreadable;
  ++m_answered;
  if (m_ownerWaiting && (m_answered >= m_wakeAt || m_next >= m_tail)) m_done.notify_one();
}
