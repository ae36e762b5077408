#pragma once
// The one way this program writes a file: the new content goes to a file beside the target that no
// one sees, and takes the target's place whole only once it is written and synced. Readers see the
// old file or the new one, never a part.
//
// - The new file is unnamed (O_TMPFILE) in the target's folder and gets its name only by the final
//   link, so a writer that is killed leaves nothing behind. Where the file system (or a missing
//   /proc without the right to link a descriptor) does not allow that, a hidden named file
//   ".<name>.<random>.tmp" is used instead and removed on every failure; only a crash can leave it.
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

  // Prepares the new content of `target`, a path that ResolveWriteTarget gave.
  explicit AtomicFileWriter(const std::string& target, Temp temp = Temp::Unnamed);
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

// Writes bytes as the whole new content of path (resolved as above); true when it is in place.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
