#pragma once
// The one way this program writes a file: the new content goes to a file beside the target that no
// one sees, and takes the target's place whole only once it is written and synced. Readers see the
// old file or the new one, never a part.
//
// - The new file is unnamed (O_TMPFILE) in the target's folder until it is complete. A new target
//   then gets its name by a link; an existing one is replaced by linking the new file to a hidden
//   name ".<name>.<process id>.<random>.tmp" and renaming that over the target. Where the file
//   system (or a missing /proc without the right to link a descriptor) allows no unnamed file, the
//   hidden named file is used from the start. It is removed on every failure, so only a writer that
//   dies between creating and renaming it leaves it behind; the next writer of the same target
//   removes such leftovers (see Lock).
// - An existing target keeps its mode and, where permitted (as root, or a group of ours), its
//   owner and group. A new file gets 0666 less the umask.
// - A symbolic link is written through to the file it finally names; the link stays.
// - Refused (nothing changed): a folder, FIFO, socket or device at the target, a dangling link, a
//   missing folder, an existing file that this process may not write.
// Extended attributes, ACLs and further hard links of the old file are not carried over.
#include <string>
#include <string_view>

namespace platform {

// The file that writing `path` changes: the path itself or, through symbolic links, the file they
// name. Empty when nothing may be written there (see above). exists: whether that file exists.
std::string ResolveWriteTarget(const std::string& path, bool& exists);

class AtomicFileWriter {
 public:
  enum class Temp { Unnamed, Named };  // Unnamed falls back to Named where it cannot be had
  // Which leftover temporary files of the target the writer removes. A writer that holds the
  // target's UpdateLock (Held) knows that no other writer of that lock is between creating and
  // renaming one, and removes them all. Otherwise (NotHeld) only those whose process has ended
  // and that were last written more than kLeftoverAge seconds ago: a process id says nothing about
  // a writer on another machine that shares the folder.
  enum class Lock { NotHeld, Held };
  static constexpr long kLeftoverAge = 60;

  // Prepares the new content of `target`, a path that ResolveWriteTarget gave.
  explicit AtomicFileWriter(const std::string& target, Temp temp = Temp::Unnamed, Lock lock = Lock::NotHeld);
  ~AtomicFileWriter();  // an uncommitted new file is discarded
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  bool IsUnnamed() const { return m_fd >= 0 && m_temp.empty(); }
  // Appends bytes; false once any write failed (Commit then fails too).
  bool Write(std::string_view bytes);
  // Syncs the new file and puts it in place of the target; false leaves the target as it was.
  bool Commit();

 private:
  void RemoveLeftovers(Lock lock) const;
  bool OpenUnnamed(unsigned mode);
  bool OpenNamed(unsigned mode);
  bool LinkUnnamed(const std::string& name) const;
  void Discard();

  std::string m_name;  // the target's last name
  std::string m_temp;  // the named temporary file, empty while there is none
  int m_folder = -1;   // the target's folder
  int m_fd = -1;       // the new file
  bool m_failed = false;
  bool m_existed = false;
};

// For tests: called by Commit just before the hidden name is renamed over the target, where a
// writer that dies leaves that name behind. nullptr removes it.
void SetBeforeReplaceHook(void (*hook)());

// Writes bytes as the whole new content of path (resolved as above); true when it is in place.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
