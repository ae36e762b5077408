#pragma once
// The store of extracted text: one SQLite database per user (index.sqlite in the store's folder,
// WAL, one writer at a time, a reader waits at most 100 ms), keyed by a file's device and inode,
// each entry valid only while the file's size, modification and change times, the extractor's
// recipe and the name are unchanged, and no longer "racily clean": an entry does not hold for a
// file changed within a second of the time its reading began (a change in the same clock tick
// would leave the times as they were).
//
// Thread-safe: the workers of a run share one store. The database is used on a thread of the
// store's own (a worker may have a descriptor table of its own, without the database's files);
// writes are gathered there and written in one transaction at a time. A store that is damaged, foreign or of another version is set aside
// (renamed) and made anew, with one notice. A store that cannot be written (a full disk, a
// read-only folder) ends the writing, not the search. Bounded: the least recently used entries go
// once the store is larger than its limit.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/index/EntryBody.h"

namespace textindex {

struct StoreOptions {
  // The most bytes of the store; 0: the smaller of 2 GiB and a tenth of the free space (the
  // store's own bytes counted as free).
  uint64_t mostBytes = 0;
  // The wall clock in nanoseconds since 1970 (tests move it).
  std::function<int64_t()> clock;
};

// The folder of the user's store: $XDG_CACHE_HOME/dateisuche, else ~/.cache/dateisuche.
std::string DefaultStoreFolder();

// Removes the store in folder (and any store set aside there). false with a reason when a file
// could not be removed.
bool ClearStore(const std::string& folder, std::string& error);

class TextStore {
 public:
  static constexpr const char* kFileName = "index.sqlite";
  static constexpr const char* kSetAsideSuffix = ".set-aside";
  // An entry's recorded streams larger than this are not kept.
  static constexpr uint64_t kMostEntryBytes = 16u << 20;

  // Opens the store in folder (made with mode 0700, the database 0600). A notice (one line) says
  // when a store was set aside, or why none can be used (then null is returned).
  static std::shared_ptr<TextStore> Open(const std::string& folder, StoreOptions options, std::string& notice);
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // The stored reading of the file, when its entry holds for stamp.
  std::optional<StoredReading> Find(const EntryKey& key, const EntryStamp& stamp);
  // Keeps a reading (written with the next batch).
  void Put(const EntryKey& key, const EntryStamp& stamp, const StoredReading& reading);
  // Writes what is gathered.
  void Flush();

  int64_t NowNs() const;
  // Notices of the run so far (damage found, writing ended), each once; taken away.
  std::vector<std::string> TakeNotices();
  uint64_t Limit() const { return m_limit; }

 private:
  TextStore(sqlite3* db, std::string path, StoreOptions options, uint64_t limit);
  struct Pending {
    EntryKey key;
    EntryStamp stamp;
    int64_t writtenNs;
    extract::ReadOutcome outcome;
    std::string body;
  };
  // Runs work on the store's thread and waits for it; Post does not wait.
  void Call(const std::function<void()>& work);
  void Post(std::function<void()> work);
  void Keep();
  // On the store's thread:
  void FlushHere();
  void EvictHere();
  // The store turned out damaged: no more use this run, set aside once closed.
  void DamagedHere();
  void NoticeHere(const std::string& text);

  sqlite3* m_db;
  std::string m_path;
  StoreOptions m_options;
  uint64_t m_limit;
  bool m_usable = true;
  bool m_writing = true;
  bool m_damaged = false;
  std::vector<Pending> m_pending;
  size_t m_pendingBytes = 0;
  std::vector<int64_t> m_touched;  // rows answered whose use is to be renewed
  std::vector<std::string> m_notices;
  std::vector<std::string> m_noticed;

  std::mutex m_queueMutex;
  std::condition_variable m_queueWake;
  std::deque<std::function<void()>> m_queue;
  bool m_closing = false;
  std::thread m_keeper;  // last: started once the rest is made
};

}  // namespace textindex
