#pragma once
// The places of every hit in one file, found by the same prepared search that listed it, read in
// pieces as the content check reads (so a hit across a piece border is found once), streamed to a
// sink as they are found: a 2 GB file shows its first places at once.
//
// A document (with documents looked into) whose text holds hits gets the places of its text
// (StreamPlaces), also when its own bytes hold the text; the places of its bytes only where its
// text has none. An archive whose own bytes hold the text gets the places of those bytes;
// otherwise (with archives looked into) those of its members. So a file the content check listed
// always has at least one place.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "dirreader/FoundEntry.h"
#include "extract/ArchiveReader.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/Extraction.h"
#include "search/engine/HitFollowUp.h"
#include "search/engine/SearchCriteria.h"
#include "search/places/LineCut.h"
#include "search/places/Place.h"

namespace places {

class PlaceOutlet;

struct PlaceOptions {
  unsigned contextLines = 0;              // lines before and after each hit line (0–5)
  size_t mostPlaces = SIZE_MAX;           // stop after this many
  size_t mostTextChars = kMostLineChars;  // a longer line is cut around its hits
  size_t hexReach = 16;                   // byte lists: bytes shown either side of a hit
  size_t pieceSize = 256 * 1024;          // bytes read at once (tests take small ones)
};

class PlaceSink {
 public:
  virtual ~PlaceSink() = default;
  // false stops the search.
  virtual bool Take(Place&& place) = 0;
};

enum class PlaceOutcome : uint8_t {
  Done,        // every place was given
  MorePlaces,  // mostPlaces were given and the file holds more
  Changed,     // the file is not the one the run listed (size or time differ): no places
  Unreadable,  // it cannot be opened or read now
  Cancelled,   // cancel was set
};

class PlaceFinder {
 public:
  // Documents and archives are looked into as the criteria's content options say.
  PlaceFinder(const SearchCriteria& criteria, TextMode mode, PlaceOptions options = {});
  // With the searches a run prepared already (its workers share them); extraction none: documents
  // and archives are only their bytes.
  PlaceFinder(PreparedSearch search, TextMode mode, PlaceOptions options = {}, PreparedExtraction extraction = {});
  ~PlaceFinder();
  PlaceFinder(const PlaceFinder&) = delete;
  PlaceFinder& operator=(const PlaceFinder&) = delete;

  // The places of the entry's file. With entry.status set, a file whose size or time differ now
  // is Changed. cancel (when given) is read between pieces. start: what the content check learnt
  // of where the hits begin (ContentScanner::WhereHitsStart): no hit is looked for in the bytes
  // without one, and normal text is read from the line start it gives.
  PlaceOutcome Find(const dirreader::FoundEntry& entry, PlaceSink& sink,
                    const std::atomic<bool>* cancel = nullptr, const HitStart& start = {});

  // The places of a file the listing has open and found to hold the text in its bytes: read on
  // from where its hits can begin, with the format the listing recognised; nothing is opened or
  // recognised again.
  PlaceOutcome FindListed(const ListedFile& file, const std::string& path, PlaceSink& sink,
                          const std::atomic<bool>* cancel = nullptr);
  // The places of a document or an archive the listing has open and recognised (file.format) and
  // whose bytes hold no hit: the one reading of its text or members, which answers for the listing
  // too (it holds the text when a place was given). read: how that reading ended.
  PlaceOutcome FindExtractedListed(const ListedFile& file, const std::string& path, PlaceSink& sink,
                                   const std::atomic<bool>* cancel, extract::ReadOutcome& read);

  // Reads the text of documents (the caller's, on the caller's thread; it is to end a reading at
  // once when the cancel flag of Find is set). None: documents hold no places of their text.
  void SetDocumentReader(extract::DocumentReader* reader);

 private:
  struct State;
  // What the file is read as, told by its start as the content check tells it (extraction set).
  extract::Format RecogniseFormatOf(int fd);
  // The places of an open file of size bytes; format: as the listing recognised it (none: told here
  // where needed).
  PlaceOutcome FindIn(int fd, uint64_t size, std::optional<extract::Format> format, const std::string& path,
                      PlaceSink& sink, const std::atomic<bool>* cancel, const HitStart& start);
  // The places of a document's text or an archive's members; readOutcome (when given) receives how
  // the reading ended.
  PlaceOutcome FindExtracted(int fd, extract::Format format, const std::string& path, PlaceOutlet& outlet,
                             const std::atomic<bool>* cancel, extract::ReadOutcome* readOutcome = nullptr);

  State* m_state;
};

// Text lines of the first piece of a file, decoded as places are (16-bit text when it starts with
// the byte order mark FF FE). With no text search: the first lines of a text file (decoded as places are), or false for a file
// that does not look like text (a NUL byte or mostly control characters in its first piece).
bool FirstLines(const std::string& path, size_t lines, std::vector<std::string>& out);

}  // namespace places
