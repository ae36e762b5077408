#pragma once
// Where a hit is: one line of text that holds hits (with its place in the file), or for byte
// lists one hit with the bytes around it. Made on demand for the selected row, --json and
// --where, never for every row of a run.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "extract/TextPlace.h"

namespace places {

// A line shown around a hit line (the pane's context setting, --where -C).
struct ContextLine {
  uint64_t line = 0;  // 1-based
  std::string text;   // decoded like Place::text, without hits
};

struct Place {
  // 1-based line of the text (in the form the hit was found in; within the page, slide, sheet or
  // member for extracted text); none for byte lists.
  std::optional<uint64_t> line;
  // Byte offset in the file as stored: of the line's first hit, or of the hit for byte lists.
  // None for extracted text.
  std::optional<uint64_t> offset;
  // The line decoded to UTF-8 (control characters made visible, a long line cut around its hits
  // with "…"); empty for byte lists.
  std::string text;
  // [begin, end) byte offsets of every hit in text, ascending, not overlapping.
  std::vector<std::pair<size_t, size_t>> hits;
  // Byte lists: the bytes around the hit as hex pairs separated by spaces, and their characters.
  std::string hex;
  std::string hexChars;
  size_t hexHitBegin = 0, hexHitEnd = 0;  // the hit's bytes within those shown
  // Where in a document or archive; empty for a plain file.
  extract::TextPlace where;
  // Lines around this one that no earlier place showed.
  std::vector<ContextLine> before, after;
};

}  // namespace places
