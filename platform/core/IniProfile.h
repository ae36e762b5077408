#pragma once
// The profile (INI file) functions of the system, with the rules of GetPrivateProfileString,
// GetPrivateProfileSection and WritePrivateProfileString:
//
// - A line whose first non-blank character is "[" starts a section; its name runs to the last "]"
//   (or the line's end). Lines whose first non-blank character is ";" are comments. Other lines
//   holding "=" are entries: key before the first "=", value after it. Blanks (space, tab, CR)
//   around names and values do not count. Section and key names match without regard to case.
// - When a section name occurs twice, only the first such section counts; within it the first
//   entry with the key wins.
// - Lines end at LF (a CR before it belongs to the line break); a final line break is optional;
//   a UTF-8 byte order mark at the start is skipped. Texts are bytes; a NUL ends a line's text.
// - Reading never changes the file. A missing file, a folder, a FIFO or a device reads as empty.
// - Writing changes only the one line it sets, adds or removes; every other byte stays. The new
//   file replaces the old one whole (AtomicFileWriter: an interrupted write leaves the previous
//   file and no temporary file), keeping its mode and owner; a symbolic link is written through to
//   its target. A file is created (not its folder) with LF line breaks; an existing file keeps its
//   CR LF or LF line breaks. Each write holds an UpdateLock from reading to replacing, so writers
//   in several processes lose no change. A write whose lock another writer keeps for a whole wait
//   waits again (ProfileLockWait); only a lock that is never had in all the waits fails it. Holding
//   the lock, a write also removes the hidden temporary files that a writer of the same file that
//   was killed while replacing it left behind.
// - A write is refused (false, file untouched) when a section, key or value holds a line break or
//   a NUL, or a key holds "=" or starts with "[" or ";": such texts could add keys or sections.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/UpdateLock.h"

namespace platform {

// How long a write waits for the lock of its file, and how many such waits it makes.
struct ProfileLockWait {
  std::chrono::milliseconds wait = UpdateLock::kDefaultWait;
  int attempts = 3;
};

// GetPrivateProfileString: the value of key in section (quotes around it removed when both ends
// carry the same ' or "), else the default. At most bufferSize - 1 bytes are handed out, never
// ending inside a UTF-8 character. Returns the number of bytes in out (0 for an empty value).
uint32_t GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::string& out, uint32_t bufferSize, const std::string& file);

// GetPrivateProfileSection: the entries of section ("key=value", or the line for a line without
// "="; no comments, no blank lines), each followed by a NUL, and a final NUL. Returns the number
// of bytes without the final NUL; bufferSize - 2 when the entries did not fit (they are cut).
uint32_t GetProfileSection(std::string_view section, std::string& out, uint32_t bufferSize,
                           const std::string& file);

// WritePrivateProfileString: sets key in section to value (creating file, section and key as
// needed; an empty value is written as "key="), or with no value removes the key's line (the
// section line stays). True on success, also when nothing had to change; false when the file,
// its folder or its lock cannot be had.
bool WriteProfileString(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value, const std::string& file,
                        const ProfileLockWait& lockWait = {});

// A file's first line without the UTF-8 byte order mark that may start it.
std::string_view WithoutByteOrderMark(std::string_view firstLine);

// The name comparison of sections and keys: case-insensitive for UTF-8 text, other bytes folded as
// Windows-1252 letters.
bool IniNamesEqual(std::string_view a, std::string_view b);

// Reads a text file line by line in bounded memory: only regular files are opened (a FIFO never
// blocks), and of a line longer than kMaxLineBytes only its start is kept.
class IniLineReader {
 public:
  static constexpr size_t kMaxLineBytes = 1 << 20;

  explicit IniLineReader(const std::string& file);
  ~IniLineReader();
  IniLineReader(const IniLineReader&) = delete;
  IniLineReader& operator=(const IniLineReader&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // The next line without its line break; false at the end of the file.
  bool Next(std::string& line);
  // Facts of the line that Next returned: its byte offset, its length without the line break (may
  // exceed the kept text), and the length of its line break (0 at the end of the file, 1 for LF,
  // 2 for CR LF).
  uint64_t LineStart() const { return m_lineStart; }
  uint64_t LineLength() const { return m_lineLength; }
  int BreakLength() const { return m_breakLength; }
  int FileDescriptor() const { return m_fd; }

 private:
  bool Fill();

  int m_fd = -1;
  std::vector<char> m_buffer;
  size_t m_pos = 0;
  size_t m_end = 0;
  uint64_t m_offset = 0;  // file offset of m_buffer[0]
  bool m_eof = false;
  uint64_t m_lineStart = 0;
  uint64_t m_lineLength = 0;
  int m_breakLength = 0;
};

}  // namespace platform
