#pragma once
// The consumer of a run: every stage between the walk and the output takes found entries one at a
// time, in walk order, and says whether the run goes on (the way a searcher hands its matches to
// a sink). The stages of a run, each an EntrySink handing on to the next:
//   the walk -> the reader (its relays and the EnumFilenames event) -> the content check
//   -> the window's rows or the command line's printer.
// A false from Take ends the run (the row limit, an output whose reader went away, Stop): the
// reader is cancelled and nothing more is taken.
#include "dirreader/FoundEntry.h"

namespace dirreader {

class EntrySink {
 public:
  virtual ~EntrySink() = default;
  virtual bool Take(FoundEntry&& entry) = 0;
};

}  // namespace dirreader
