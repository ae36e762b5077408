#pragma once
// The places of listed files as dateisuche-cli prints them: --json (JSON Lines, one object per
// line of text that holds hits, or per hit of a byte list) and --where (PATH:LINE:TEXT for people,
// the hits coloured on a terminal). With a pool the places of a file are rendered on the worker
// that found it (PlacesFollowUp) into a bounded note kept with the entry; a file with more output
// than that, or one that no worker rendered, is rendered by the printer itself in its turn.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "cli/EntryOutput.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/Extraction.h"
#include "search/engine/HitFollowUp.h"
#include "search/places/PlaceFinder.h"

enum class PlaceFormat : uint8_t { Json, Where };

struct PlaceOutputOptions {
  PlaceFormat format = PlaceFormat::Json;
  bool color = false;    // --where: hits, paths and lines coloured
  unsigned context = 0;  // --where: lines before and after each hit line
};

class PlaceRenderer {
 public:
  // search: none when there is no text search (one object or line per entry then). extraction:
  // the run's look into documents and archives (none: their bytes only); its readers make the
  // renderer's own reader of documents, with the cancel flag of its first Render.
  PlaceRenderer(PreparedSearch search, TextMode mode, PlaceOutputOptions options, PreparedExtraction extraction = {});
  ~PlaceRenderer();

  // Appends the entry's output to out. Whenever out holds more than `flushAt` bytes, spill is
  // called with it (and empties it); without spill the rendering stops there and returns false.
  bool Render(const dirreader::FoundEntry& entry, std::string& out, size_t flushAt,
              const std::function<bool(std::string&)>& spill, const std::atomic<bool>* cancel = nullptr,
              const HitStart& start = {});

  // The same for a file the listing has open and found to hold the text in its bytes
  // (PlaceFinder::FindListed), into out up to flushAt bytes: false beyond that.
  bool RenderListed(const dirreader::FoundEntry& entry, const ListedFile& file, std::string& out, size_t flushAt,
                    const std::atomic<bool>* cancel);
  // The places of a document or an archive the listing has open and whose bytes hold no hit
  // (PlaceFinder::FindExtractedListed): found tells whether it holds the text, read how its
  // reading ended. false where out would exceed flushAt (found is still told) or on a stop.
  bool RenderExtracted(const dirreader::FoundEntry& entry, const ListedFile& file, std::string& out, size_t flushAt,
                       const std::atomic<bool>* cancel, bool& found, extract::ReadOutcome& read);

  // Reads documents through the given reader (a worker's own) instead of making one; none: the
  // renderer reads no documents.
  void UseDocuments(extract::DocumentReader* documents);

 private:
  void RenderEntryOnly(const dirreader::FoundEntry& entry, std::string& out) const;
  // Renders what find gives to its sink; any (when given) tells whether a place came.
  bool RenderWith(const std::string& path, std::string& out, size_t flushAt,
                  const std::function<bool(std::string&)>& spill, const std::atomic<bool>* cancel,
                  const std::function<places::PlaceOutcome(places::PlaceSink&)>& find, bool* any = nullptr);

  std::unique_ptr<places::PlaceFinder> m_finder;
  TextMode m_mode;
  PlaceOutputOptions m_options;
  PreparedExtraction m_extraction;
  std::unique_ptr<extract::DocumentReader> m_documents;
  bool m_documentsMade = false;
};

// Prints each listed entry's places (the note a worker left, or rendered here).
class PlacesPrinter : public EntryPrinter {
 public:
  PlacesPrinter(OutputSink& sink, PreparedSearch search, TextMode mode, PlaceOutputOptions options,
                PreparedExtraction extraction = {})
      : m_sink(sink), m_renderer(std::move(search), mode, options, std::move(extraction)) {}
  void Print(const dirreader::FoundEntry& entry) override;

 private:
  OutputSink& m_sink;
  PlaceRenderer m_renderer;
  std::string m_buffer;
};

// The workers' follow-up: renders the places of a file that holds the text into its note, as long
// as the output stays within a bound per file and the notes waiting in all within a bound per run.
HitFollowUpFactory PlacesFollowUps(PreparedSearch search, PreparedExtraction extraction, TextMode mode,
                                   PlaceOutputOptions options);

// The JSON Lines object of a document or an archive that could not be read:
// {"path":"…","unreadable":"encrypted"} and a line break (path_base64 as for every path).
std::string JsonUnreadableLine(const std::string& path, const char* reason);
