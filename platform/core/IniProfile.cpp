#include "platform/core/IniProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/AtomicFile.h"
#include "platform/core/NameCase.h"
#include "platform/core/UpdateLock.h"

namespace platform {

// ---- Reading lines ----

IniLineReader::IniLineReader(const std::string& file) : m_buffer(65536) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (m_fd < 0) return;
  struct stat st;
  if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
  }
}

IniLineReader::~IniLineReader() {
  if (m_fd >= 0) ::close(m_fd);
}

bool IniLineReader::Fill() {
  if (m_fd < 0 || m_eof) return false;
  m_offset += m_end;
  m_pos = m_end = 0;
  for (;;) {
    ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_eof = true;
      return false;
    }
    m_end = static_cast<size_t>(n);
    return true;
  }
}

bool IniLineReader::Next(std::string& line) {
  line.clear();
  m_lineStart = m_offset + m_pos;
  uint64_t length = 0;
  bool any = false;
  char last = 0;
  for (;;) {
    if (m_pos == m_end && !Fill()) {
      if (!any) return false;
      m_lineLength = length;
      m_breakLength = 0;
      return true;
    }
    any = true;
    const char* begin = m_buffer.data() + m_pos;
    const char* nl = static_cast<const char*>(memchr(begin, '\n', m_end - m_pos));
    size_t chunk = nl ? static_cast<size_t>(nl - begin) : m_end - m_pos;
    if (line.size() < kMaxLineBytes) line.append(begin, std::min(chunk, kMaxLineBytes - line.size()));
    if (chunk > 0) last = begin[chunk - 1];
    length += chunk;
    if (!nl) {
      m_pos = m_end;
      continue;
    }
    m_pos += chunk + 1;
    m_breakLength = 1;
    if (length > 0 && last == '\r') {
      m_breakLength = 2;
      --length;
      if (line.size() > length) line.resize(length);
    }
    m_lineLength = length;
    return true;
  }
}

// ---- Names ----

bool IniNamesEqual(std::string_view a, std::string_view b) { return namecase::EqualNoCase(a, b); }

// ---- Parsing ----

std::string_view WithoutByteOrderMark(std::string_view firstLine) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  return firstLine.starts_with(kBom) ? firstLine.substr(kBom.size()) : firstLine;
}

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

struct ParsedLine {
  enum Kind { kBlank, kComment, kSection, kEntry, kBare } kind = kBlank;
  std::string_view name;   // section name or key
  std::string_view value;  // value of an entry
  size_t equalPos = 0;     // offset of the "=" of an entry in the raw line
};

// complete: false when the reader kept only the start of a longer line.
ParsedLine Parse(std::string_view raw, bool firstLine, bool complete = true) {
  ParsedLine p;
  size_t skip = firstLine ? raw.size() - WithoutByteOrderMark(raw).size() : 0;
  std::string_view s = raw.substr(skip);
  s = s.substr(0, s.find('\0'));
  std::string_view t = Trim(s);
  if (t.empty()) return p;
  if (t[0] == ';') {
    p.kind = ParsedLine::kComment;
  } else if (t[0] == '[') {
    p.kind = ParsedLine::kSection;
    size_t close = t.rfind(']');
    p.name = Trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
  } else if (size_t eq = s.find('='); eq != std::string_view::npos) {
    p.kind = ParsedLine::kEntry;
    p.name = Trim(s.substr(0, eq));
    p.value = Trim(s.substr(eq + 1));
    p.equalPos = skip + eq;
  } else if (complete) {
    // A line without "=" is a key without a value: it reads as the default, but it is found.
    p.kind = ParsedLine::kBare;
    p.name = t;
  } else {
    p.kind = ParsedLine::kComment;  // only its start is known: no name to match
  }
  return p;
}

bool IsKeyLine(const ParsedLine& p) { return p.kind == ParsedLine::kEntry || p.kind == ParsedLine::kBare; }

// The first bufferSize - 1 bytes; a UTF-8 character that would be split is left out whole.
uint32_t CopyToBuffer(std::string_view text, uint32_t bufferSize, std::string& out) {
  if (bufferSize == 0) {
    out.clear();
    return 0;
  }
  size_t max = bufferSize - 1;
  if (text.size() > max) {
    size_t cut = max;
    size_t lead = max;
    while (lead > 0 && max - lead < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    if (lead < max) {
      size_t i = lead;
      char32_t u = namecase::NextUnit(text, i);
      bool validChar = !(u >= 0xDC00 && u <= 0xDCFF && i == lead + 1);
      if (validChar && i > max) cut = lead;
    }
    text = text.substr(0, cut);
  }
  out.assign(text);
  return static_cast<uint32_t>(out.size());
}

bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

uint32_t GetProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::string& out, uint32_t bufferSize, const std::string& file) {
  section = Trim(section);
  key = Trim(key);
  std::optional<std::string_view> found;
  IniLineReader reader(file);
  std::string line;
  bool in = false, first = true;
  while (reader.Next(line)) {
    ParsedLine p = Parse(line, first, reader.LineLength() <= line.size());
    first = false;
    if (p.kind == ParsedLine::kSection) {
      if (in) break;  // only the first section of that name counts
      in = IniNamesEqual(p.name, section);
      continue;
    }
    if (in && IsKeyLine(p) && IniNamesEqual(p.name, key)) {
      if (p.kind == ParsedLine::kEntry) found = p.value;
      break;
    }
  }
  if (!found) {
    // The default loses its trailing blanks, as the platform's own function does.
    size_t e = defaultValue.find_last_not_of(' ');
    return CopyToBuffer(defaultValue.substr(0, e == std::string_view::npos ? 0 : e + 1), bufferSize, out);
  }
  std::string_view v = *found;
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return CopyToBuffer(v, bufferSize, out);
}

uint32_t GetProfileSection(std::string_view section, std::string& out, uint32_t bufferSize,
                           const std::string& file) {
  out.clear();
  section = Trim(section);
  IniLineReader reader(file);
  std::string line;
  bool in = false, first = true;
  while (reader.Next(line) && out.size() <= bufferSize) {
    ParsedLine p = Parse(line, first, reader.LineLength() <= line.size());
    first = false;
    if (p.kind == ParsedLine::kSection) {
      if (in) break;
      in = IniNamesEqual(p.name, section);
      continue;
    }
    if (!in || !IsKeyLine(p)) continue;
    out.append(p.name);
    if (p.kind == ParsedLine::kEntry) {
      out.push_back('=');
      out.append(p.value);
    }
    out.push_back('\0');
  }
  if (bufferSize < 2) {
    out.clear();
    return 0;
  }
  if (out.size() + 1 > bufferSize) {
    out.resize(bufferSize - 2);
    out.push_back('\0');
    return bufferSize - 2;
  }
  if (out.empty()) return 0;
  out.push_back('\0');
  return static_cast<uint32_t>(out.size() - 1);
}

// ---- Writing ----

namespace {

// One change of the file: at offset, remove some bytes and insert a text.
struct Edit {
  uint64_t offset = 0;
  uint64_t remove = 0;
  std::string insert;
};

// Copies the bytes [from, to) of src (to = UINT64_MAX: up to the end) to the new file.
bool CopyRange(int src, uint64_t from, uint64_t to, AtomicFileWriter& dst) {
  std::vector<char> buf(1 << 16);
  while (from < to) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(buf.size(), to - from));
    ssize_t n = ::pread(src, buf.data(), want, static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return to == UINT64_MAX;
    if (!dst.Write(std::string_view(buf.data(), static_cast<size_t>(n)))) return false;
    from += static_cast<uint64_t>(n);
  }
  return true;
}

std::string SectionLine(std::string_view section, std::string_view eol) {
  std::string line(1, '[');
  line.append(section).append(1, ']').append(eol);
  return line;
}

std::string EntryLine(std::string_view key, std::string_view value, std::string_view eol) {
  std::string line(key);
  line.append(1, '=').append(value).append(eol);
  return line;
}

// Writes the changed file in place of the target. source is -1 for a new file.
bool ReplaceFile(const std::string& target, int source, const Edit& edit) {
  // The lock is held, so every leftover temporary file of the target is an orphan.
  AtomicFileWriter out(target, AtomicFileWriter::Temp::Unnamed, AtomicFileWriter::Lock::Held);
  bool ok = out.IsOpen();
  if (source >= 0) ok = ok && CopyRange(source, 0, edit.offset, out);
  ok = ok && out.Write(edit.insert);
  if (source >= 0) ok = ok && CopyRange(source, edit.offset + edit.remove, UINT64_MAX, out);
  return ok && out.Commit();
}

// The write itself, with the lock held: reads the file, changes one line, replaces the file.
bool ChangeLockedFile(const std::string& target, std::string_view section, std::string_view key,
                      std::optional<std::string_view> value) {
  bool exists = false;
  if (ResolveWriteTarget(target, exists) != target) return false;

  Edit edit;
  if (!exists) {
    if (!value) return true;  // nothing to remove
    edit.insert = SectionLine(section, "\n") + EntryLine(key, *value, "\n");
    return ReplaceFile(target, -1, edit);
  }

  IniLineReader reader(target);
  if (!reader.IsOpen()) return false;
  std::string eol = "\n";
  bool eolKnown = false, in = false, seen = false, found = false, first = true;
  uint64_t fileEnd = 0;
  int lastBreak = 0;
  uint64_t insertAt = 0;  // after the last key line of the section (or its header)
  int insertAfterBreak = 0;
  std::string line;
  while (reader.Next(line)) {
    if (!eolKnown && reader.BreakLength() > 0) {
      eol = reader.BreakLength() == 2 ? "\r\n" : "\n";
      eolKnown = true;
    }
    uint64_t lineEnd = reader.LineStart() + reader.LineLength() + reader.BreakLength();
    fileEnd = lineEnd;
    lastBreak = reader.BreakLength();
    ParsedLine p = Parse(line, first, reader.LineLength() <= line.size());
    first = false;
    if (p.kind == ParsedLine::kSection) {
      if (in) break;
      if (!seen && IniNamesEqual(p.name, section)) {
        in = seen = true;
        insertAt = lineEnd;
        insertAfterBreak = reader.BreakLength();
      }
      continue;
    }
    if (!in || !IsKeyLine(p)) continue;
    insertAt = lineEnd;
    insertAfterBreak = reader.BreakLength();
    if (!IniNamesEqual(p.name, key)) continue;
    found = true;
    uint64_t start = reader.LineStart(), length = reader.LineLength();
    if (!value) {
      edit = {start, length + static_cast<uint64_t>(reader.BreakLength()), ""};
    } else if (p.kind == ParsedLine::kBare) {
      // Rewritten whole: bytes after a NUL in it would hide an appended value.
      edit = {start, length, EntryLine(p.name, *value, "")};
    } else {
      uint64_t valueStart = p.equalPos + 1;
      if (length <= IniLineReader::kMaxLineBytes && std::string_view(line).substr(valueStart) == *value)
        return true;  // already so
      edit = {start + valueStart, length - valueStart, std::string(*value)};
    }
    break;
  }
  if (!found) {
    if (!value) return true;
    std::string entry = EntryLine(key, *value, eol);
    if (seen) {
      edit = {insertAt, 0, (insertAfterBreak == 0 ? eol : "") + entry};
    } else {
      std::string lead = fileEnd > 0 && lastBreak == 0 ? eol : "";
      edit = {fileEnd, 0, lead + SectionLine(section, eol) + entry};
    }
  }
  return ReplaceFile(target, reader.FileDescriptor(), edit);
}

}  // namespace

bool WriteProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                        const std::string& file, const ProfileLockWait& lockWait) {
  // Texts that could start a line of their own are refused, so no value ever adds a key or section.
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || (value && HasLineBreakOrNul(*value))) return false;
  section = Trim(section);
  key = Trim(key);
  if (key.find('=') != std::string_view::npos || (!key.empty() && (key[0] == '[' || key[0] == ';'))) return false;

  // The callers do not look at the result (settings are saved as a window closes), so a write
  // whose lock another writer kept too long waits again instead of being dropped.
  for (int attempt = 1;; ++attempt) {
    bool exists = false;
    const std::string target = ResolveWriteTarget(file, exists);
    if (target.empty()) return false;
    if (!exists && !value) return true;  // nothing to remove
    // From reading the file to replacing it no other writer may come between, or its change is lost.
    UpdateLock lock(target, lockWait.wait);
    if (lock.Held()) return ChangeLockedFile(target, section, key, value);
    if (!lock.TimedOut() || attempt >= lockWait.attempts) return false;
  }
}

}  // namespace platform
