#include "search/window/PlacesWorker.h"

#include <chrono>

#include "platform/core/DirSearch.h"

namespace window {

namespace {
// After the first place, batches go at most this often or when this many places wait: the window
// thread paints a few times a second rather than once per place.
constexpr auto kBatchInterval = std::chrono::milliseconds(40);
constexpr size_t kBatchPlaces = 256;

class BatchingSink : public places::PlaceSink {
 public:
  BatchingSink(uint64_t job, const PlacesWorker::Post& post, const std::atomic<bool>& cancel)
      : m_job(job), m_post(post), m_cancel(cancel) {}

  bool Take(places::Place&& place) override {
    if (m_cancel.load(std::memory_order_relaxed)) return false;
    Pending().places.push_back(std::move(place));
    const auto now = std::chrono::steady_clock::now();
    if (!m_sentAny || m_batch->places.size() >= kBatchPlaces || now - m_sent >= kBatchInterval) Send(now);
    return true;
  }
  // Every batch from now on: the places are those of the file as it is now.
  void MarkChanged() { m_changed = true; }
  // The rest, with the outcome.
  void Finish(places::PlaceOutcome outcome, bool gone) {
    Pending().finished = true;
    m_batch->outcome = outcome;
    m_batch->gone = gone;
    Send(std::chrono::steady_clock::now());
  }

 private:
  PlacesBatch& Pending() {
    if (!m_batch) {
      m_batch = std::make_shared<PlacesBatch>();
      m_batch->job = m_job;
      m_batch->changed = m_changed;
    }
    return *m_batch;
  }
  void Send(std::chrono::steady_clock::time_point now) {
    m_post(std::move(m_batch));
    m_batch.reset();
    m_sentAny = true;
    m_sent = now;
  }

  uint64_t m_job;
  const PlacesWorker::Post& m_post;
  const std::atomic<bool>& m_cancel;
  std::shared_ptr<PlacesBatch> m_batch;
  bool m_sentAny = false;
  bool m_changed = false;
  std::chrono::steady_clock::time_point m_sent;
};
}  // namespace

PlacesWorker::PlacesWorker(Post post) : m_post(std::move(post)), m_thread([this] { Loop(); }) {}

PlacesWorker::~PlacesWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_next.reset();
    if (m_cancelCurrent) m_cancelCurrent->store(true);
    m_documentsCancel.store(true);
  }
  m_wake.notify_one();
  m_thread.join();
}

void PlacesWorker::Start(PlacesJob job) {
  {
    std::lock_guard lock(m_mutex);
    if (m_cancelCurrent) m_cancelCurrent->store(true);
    m_documentsCancel.store(true);
    m_next = std::move(job);
  }
  m_wake.notify_one();
}

void PlacesWorker::Cancel() {
  std::lock_guard lock(m_mutex);
  if (m_cancelCurrent) m_cancelCurrent->store(true);
  m_documentsCancel.store(true);
  m_next.reset();
}

void PlacesWorker::Loop() {
  for (;;) {
    PlacesJob job;
    std::shared_ptr<std::atomic<bool>> cancel;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_quit || m_next; });
      if (m_quit) return;
      job = std::move(*m_next);
      m_next.reset();
      cancel = std::make_shared<std::atomic<bool>>(false);
      m_cancelCurrent = cancel;
      m_documentsCancel.store(false);
    }
    Run(job, *cancel);
  }
}

void PlacesWorker::Run(const PlacesJob& job, const std::atomic<bool>& cancel) {
  if (!job.run) return;
  if (!job.run->criteria.HasContentTest()) {
    auto batch = std::make_shared<PlacesBatch>();
    batch->job = job.id;
    batch->notText = !places::FirstLines(job.entry.path, job.firstLines, batch->firstLines);
    batch->gone = batch->notText && platform::PathGone(job.entry.path);
    batch->finished = true;
    if (!cancel.load()) m_post(std::move(batch));
    return;
  }
  if (!m_finder || m_finderRun != job.run || m_finderContext != job.contextLines || m_finderMost != job.mostPlaces) {
    places::PlaceOptions options;
    options.contextLines = job.contextLines;
    options.mostPlaces = job.mostPlaces;
    m_finder = std::make_unique<places::PlaceFinder>(job.run->criteria, job.run->mode, options);
    m_finderRun = job.run;
    m_finderContext = job.contextLines;
    m_finderMost = job.mostPlaces;
  }
  const ContentOptions& content = job.run->criteria.content;
  if (content.documents && m_documentsRun != job.run) {
    // Made when a run's first row is shown: a helper of its own, started with its first document.
    m_documentsRun = job.run;
    m_documents = job.run->documents ? job.run->documents(&m_documentsCancel)
                                     : HelperDocumentReaders(content.documentSeconds)(&m_documentsCancel);
  }
  m_finder->SetDocumentReader(content.documents ? m_documents.get() : nullptr);
  BatchingSink sink(job.id, m_post, cancel);
  places::PlaceOutcome outcome = m_finder->Find(job.entry, sink, &cancel);
  if (outcome == places::PlaceOutcome::Changed) {
    // The file is not the one the run listed: it is searched again as it is now, and says so.
    sink.MarkChanged();
    dirreader::FoundEntry now = job.entry;
    now.status.reset();
    outcome = m_finder->Find(now, sink, &cancel);
  }
  const bool gone = outcome == places::PlaceOutcome::Unreadable && platform::PathGone(job.entry.path);
  // A cancelled job says nothing more: a newer one owns the pane.
  if (outcome != places::PlaceOutcome::Cancelled && !cancel.load()) sink.Finish(outcome, gone);
}

}  // namespace window
