#pragma once
// One background thread that finds the places of hits in the file of the selected row, so the
// window's thread never reads a file for the preview. There is at most one job: a new one cancels
// the one going on at once (its flag is read between read pieces) and replaces one still waiting.
// The places come back in batches through a callback that runs on the worker's thread; the first
// batch goes as soon as the first place is found, so a huge file shows its first hits promptly.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dirreader/FoundEntry.h"
#include "search/engine/Extraction.h"
#include "search/engine/SearchCriteria.h"
#include "search/places/PlaceFinder.h"

namespace window {

// What a run looked for: shared by every job of that run.
struct PlacesRun {
  SearchCriteria criteria;
  TextMode mode = TextMode::Normal;
  // Makes the worker's reader of documents, as the run's workers make theirs; none: the helper.
  DocumentReaderFactory documents;
};

struct PlacesJob {
  uint64_t id = 0;
  dirreader::FoundEntry entry;
  std::shared_ptr<const PlacesRun> run;
  unsigned contextLines = 1;
  size_t mostPlaces = 1000;
  size_t firstLines = 40;  // without a text search
};

// Part of a job's answer. The last batch of a job has finished set.
struct PlacesBatch {
  uint64_t job = 0;
  std::vector<places::Place> places;
  // Without a text search: the first lines of a text file; notText when the file is none.
  std::vector<std::string> firstLines;
  bool notText = false;
  // The places are those of the file as it is now: it changed since the run listed it.
  bool changed = false;
  // With notText or an Unreadable outcome: the file is no longer there (renamed, moved, deleted).
  bool gone = false;
  bool finished = false;
  places::PlaceOutcome outcome = places::PlaceOutcome::Done;
};

class PlacesWorker {
 public:
  using Post = std::function<void(std::shared_ptr<PlacesBatch>)>;
  explicit PlacesWorker(Post post);
  ~PlacesWorker();
  PlacesWorker(const PlacesWorker&) = delete;
  PlacesWorker& operator=(const PlacesWorker&) = delete;

  // Cancels the job going on and runs this one next.
  void Start(PlacesJob job);
  // Cancels the job going on and drops one waiting.
  void Cancel();

 private:
  void Loop();
  void Run(const PlacesJob& job, const std::atomic<bool>& cancel);

  Post m_post;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<PlacesJob> m_next;
  std::shared_ptr<std::atomic<bool>> m_cancelCurrent;
  bool m_quit = false;
  // The finder of the last job, kept while the run and the context stay the same (worker only).
  std::shared_ptr<const PlacesRun> m_finderRun;
  unsigned m_finderContext = 0;
  size_t m_finderMost = 0;
  std::unique_ptr<places::PlaceFinder> m_finder;
  // The reader of documents of the last run that looked into documents (worker only), and the
  // flag it was made with: set whenever the job going on is cancelled, so a busy helper is killed.
  std::shared_ptr<const PlacesRun> m_documentsRun;
  std::unique_ptr<extract::DocumentReader> m_documents;
  std::atomic<bool> m_documentsCancel{false};
  std::thread m_thread;  // last: started when everything else is ready
};

}  // namespace window
