#include "search/engine/ContentCheckRun.h"

#include <chrono>

#include "platform/core/Hooks.h"

namespace {
// How long the walk's thread waits for answers before it lets the window pump its events and asks
// whether the run was stopped.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
// The window pumps its events after this many entries, as the check of each file did on the
// window's thread.
constexpr unsigned kTakesPerYield = 16;
}  // namespace

ContentCheckRun::ContentCheckRun(dirreader::CBApiDir& reader, const SearchCriteria& criteria,
                                 CheckThreads threads, dirreader::EntrySink& output,
                                 WalkOrderBuffer::Limits limits, DocumentReaderFactory documents,
                                 HitFollowUpFactory followUp, std::shared_ptr<textindex::TextStore> index)
    : ContentCheckRun(reader, PrepareContent(criteria, std::move(documents), std::move(index)), threads, output,
                      limits, std::move(followUp)) {}

ContentCheckRun::ContentCheckRun(dirreader::CBApiDir& reader, PreparedContent content, CheckThreads threads,
                                 dirreader::EntrySink& output, WalkOrderBuffer::Limits limits,
                                 HitFollowUpFactory followUp)
    : m_reader(reader), m_output(output) {
  m_reader.SetEntrySink(this);
  if (!content.search) return;
  // Every scanner of the run reads the same search.
  PreparedSearch search = std::move(content.search);
  PreparedExtraction extraction = std::move(content.extraction);
  if (threads.Pooled()) {
    m_entries = std::make_unique<WalkOrderBuffer>(limits);
    m_pool = std::make_unique<CheckPool>(*m_entries, search, threads, m_cancel, extraction,
                                         std::move(followUp));
    if (m_pool->Workers() == 0) {
      m_pool.reset();
      m_entries.reset();
    }
  }
  if (!Pooled()) {
    m_scanner = std::make_unique<ContentScanner>(std::move(search), ContentScanner::Options{.keepFolders = true});
    m_scanner->SetCancel(&m_cancel, [this] { return Ended(); });
    m_scanner->SetExtraction(std::move(extraction));
    m_followUp = followUp ? followUp() : nullptr;
    if (m_followUp) AttachFollowUp(*m_followUp, *m_scanner);
    return;
  }
  m_earlierYield = platform::SetYieldHook([this] {
    DeliverReady(true);
    if (m_earlierYield) m_earlierYield();
  });
}

ContentCheckRun::~ContentCheckRun() {
  m_cancel.store(true);
  m_pool.reset();
  if (m_entries) platform::SetYieldHook(std::move(m_earlierYield));
  m_reader.SetEntrySink(nullptr);
}

bool ContentCheckRun::Ended() {
  if (!m_ended && m_reader.Cancel()) End();
  return m_ended;
}

void ContentCheckRun::End() {
  m_ended = true;
  m_cancel.store(true);
  if (!m_reader.Cancel()) m_reader.SetCancel(true);
}

bool ContentCheckRun::Output(dirreader::FoundEntry&& entry) {
  if (Ended()) return false;
  if (!m_output.Take(std::move(entry))) End();
  return !Ended();
}

void ContentCheckRun::OutputUnreadable(const dirreader::FoundEntry& entry, extract::ReadOutcome reason) {
  if (Ended()) return;
  m_unreadable.Add(reason);
  if (m_unreadableSink) m_unreadableSink->Unreadable(entry.path, reason);
}

void ContentCheckRun::FileNotCheckable(const std::string& path) {
  m_outOfResources = path;
  End();
}

bool ContentCheckRun::Take(dirreader::FoundEntry&& entry) {
  if (Ended()) return false;
  if (!Pooled()) {
    CheckInline(std::move(entry));
    return !Ended();
  }
  const bool check = !entry.IsFolder();
  for (;;) {
    m_pool->GrowWhileFromDisk();
    const bool appended = m_entries->Append(entry, check);
    DeliverReady(false);
    if (appended) break;
    if (!WaitForAnswers()) return false;
  }
  if (++m_takenSinceYield >= kTakesPerYield) {
    m_takenSinceYield = 0;
    platform::YieldToEvents();
  }
  return !Ended();
}

void ContentCheckRun::CheckInline(dirreader::FoundEntry&& entry) {
  if (m_scanner) {
    switch (m_scanner->Check(entry)) {
      case FileAnswer::Holds: break;
      case FileAnswer::Lacks:
        if (const auto reason = m_scanner->Unreadable()) OutputUnreadable(entry, *reason);
        return;
      case FileAnswer::OutOfResources:
        // A stop while the file was read is no shortage.
        if (!Ended()) FileNotCheckable(entry.path);
        return;
    }
    if (Ended()) return;
  }
  Output(std::move(entry));
}

void ContentCheckRun::DeliverReady(bool wakeAll) {
  if (!Pooled() || m_delivering) return;  // a delivery that yielded: the one going on goes on
  m_delivering = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_delivering};
  std::string failed;
  const bool checkable = m_entries->TakeAnswered(m_ready, failed, wakeAll);
  while (m_readyNext < m_ready.size()) {
    // Moved out: a yield inside the output may take more entries and grow m_ready.
    WalkOrderBuffer::Handed handed = std::move(m_ready[m_readyNext++]);
    if (handed.unreadable) OutputUnreadable(handed.entry, *handed.unreadable);
    else if (!Output(std::move(handed.entry))) break;
  }
  m_ready.clear();
  m_readyNext = 0;
  // The head could not be checked: the run ends there, after everything before it.
  if (!checkable && !Ended()) FileNotCheckable(failed);
}

bool ContentCheckRun::WaitForAnswers() {
  if (Ended()) return false;
  m_pool->GrowWhileFromDisk();
  m_entries->WaitForAnswers(kWaitSlice);
  platform::YieldToEvents();
  return !Ended();
}

void ContentCheckRun::Finish() {
  if (!Pooled() || m_delivering) return;
  for (;;) {
    DeliverReady(true);
    if (Ended() || m_entries->Empty()) return;
    if (!WaitForAnswers()) return;
  }
}
