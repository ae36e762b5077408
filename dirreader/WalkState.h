#pragma once
// What one read of a CBApiDir shares with its walk: the stop request, the counters and where the
// walk had to stop. Each reader owns one, so readers walking at once (on threads of their own, or
// one inside a handler of another) share nothing.
#include <cstdint>
#include <string>

namespace dirreader {

struct WalkState {
  bool StopFlag = false;      // stop request, tested at the start of every folder visit
  int32_t FileCounter = 0;    // files delivered in the current read
  int32_t FolderCounter = 0;  // folders delivered in the current read
  bool Running = false;       // a read is in progress; a nested read of the same reader is refused
  // The folder at which the current read had to stop because descriptors or memory ran out;
  // empty while it goes on.
  std::string CutAt;
};

}  // namespace dirreader
