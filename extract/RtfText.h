#pragma once
// The text of an RTF document, read byte by byte as it comes: groups, control words, hex escapes
// in the document's code page (\ansicpg, Windows-1252 by default), \uN with its \ucN fallback
// characters skipped; font, colour and style tables, document info, pictures, field
// instructions, ignorable (\*) destinations and deleted revisions left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf16.h"

typedef struct UConverter UConverter;

namespace extract {

class TextEmitter;

class RtfReader {
 public:
  explicit RtfReader(TextEmitter& out);
  ~RtfReader();
  RtfReader(const RtfReader&) = delete;
  RtfReader& operator=(const RtfReader&) = delete;

  void Feed(std::string_view bytes);
  void Finish();

 private:
  struct Group {
    bool skip = false;
    bool deleted = false;
    uint8_t uc = 1;
  };
  enum class State : uint8_t { Normal, Backslash, Word, Param, Hex1, Hex2, Binary };

  void Take(char c);
  void Literal(char c);        // a character of the code page
  void Unicode(char16_t unit);
  void ControlWord();
  void Symbol(char c);
  void FlushBytes();
  void Emit(std::string_view utf8);
  void Break();
  bool Hidden() const { return m_groups.back().skip || m_groups.back().deleted; }
  void SetCodePage(long page);

  TextEmitter& m_out;
  std::vector<Group> m_groups;
  uint32_t m_extraDepth = 0;  // groups beyond the stack's bound
  State m_state = State::Normal;
  std::string m_word;
  std::string m_param;
  int m_hex = 0;
  uint64_t m_binaryLeft = 0;
  uint32_t m_fallbackLeft = 0;  // characters after \uN still to skip
  utf16::UnitJoiner m_units;   // \uN as UTF-16 code units
  bool m_ignorable = false;     // after \*
  std::string m_bytes;          // code page bytes not yet converted
  UConverter* m_converter = nullptr;
};

}  // namespace extract
