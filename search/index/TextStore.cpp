/*
 * Keeps readings in a SQLite database in a cache folder, one row per file identity and kind of
 * reading, with the stamp in columns and the packed body as a blob. After Open, every use of the
 * connection runs on one keeper thread: Post queues work, Call queues it and waits, and the
 * methods named with Here run only there, so the fields they touch need no lock of their own. Put
 * only queues a packed body; FlushHere writes pending entries and renewed use times in one
 * transaction, then EvictHere removes the least recently used rows when the data outgrows the
 * limit. Damage stops all reading and writing, and the file is set aside when the store is
 * destroyed.
 */
#include "search/index/TextStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <utility>

namespace textindex {

namespace {

// Stored in meta; a database whose magic differs is taken as foreign and set aside like a damaged
// one.
constexpr const char* kMagic = "dateisuche-index";
// The layout of the tables and of the bodies; a store of another version is set aside.
constexpr int64_t kStoreVersion = 1;
// How long a statement waits on another connection's lock before it fails as busy.
constexpr int kBusyMs = 100;
// A batch is written once it holds 4 MiB of bodies or 256 entries, whichever comes first.
constexpr size_t kBatchBytes = 4u << 20;
constexpr size_t kBatchEntries = 256;
// Bodies kept waiting across busy flushes, up to 64 MiB; past that the batch is dropped.
constexpr size_t kMostPendingBytes = 64u << 20;
// Without a given size the store takes a tenth of the free space, at most 2 GiB.
constexpr uint64_t kMostDefaultBytes = uint64_t{2} << 30;
// An answered entry's last use is renewed at most this often, so that a repeat search writes little.
constexpr int64_t kUseGrainSeconds = 3600;

// The unique index makes one row per device, inode and reading, so INSERT OR REPLACE swaps a
// file's old entry; the index on used serves eviction's order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE IF NOT EXISTS entries(device INTEGER NOT NULL, inode INTEGER NOT NULL, reading INTEGER NOT NULL,"
    " size INTEGER NOT NULL, mtime INTEGER NOT NULL, ctime INTEGER NOT NULL, recipe INTEGER NOT NULL,"
    " name BLOB NOT NULL, written INTEGER NOT NULL, used INTEGER NOT NULL, outcome INTEGER NOT NULL,"
    " body BLOB NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS entries_key ON entries(device, inode, reading);"
    "CREATE INDEX IF NOT EXISTS entries_used ON entries(used);";

// Wall clock, since stored times are compared with the files' times.
int64_t RealTimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Rounds toward minus infinity, so times before the epoch compare in order: -1 ns gives -1 second,
// 1999999999 ns gives 1.
int64_t Seconds(int64_t ns) { return ns >= 0 ? ns / 1000000000 : -((-ns + 999999999) / 1000000000); }

bool IsDamage(int rc) {
  // Extended result codes keep the primary code in their low byte, so every variant of corruption
  // counts as damage.
  rc &= 0xFF;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A statement that finalizes itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves s null, the caller reads the error from the connection, and finalizing
  // a null statement does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Makes the folder (and a missing parent) readable by the user alone.
bool MakeFolder(const std::string& folder) {
  // On ENOENT the parent is made first and this folder tried again; the walk stops at a name
  // without a slash or at the root.
  if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!MakeFolder(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class Check { Ours, Empty, Foreign, OtherVersion, Damaged, Unusable };

// rc is left holding the SQLite code behind the result, which Open uses for its notice. No tables
// means Empty; tables without a meta row for the magic mean Foreign; a wrong version means
// OtherVersion; a damage code anywhere means Damaged.
Check CheckStore(sqlite3* db, int& rc) {
  {
    Statement tables(db, "SELECT count(*) FROM sqlite_master");
    rc = sqlite3_errcode(db);
    if (!tables) return IsDamage(rc) ? Check::Damaged : Check::Unusable;
    rc = sqlite3_step(tables.s);
    if (rc != SQLITE_ROW) return IsDamage(rc) ? Check::Damaged : Check::Unusable;
    if (sqlite3_column_int64(tables.s, 0) == 0) return Check::Empty;
  }
  Statement meta(db, "SELECT value FROM meta WHERE key = ?");
  if (!meta) {
    rc = sqlite3_errcode(db);
    return IsDamage(rc) ? Check::Damaged : Check::Foreign;
  }
  auto value = [&](const char* key, std::string& out) {
    sqlite3_reset(meta.s);
    sqlite3_bind_text(meta.s, 1, key, -1, SQLITE_STATIC);
    rc = sqlite3_step(meta.s);
    if (rc != SQLITE_ROW) return false;
    const auto* text = sqlite3_column_text(meta.s, 0);
    // A NULL value reads as an empty string, which never equals the magic.
    out = text ? reinterpret_cast<const char*>(text) : "";
    return true;
  };
  std::string magic, version;
  if (!value("magic", magic)) return IsDamage(rc) ? Check::Damaged : rc == SQLITE_DONE ? Check::Foreign : Check::Unusable;
  if (magic != kMagic) return Check::Foreign;
  if (!value("version", version)) return IsDamage(rc) ? Check::Damaged : rc == SQLITE_DONE ? Check::Foreign : Check::Unusable;
  if (version != std::to_string(kStoreVersion)) return Check::OtherVersion;
  rc = SQLITE_OK;
  return Check::Ours;
}

bool MakeSchema(sqlite3* db) {
  // The write lock is taken before anything is made; IF NOT EXISTS and INSERT OR IGNORE leave in
  // place what another connection made first.
  if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
  std::string sql = kSchema;
  sql += "INSERT OR IGNORE INTO meta VALUES('magic', '" + std::string(kMagic) + "');";
  sql += "INSERT OR IGNORE INTO meta VALUES('version', '" + std::to_string(kStoreVersion) + "');";
  if (Exec(db, sql.c_str()) != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    return false;
  }
  return Exec(db, "COMMIT") == SQLITE_OK;
}

// Renames the store aside (replacing one set aside before) and drops its journal files.
void SetAside(const std::string& path) {
  // The journal files keep their old names, so they are removed rather than left beside the new
  // store.
  rename(path.c_str(), (path + TextStore::kSetAsideSuffix).c_str());
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
}

uint64_t DefaultLimit(const std::string& folder, const std::string& path) {
  struct statvfs fs {};
  uint64_t free = 0;
  // The store's own size counts as free, so the limit does not shrink as the store grows: 30 GB
  // free plus a 1 GB store gives 3.1 GB, cut to the 2 GiB cap.
  if (statvfs(folder.c_str(), &fs) == 0) free = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) free += static_cast<uint64_t>(st.st_size);
  return std::min(kMostDefaultBytes, free / 10);
}

}  // namespace

// Empty when neither XDG_CACHE_HOME nor HOME is an absolute path; Open then gives the no-folder
// notice.
std::string DefaultStoreFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // The XDG rule: a relative path is ignored.
  if (cache && cache[0] == '/') return std::string(cache) + "/dateisuche";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/dateisuche";
  return {};
}

bool ClearStore(const std::string& folder, std::string& error) {
  const std::string base = TextStore::kFileName;
  // Both the store and a set-aside one go, each with its journal files; a file already missing is
  // no error.
  for (const std::string suffix : {"", "-wal", "-shm", ".set-aside", ".set-aside-wal", ".set-aside-shm"}) {
    const std::string path = folder + "/" + base + suffix;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = "cannot remove '" + path + "': " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Returns null with a notice when the store cannot be used; a returned store may come with a
// notice too, telling that an old one was set aside.
std::shared_ptr<TextStore> TextStore::Open(const std::string& folder, StoreOptions options, std::string& notice) {
  notice.clear();
  if (folder.empty()) {
    notice = "the index cannot be used: no cache folder";
    return nullptr;
  }
  if (!MakeFolder(folder)) {
    notice = "the index cannot be used: cannot make '" + folder + "': " + std::strerror(errno);
    return nullptr;
  }
  const std::string path = folder + "/" + kFileName;
  // At most two tries: the first may set a damaged, foreign or other-version store aside, and the
  // second must take the new file or the open gives up.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Made by us first, so that it (and the journal files SQLite gives its mode) is the user's alone.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      notice = "the index cannot be used: cannot open '" + path + "': " + std::strerror(errno);
      return nullptr;
    }
    close(fd);
    sqlite3* db = nullptr;
    // NOMUTEX: the connection does no locking of its own, since after Open it is used only on the
    // keeper thread.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyMs);
      rc = Exec(db, "PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    }
    Check check = rc == SQLITE_OK ? CheckStore(db, rc) : IsDamage(rc) ? Check::Damaged : Check::Unusable;
    // When making the schema fails, the store is checked again, so one made meanwhile by another
    // connection is still taken as ours.
    if (check == Check::Empty) check = MakeSchema(db) ? Check::Ours : CheckStore(db, rc);
    if (check == Check::Ours) {
      // A zero size asks for the default, computed once here from the free space.
      if (options.mostBytes == 0) options.mostBytes = DefaultLimit(folder, path);
      const uint64_t limit = options.mostBytes;
      return std::shared_ptr<TextStore>(new TextStore(db, path, std::move(options), limit));
    }
    sqlite3_close(db);
    // Only damage, a foreign store and another version are set aside; anything else leaves the
    // file where it is and gives up.
    if (check == Check::Unusable) {
      notice = "the index cannot be used: " + std::string(sqlite3_errstr(rc)) + " ('" + path + "')";
      return nullptr;
    }
    if (attempt > 0) break;
    SetAside(path);
    notice = check == Check::OtherVersion ? "the index is of another version: set aside as '" + path +
                                                kSetAsideSuffix + "', a new one is made"
                                          : "the index was damaged: set aside as '" + path + kSetAsideSuffix +
                                                "', a new one is made";
  }
  notice = "the index cannot be used: '" + path + "' cannot be made anew";
  return nullptr;
}

TextStore::TextStore(sqlite3* db, std::string path, StoreOptions options, uint64_t limit)
    : m_db(db), m_path(std::move(path)), m_options(std::move(options)), m_limit(limit), m_keeper([this] { Keep(); }) {}

// The last flush and the close run on the keeper thread before it is told to end; the file is set
// aside only after the close. The keeper runs what is still queued before it returns.
TextStore::~TextStore() {
  Call([this] {
    FlushHere();
    sqlite3_close(m_db);
    if (m_damaged) SetAside(m_path);
  });
  {
    std::lock_guard lock(m_queueMutex);
    m_closing = true;
  }
  m_queueWake.notify_one();
  m_keeper.join();
}

void TextStore::Keep() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(m_queueMutex);
      // m_closing ends the loop only once the queue is empty, so every queued item still runs.
      m_queueWake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
      if (m_queue.empty()) return;
      work = std::move(m_queue.front());
      m_queue.pop_front();
    }
    work();
  }
}

void TextStore::Post(std::function<void()> work) {
  {
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(work));
  }
  m_queueWake.notify_one();
}

// The caller waits until the work has run on the keeper thread, so the work may use the caller's
// locals by reference; called from the keeper itself it would wait forever.
void TextStore::Call(const std::function<void()>& work) {
  std::promise<void> done;
  Post([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

int64_t TextStore::NowNs() const { return m_options.clock ? m_options.clock() : RealTimeNs(); }

std::vector<std::string> TextStore::TakeNotices() {
  std::vector<std::string> notices;
  Call([&] { notices = std::exchange(m_notices, {}); });
  return notices;
}

void TextStore::NoticeHere(const std::string& text) {
  // Each text is reported once per store, even after the notices have been taken.
  if (std::find(m_noticed.begin(), m_noticed.end(), text) != m_noticed.end()) return;
  m_noticed.push_back(text);
  m_notices.push_back(text);
}

// Pending entries are dropped and nothing is read or written from now on; the destructor sets the
// file aside.
void TextStore::DamagedHere() {
  m_usable = false;
  m_writing = false;
  m_damaged = true;
  m_pending.clear();
  NoticeHere("the index was damaged: it is set aside as '" + m_path + kSetAsideSuffix +
               "' at the end of the run and made anew");
}

// The row is read on the keeper thread, the body unpacked on the caller's thread. A row whose
// stamp differs is only a miss; a body that does not unpack marks the whole store damaged.
std::optional<StoredReading> TextStore::Find(const EntryKey& key, const EntryStamp& stamp) {
  std::string body;
  bool found = false;
  Call([&] {
    if (!m_usable) return;
    Statement q(m_db,
                "SELECT rowid, size, mtime, ctime, recipe, name, written, used, body FROM entries"
                " WHERE device = ? AND inode = ? AND reading = ?");
    if (!q) {
      if (IsDamage(sqlite3_errcode(m_db))) DamagedHere();
      return;
    }
    sqlite3_bind_int64(q.s, 1, static_cast<int64_t>(key.device));
    sqlite3_bind_int64(q.s, 2, static_cast<int64_t>(key.inode));
    sqlite3_bind_int(q.s, 3, static_cast<int>(key.reading));
    const int rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) {
      if (IsDamage(rc)) DamagedHere();
      return;
    }
    const auto* name = static_cast<const char*>(sqlite3_column_blob(q.s, 5));
    const std::string_view storedName(name ? name : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 5)));
    // Any difference in size, times, recipe or member name means the file or its reading changed:
    // the entry is not used, and the next Put replaces it.
    if (static_cast<uint64_t>(sqlite3_column_int64(q.s, 1)) != stamp.size ||
        sqlite3_column_int64(q.s, 2) != stamp.mtimeNs || sqlite3_column_int64(q.s, 3) != stamp.ctimeNs ||
        static_cast<uint64_t>(sqlite3_column_int64(q.s, 4)) != stamp.recipe || storedName != stamp.name)
      return;
    // Racily clean: a change within the second before the reading began (or after) may have left
    // the times as they were. One second more for file systems that keep times in whole seconds.
    const int64_t began = Seconds(sqlite3_column_int64(q.s, 6));
    // Example: an entry written at 100.4 s (second 100) for a file changed at 99.9 s (second 99)
    // is refused, since 99 >= 99; a file changed at 98.9 s is answered.
    if (Seconds(stamp.mtimeNs) >= began - 1 || Seconds(stamp.ctimeNs) >= began - 1) return;
    // The row is queued for a new use time only when its stored one is over an hour old; it is
    // written with the next flush.
    if (sqlite3_column_int64(q.s, 7) < Seconds(NowNs()) - kUseGrainSeconds) m_touched.push_back(sqlite3_column_int64(q.s, 0));
    const auto* data = static_cast<const char*>(sqlite3_column_blob(q.s, 8));
    body.assign(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 8)));
    found = true;
  });
  if (!found) return std::nullopt;
  std::optional<StoredReading> reading = UnpackBody(body, key, stamp, kMostEntryBytes + 4096);
  // Marked on the keeper thread, where all other state changes happen; the caller gets no reading
  // and reads the file anew.
  if (!reading) Post([this] { DamagedHere(); });
  return reading;
}

void TextStore::Put(const EntryKey& key, const EntryStamp& stamp, const StoredReading& reading) {
  // Packing runs on the caller's thread; an oversized recording, or a body that cannot be packed,
  // is not kept.
  if (reading.records.size() > kMostEntryBytes) return;
  std::string body = PackBody(key, stamp, reading);
  if (body.empty()) return;
  auto pending = std::make_shared<Pending>(Pending{key, stamp, reading.writtenNs, reading.outcome, std::move(body)});
  Post([this, pending] {
    // After damage or a write failure new entries are dropped at once.
    if (!m_writing) return;
    m_pendingBytes += pending->body.size();
    m_pending.push_back(std::move(*pending));
    if (m_pendingBytes >= kBatchBytes || m_pending.size() >= kBatchEntries) FlushHere();
  });
}

void TextStore::Flush() {
  Call([this] { FlushHere(); });
}

void TextStore::FlushHere() {
  // Nothing is written after damage or a write failure, nor when there is nothing to write.
  if (!m_writing || (m_pending.empty() && m_touched.empty())) return;
  // IMMEDIATE takes the write lock at the start, so a store busy with another writer fails here,
  // before any row is written.
  int rc = Exec(m_db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    Statement put(m_db,
                  "INSERT OR REPLACE INTO entries(device, inode, reading, size, mtime, ctime, recipe, name, written,"
                  " used, outcome, body) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement touch(m_db, "UPDATE entries SET used = ? WHERE rowid = ?");
    // A failed prepare ends the batch with its error, judged below like that of any step.
    rc = put && touch ? SQLITE_OK : sqlite3_errcode(m_db);
    // One time stamps the whole batch: the use time of each new entry and of each renewed one.
    const int64_t now = Seconds(NowNs());
    for (const Pending& p : m_pending) {
      if (rc != SQLITE_OK) break;
      sqlite3_reset(put.s);
      sqlite3_bind_int64(put.s, 1, static_cast<int64_t>(p.key.device));
      sqlite3_bind_int64(put.s, 2, static_cast<int64_t>(p.key.inode));
      sqlite3_bind_int(put.s, 3, static_cast<int>(p.key.reading));
      sqlite3_bind_int64(put.s, 4, static_cast<int64_t>(p.stamp.size));
      sqlite3_bind_int64(put.s, 5, p.stamp.mtimeNs);
      sqlite3_bind_int64(put.s, 6, p.stamp.ctimeNs);
      sqlite3_bind_int64(put.s, 7, static_cast<int64_t>(p.stamp.recipe));
      // SQLITE_STATIC: the bound bytes belong to m_pending, which outlives the step.
      sqlite3_bind_blob(put.s, 8, p.stamp.name.data(), static_cast<int>(p.stamp.name.size()), SQLITE_STATIC);
      sqlite3_bind_int64(put.s, 9, p.writtenNs);
      sqlite3_bind_int64(put.s, 10, now);
      sqlite3_bind_int(put.s, 11, static_cast<int>(p.outcome));
      sqlite3_bind_blob(put.s, 12, p.body.data(), static_cast<int>(p.body.size()), SQLITE_STATIC);
      rc = sqlite3_step(put.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
    }
    for (int64_t row : m_touched) {
      if (rc != SQLITE_OK) break;
      sqlite3_reset(touch.s);
      sqlite3_bind_int64(touch.s, 1, now);
      sqlite3_bind_int64(touch.s, 2, row);
      rc = sqlite3_step(touch.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
    }
  }
  // Any failure rolls the whole batch back, so no entry is half written.
  if (rc == SQLITE_OK) rc = Exec(m_db, "COMMIT");
  if (rc != SQLITE_OK) Exec(m_db, "ROLLBACK");
  const int primary = rc & 0xFF;
  // Example: while another program holds the lock, batches pile up; once more than 64 MiB wait,
  // they are cleared like any failure, without a notice, and later flushes start afresh.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    // Another program writes: this batch waits for the next flush, within bounds.
    if (m_pendingBytes <= kMostPendingBytes) return;
  } else if (IsDamage(rc)) {
    DamagedHere();
  } else if (rc != SQLITE_OK) {
    // A full disk, a read-only folder, an I/O error: the run goes on without writing the index.
    m_writing = false;
    NoticeHere(std::string("the index cannot be written: ") + sqlite3_errstr(rc));
  }
  m_pending.clear();
  m_pendingBytes = 0;
  m_touched.clear();
  // Eviction runs only after a batch was committed.
  if (rc == SQLITE_OK) EvictHere();
}

void TextStore::EvictHere() {
  // A query that fails reads as 0.
  auto pragma = [this](const char* sql) -> int64_t {
    Statement q(m_db, sql);
    return q && sqlite3_step(q.s) == SQLITE_ROW ? sqlite3_column_int64(q.s, 0) : 0;
  };
  // Pages that hold data, free pages left out, times the page size: deleting rows lowers it even
  // though the file does not shrink.
  auto used = [&] {
    return static_cast<uint64_t>(pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count")) *
           static_cast<uint64_t>(pragma("PRAGMA page_size"));
  };
  if (used() <= m_limit) return;
  // The least recently used go until a tenth of the limit is free again: first as many as the
  // bytes over it take on the average, then one by one.
  const uint64_t goal = m_limit / 10 * 9;
  Statement evict(m_db, "DELETE FROM entries WHERE rowid IN (SELECT rowid FROM entries ORDER BY used, rowid LIMIT ?)");
  if (!evict) return;
  const uint64_t before = used();
  int64_t batch = static_cast<int64_t>(static_cast<double>(pragma("SELECT count(*) FROM entries")) *
                                       static_cast<double>(before - goal) / static_cast<double>(before));
  // The round bound and the stop when nothing was deleted end the loop even if deleting frees no
  // pages.
  for (int round = 0; round < 100000 && used() > goal; ++round) {
    sqlite3_reset(evict.s);
    sqlite3_bind_int64(evict.s, 1, std::max<int64_t>(batch, 1));
    batch = 1;
    if (sqlite3_step(evict.s) != SQLITE_DONE || sqlite3_changes(m_db) == 0) break;
  }
}

}  // namespace textindex
