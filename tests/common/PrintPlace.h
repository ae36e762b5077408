#pragma once
// Shows a place in a failed test's message as its steps, {Member "a.zip", Page 3}, not as bytes.
// Every test file that compares places includes it, so that one test binary prints them alike.
#include <ostream>
#include <string>
#include <vector>

#include "extract/TextPlace.h"

namespace extract {

inline void PrintTo(const PlaceStep& step, std::ostream* os) {
  static const char* const kKinds[] = {"?", "Member", "Page", "Slide", "Notes", "Sheet", "Cell"};
  *os << kKinds[static_cast<int>(step.kind)];
  if (ValueOf(step.kind) == StepValue::Number) *os << ' ' << step.number;
  if (ValueOf(step.kind) == StepValue::Name) *os << " \"" << step.name << '"';
}

inline void PrintTo(const TextPlace& place, std::ostream* os) {
  *os << '{';
  const char* separator = "";
  for (const PlaceStep& step : place) {
    *os << separator;
    PrintTo(step, os);
    separator = ", ";
  }
  *os << '}';
}

// The member names of a place, outermost first.
inline std::vector<std::string> MembersOf(const TextPlace& place) {
  std::vector<std::string> members;
  for (const PlaceStep& step : place)
    if (step.kind == PlaceKind::Member) members.emplace_back(step.name);
  return members;
}

}  // namespace extract
