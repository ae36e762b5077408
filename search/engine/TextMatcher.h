#pragma once
// What the loops that read files and streams in pieces (the content check, the search of extracted
// streams, the places of hits) ask of a search: does a piece hold a hit, where are its hits, and
// how many bytes must be carried across a piece border. The literal search of a text's forms
// (FormSearcher) is one; any other kind of search implements the same contract and runs in the
// same loops unchanged.
//
// The contract:
//  - A hit is a stretch [start, end) of the bytes, at least one byte long. Whether a stretch is a
//    hit may depend on the bytes within it only, never on those around it or on where a piece
//    begins or ends: then a stream read in pieces has the same hits as the stream read whole.
//  - Every hit spans at most CarryBytes() + 1 bytes. The loops carry the last CarryBytes() bytes
//    of a piece in front of the next, so every hit lies wholly within one buffer they search. A
//    search whose matches have no natural bound (a pattern with a repetition) sets a cap of its own
//    and reports only the matches that fit it: a longer match is no hit, in one piece as across
//    pieces, so that the answer never depends on how a stream was cut. The cap is also memory
//    every loop holds, so it is to stay in the kilobytes.
//  - Contains and Occurrences agree: Contains(data, size) is true exactly when
//    Occurrences(data, size, 0, ...) reports a hit, so a file listed for its content always has a
//    place.
//  - Methods are const and keep no state between calls: one matcher is shared by the scanners of
//    all threads.
#include <cstddef>
#include <utility>
#include <vector>

class TextMatcher {
 public:
  using Occurrence = std::pair<size_t, size_t>;  // [start, end) within the data given

  virtual ~TextMatcher() = default;

  // An empty search is held by every file, also an empty one: the loops then open nothing.
  virtual bool Empty() const = 0;
  // The fewest bytes a hit takes (at least 1 unless Empty): shorter files are not opened.
  virtual size_t MinLength() const = 0;
  // The bytes carried across a piece border: no hit takes more than CarryBytes() + 1 bytes.
  virtual size_t CarryBytes() const = 0;

  // Whether data[0, size) holds a hit (an empty search: always).
  virtual bool Contains(const unsigned char* data, size_t size) const = 0;
  // Appends every hit in data[0, size) that ends after byte `after` (end > after), overlapping
  // ones too, in no particular order. The hits that end at or before `after` lie in the carried
  // bytes and were reported with the piece before, so a loop takes each hit once. The places show
  // the leftmost hits, of those that begin at one byte the longest, none overlapping another.
  virtual void Occurrences(const unsigned char* data, size_t size, size_t after,
                           std::vector<Occurrence>& out) const = 0;
};
