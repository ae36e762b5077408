#pragma once
// The content check of a search run: the reader's EntrySink while the run lasts, handing on to
// the run's output (the window's rows, the command line's printer) the entries it lists.
//
// Without a text to look for every entry is listed at once and no file is opened. With one, a
// folder is never listed and a file only when it holds the text. With a pool (CheckThreads) Take
// appends the entry to a WalkOrderBuffer and returns, so the walk goes on while the workers read
// ahead; the entries at the head whose answers are known are handed on in walk order, on the
// thread that walks: in Take, in the yields to the window (the run hooks into them while it
// lives) and in Finish. Without one, Take checks the file itself and hands it on at once. The
// output gets the same entries in the same order either way.
//
// A document or an archive that could not be read is counted (Unreadable) and handed to the
// unreadable sink, when one is set, in its place in walk order; it is not listed.
//
// The run ends early when the reader is cancelled (Stop, New search, closing) or the output says
// so (the row limit, a reader of the output that went away): the reader is then cancelled, the
// workers give their files up at the next piece, and nothing more is handed on. It also ends when
// a file cannot be checked for want of descriptors or memory (OutOfResources): such a file is
// neither listed nor taken as not holding the text.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "dirreader/EntrySink.h"
#include "search/engine/CheckPool.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/Extraction.h"
#include "search/engine/PreparedContent.h"
#include "search/engine/SearchCriteria.h"
#include "search/engine/UnreadableCounts.h"
#include "search/engine/UnreadableFiles.h"
#include "search/engine/WalkOrderBuffer.h"

class ContentCheckRun : public dirreader::EntrySink {
 public:
  // Becomes the reader's entry sink until it is destroyed.
  // documents: where each scanner gets its reader of documents; none: the helper processes.
  // followUp: what the workers (or the inline check) do for each file that holds the text
  // (HitFollowUp), with the reader of documents of their own scanner. index: the store of extracted
  // text the scanners consult (none: no index).
  ContentCheckRun(dirreader::CBApiDir& reader, const SearchCriteria& criteria, CheckThreads threads,
                  dirreader::EntrySink& output, WalkOrderBuffer::Limits limits = {},
                  DocumentReaderFactory documents = {}, HitFollowUpFactory followUp = {},
                  std::shared_ptr<textindex::TextStore> index = {});
  // With what the caller prepared from the criteria (and shares with its output).
  ContentCheckRun(dirreader::CBApiDir& reader, PreparedContent content, CheckThreads threads,
                  dirreader::EntrySink& output, WalkOrderBuffer::Limits limits = {}, HitFollowUpFactory followUp = {});
  // Stops the workers and waits for them; whatever was not handed on is dropped.
  ~ContentCheckRun() override;
  ContentCheckRun(const ContentCheckRun&) = delete;
  ContentCheckRun& operator=(const ContentCheckRun&) = delete;

  // Where the files that could not be read go one by one (null: only counted); set before the walk.
  void SetUnreadableSink(UnreadableSink* sink) { m_unreadableSink = sink; }

  // An entry of the walk; false once the run has ended.
  bool Take(dirreader::FoundEntry&& entry) override;
  // After the walk: waits for the remaining answers and hands them on, unless the run has ended.
  void Finish();

  unsigned Workers() const { return m_pool ? m_pool->Workers() : 0; }
  // The path of a file that could not be checked for want of descriptors or memory (the run
  // ended there); none when every file was checked.
  const std::optional<std::string>& OutOfResources() const { return m_outOfResources; }
  // The documents and archives that could not be read, by reason (complete once the run is over).
  const UnreadableCounts& Unreadable() const { return m_unreadable; }

 private:
  bool Pooled() const { return m_pool != nullptr; }
  // Hands an entry on; false (and the reader cancelled) when the output wants no more.
  bool Output(dirreader::FoundEntry&& entry);
  void OutputUnreadable(const dirreader::FoundEntry& entry, extract::ReadOutcome reason);
  // Ends the run: the reader is cancelled and the workers give up.
  void End();
  bool Ended();
  void CheckInline(dirreader::FoundEntry&& entry);
  // Hands on the answered entries at the head (owner only). wakeAll: every idle worker is woken
  // while entries wait (the walk's thread is about to wait or yield), not only by the batch rule.
  void DeliverReady(bool wakeAll);
  // Waits a while for answers, then lets the window pump its events; false once the run ended.
  bool WaitForAnswers();
  void FileNotCheckable(const std::string& path);

  dirreader::CBApiDir& m_reader;
  dirreader::EntrySink& m_output;
  std::atomic<bool> m_cancel{false};  // what the scanners ask between pieces
  UnreadableCounts m_unreadable;
  UnreadableSink* m_unreadableSink = nullptr;
  bool m_ended = false;
  std::optional<std::string> m_outOfResources;
  std::unique_ptr<ContentScanner> m_scanner;  // without a pool, with a text
  std::unique_ptr<HitFollowUp> m_followUp;    // the inline check's, after its scanner
  std::unique_ptr<WalkOrderBuffer> m_entries;  // with a pool
  std::unique_ptr<CheckPool> m_pool;  // after m_entries: its workers stop first
  std::vector<WalkOrderBuffer::Handed> m_ready;  // answered at the head, to hand on
  size_t m_readyNext = 0;
  bool m_delivering = false;
  unsigned m_takenSinceYield = 0;
  std::function<void()> m_earlierYield;
};
