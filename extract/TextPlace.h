#pragma once
// Where a piece of text stands inside a document or an archive: the chain of members, outermost
// first, and the page, slide (or its speaker notes) or sheet (and cell) of a document. Empty for a
// plain file.
#include <cstdint>
#include <string>
#include <vector>

namespace extract {

struct TextPlace {
  std::vector<std::string> members{};  // member paths inside the file, outermost first
  uint32_t page = 0;                 // PDF page, 1-based; 0: none
  uint32_t slide = 0;                // presentation slide, 1-based; 0: none
  std::string sheet{};               // spreadsheet sheet name
  std::string cell{};                // spreadsheet cell, for example "B12"
  bool notes = false;                // the speaker notes of the slide

  bool Empty() const { return members.empty() && page == 0 && slide == 0 && sheet.empty() && cell.empty() && !notes; }
  bool operator==(const TextPlace&) const = default;
};

}  // namespace extract
