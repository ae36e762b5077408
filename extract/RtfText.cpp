/*
 * Reads RTF byte by byte through the state machine in Take: a backslash starts a control word, a
 * symbol or a hex escape, braces push and pop a stack of group flags, and plain bytes gather in
 * m_bytes. Gathered code page bytes are converted with an ICU converter and passed on before any
 * other text, break or group boundary, so output keeps the input order. Hidden, read from the
 * innermost group, drops text of skipped or deleted groups. Feed takes pieces of any size; Finish
 * must follow to act on a trailing control word and flush.
 */
#include "extract/RtfText.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "extract/DocumentParts.h"
#include "platform/core/NameCase.h"

namespace extract {
namespace {
// Deeper groups are not stored: m_extraDepth counts them so their closing braces pop nothing, and
// they share the flags of the deepest stored group.
constexpr size_t kMaxGroups = 1024;
// Letters past this are dropped, so an overlong word matches no known name.
constexpr size_t kMaxWord = 32;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// OR with 0x20 folds 'A'-'F' to lower case, e.g. 'B' gives 11 and 'G' gives -1.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  c = static_cast<char>(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Destinations whose text no reader sees.
bool IsHiddenDestination(std::string_view word) {
  static constexpr std::string_view hidden[] = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "objdata", "themedata", "colorschememapping",
      "latentstyles", "datastore", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
      "xmlnstbl", "filetbl", "fldinst", "pntext", "listtext", "nonshppict", "sp", "userprops", "docvar",
      "template", "xe", "tc", "bkmkstart", "bkmkend", "mmathPr", "pgdsctbl", "wgrffmtfilter", "fchars", "lchars"};
  for (auto h : hidden)
    if (h == word) return true;
  return false;
}

bool TableDriven(UConverter* converter) {
  switch (ucnv_getType(converter)) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The outermost group is never popped; Windows-1252 holds until \ansicpg names another page.
RtfReader::RtfReader(TextEmitter& out) : m_out(out), m_groups(1) { SetCodePage(1252); }

RtfReader::~RtfReader() {
  if (m_converter) ucnv_close(m_converter);
}

// Flushes first so bytes gathered so far use the old page; tries windows-N, cpN, ibm-N in turn,
// and if none opens as a table-driven converter the current one stays.
void RtfReader::SetCodePage(long page) {
  FlushBytes();
  for (std::string name : {"windows-" + std::to_string(page), "cp" + std::to_string(page), "ibm-" + std::to_string(page)}) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    // Only the table-driven code pages RTF documents use; ICU's algorithmic converters behind
    // some numbers (SCSU, BOCU-1, UTF-7, ISO-2022 …) are stateful, and SCSU never returns on
    // some input.
    if (converter && !TableDriven(converter)) {
      ucnv_close(converter);
      continue;
    }
    if (U_SUCCESS(status) && converter) {
      if (m_converter) ucnv_close(m_converter);
      m_converter = converter;
      return;
    }
  }
}

void RtfReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    // Checked per byte so a stop by the sink ends reading inside the current piece.
    if (m_out.Stopped()) return;
    Take(c);
  }
}

void RtfReader::Finish() {
  // A control word at the very end of input has no delimiter to end it.
  if (m_state == State::Word || m_state == State::Param) ControlWord();
  m_state = State::Normal;
  FlushBytes();
}

void RtfReader::Take(char c) {
  switch (m_state) {
    case State::Binary:
      // \binN skips exactly N raw bytes of any value; N is at least 1 on entry.
      if (--m_binaryLeft == 0) m_state = State::Normal;
      return;
    case State::Hex1:
      m_hex = HexValue(c);
      // A non-hex first digit drops the escape together with that character.
      m_state = m_hex < 0 ? State::Normal : State::Hex2;
      return;
    case State::Hex2:
      m_state = State::Normal;
      // Two hex digits make one code page byte, e.g. \'e9 gives 0xE9, gathered like a literal; a
      // bad second digit drops both.
      if (HexValue(c) >= 0) Literal(static_cast<char>(m_hex * 16 + HexValue(c)));
      return;
    case State::Backslash:
      if (IsLetter(c)) {
        m_word.assign(1, c);
        m_param.clear();
        m_state = State::Word;
      } else if (c == '\'') {
        m_state = State::Hex1;
      } else {
        m_state = State::Normal;
        Symbol(c);
      }
      return;
    case State::Word:
      if (IsLetter(c)) {
        if (m_word.size() < kMaxWord) m_word.push_back(c);
        return;
      }
      if (IsDigit(c) || c == '-') {
        m_param.assign(1, c);
        m_state = State::Param;
        return;
      }
      m_state = State::Normal;
      ControlWord();
      // A space delimiting a control word is consumed; any other delimiter is processed again as
      // normal input.
      if (c != ' ') Take(c);
      return;
    case State::Param:
      if (IsDigit(c)) {
        // Eleven characters hold -2147483648; further digits are dropped.
        if (m_param.size() < 11) m_param.push_back(c);
        return;
      }
      m_state = State::Normal;
      ControlWord();
      // After \binN the state is Binary, so a delimiter other than a space already counts as the
      // first binary byte.
      if (c != ' ' && m_state == State::Normal) Take(c);
      else if (c != ' ' && m_state == State::Binary) Take(c);
      return;
    case State::Normal:
      break;
  }
  switch (c) {
    case '{':
      m_ignorable = false;
      FlushBytes();
      m_fallbackLeft = 0;
      if (m_groups.size() < kMaxGroups) m_groups.push_back(m_groups.back());
      else ++m_extraDepth;
      return;
    case '}':
      FlushBytes();
      m_fallbackLeft = 0;
      // The outermost group is never popped, so stray closing braces change nothing.
      if (m_extraDepth > 0) --m_extraDepth;
      else if (m_groups.size() > 1) m_groups.pop_back();
      return;
    case '\\':
      m_state = State::Backslash;
      return;
    case '\r':
    case '\n':
      return;
    default:
      Literal(c);
  }
}

void RtfReader::Literal(char c) {
  if (m_fallbackLeft > 0) {
    --m_fallbackLeft;
    return;
  }
  if (Hidden()) return;
  m_bytes.push_back(c);
  if (m_bytes.size() >= 4096) FlushBytes();
}

void RtfReader::Symbol(char c) {
  switch (c) {
    case '{':
    case '}':
    case '\\':
      Literal(c);
      return;
    case '~':
      // \~ is a non-breaking space, U+00A0 in UTF-8; \_ is given as a plain hyphen.
      Emit("\xC2\xA0");
      return;
    case '_':
      Emit("-");
      return;
    case '-':  // an optional hyphen never breaks a word
      return;
    case '*':
      m_ignorable = true;  // the destination that follows is skipped unless it is text we know
      return;
    // A backslash before a raw line break acts like \par.
    case '\r':
    case '\n':
      Break();
      return;
    default:
      return;
  }
}

void RtfReader::ControlWord() {
  const std::string& w = m_word;
  // \* affects only the control word right after it; any word but footnote or annotation hides the
  // whole current group.
  if (m_ignorable) {
    m_ignorable = false;
    if (w != "footnote" && w != "annotation") m_groups.back().skip = true;
  }
  // A lone minus is no parameter.
  bool hasParam = !m_param.empty() && m_param != "-";
  long param = hasParam ? std::strtol(m_param.c_str(), nullptr, 10) : 0;
  if (w == "bin") {
    FlushBytes();
    if (hasParam && param > 0) {
      m_binaryLeft = static_cast<uint64_t>(param);
      m_state = State::Binary;
    }
    return;
  }
  if (w == "u" && hasParam) {
    Unicode(static_cast<char16_t>(param < 0 ? param + 65536 : param));
    m_fallbackLeft = m_groups.back().uc;
    return;
  }
  // A control word in the fallback of \uN stands for one character.
  if (m_fallbackLeft > 0) {
    --m_fallbackLeft;
    return;
  }
  if (w == "uc") {
    // Without a number, or outside 0 to 15, the count resets to 1.
    m_groups.back().uc = static_cast<uint8_t>(hasParam && param >= 0 && param < 16 ? param : 1);
  } else if (w == "ansicpg" && hasParam) {
    SetCodePage(param);
  } else if (w == "deleted") {
    // \deleted0 ends a deleted revision; \deleted or any other number starts it.
    m_groups.back().deleted = !hasParam || param != 0;
  } else if (IsHiddenDestination(w)) {
    m_groups.back().skip = true;
  } else if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row" || w == "cell" ||
             w == "nestcell") {
    Break();
  } else if (w == "tab") {
    Emit("\t");
  } else if (w == "emdash") {
    Emit("—");
  } else if (w == "endash") {
    Emit("–");
  } else if (w == "bullet") {
    Emit("•");
  } else if (w == "lquote") {
    Emit("‘");
  } else if (w == "rquote") {
    Emit("’");
  } else if (w == "ldblquote") {
    Emit("“");
  } else if (w == "rdblquote") {
    Emit("”");
  } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
    Emit(" ");
  }
}

void RtfReader::Unicode(char16_t unit) {
  m_units.Take(unit, [this](char32_t cp) {
    // A lone surrogate is no character: it is left out.
    if (utf16::IsSurrogate(cp) || Hidden()) return;
    std::string utf8;
    namecase::AppendUtf8(utf8, cp);
    Emit(utf8);
  });
}

void RtfReader::FlushBytes() {
  if (m_bytes.empty()) return;
  std::string utf8;
  if (m_converter) {
    UErrorCode status = U_ZERO_ERROR;
    // Reset so no converter state from an earlier chunk carries into this one.
    ucnv_reset(m_converter);
    icu::UnicodeString text(m_bytes.data(), static_cast<int32_t>(m_bytes.size()), m_converter, status);
    // On a failed conversion the chunk's bytes are dropped and empty text is passed on.
    if (U_SUCCESS(status)) text.toUTF8String(utf8);
  }
  m_bytes.clear();
  m_out.Add(utf8);
}

void RtfReader::Emit(std::string_view utf8) {
  if (Hidden()) return;
  FlushBytes();
  m_out.Add(utf8);
}

void RtfReader::Break() {
  if (Hidden()) return;
  FlushBytes();
  m_out.Break();
}

// pread with its own offset leaves the file position of fd untouched; EINTR retries the same read.
ReadOutcome ReadRtf(int fd, TextEmitter& out) {
  RtfReader reader(out);
  char buffer[64 * 1024];
  uint64_t offset = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Returns without Finish, so a pending control word and gathered bytes are not passed on.
    if (n < 0) return ReadOutcome::Damaged;
    if (n == 0 || out.Stopped()) break;
    offset += static_cast<uint64_t>(n);
    reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  reader.Finish();
  // Read also covers a stop by the sink.
  return ReadOutcome::Read;
}

}  // namespace extract
