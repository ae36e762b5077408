#include "cli/PlaceOutput.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "cli/JsonText.h"
#include "search/places/VisibleText.h"

namespace {

// A path (or a member's or a sheet's name) for a terminal: no byte of it comes out as a control
// character or turns the line round.
using places::AppendVisibleName;

constexpr char kColorPath[] = "\x1b[35m";
constexpr char kColorLine[] = "\x1b[32m";
constexpr char kColorHit[] = "\x1b[1;31m";
constexpr char kColorOff[] = "\x1b[0m";

void AppendNumber(std::string& out, uint64_t n) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, r.ptr);
}

// "path":"…", or "path_base64":"…" for a path that is not UTF-8.
std::string JsonPathKey(const std::string& path) {
  std::string out;
  if (IsUtf8(path)) {
    out = "\"path\":";
    AppendJsonString(out, path);
  } else {
    out = "\"path_base64\":";
    AppendJsonString(out, Base64(path));
  }
  return out;
}

// Where a place is, for people: the path, then each archive member after " › " (outermost first),
// then the page, slide (and its notes) or sheet in parentheses: "a.zip › 2026/mahnung.txt",
// "b.pdf (page 3)", "c.pptx (slide 2, notes)", "c.xlsx (sheet Kosten, cell B12)". A member inside
// a document comes after the document's parentheses.
std::string WherePrefix(const std::string& path, const extract::TextPlace& where, bool color) {
  std::string out;
  if (color) out += kColorPath;
  AppendVisibleName(out, path);
  std::string inside;
  auto closeInside = [&] {
    if (!inside.empty()) out += " (" + inside + ")";
    inside.clear();
  };
  for (const extract::PlaceStep& step : where) {
    if (step.kind == extract::PlaceKind::Member) {
      closeInside();
      out += " \xE2\x80\xBA ";
      AppendVisibleName(out, step.name);
      continue;
    }
    if (!inside.empty()) inside += ", ";
    switch (step.kind) {
      case extract::PlaceKind::Page: inside += "page " + std::to_string(step.number); break;
      case extract::PlaceKind::Slide: inside += "slide " + std::to_string(step.number); break;
      case extract::PlaceKind::Notes: inside += "notes"; break;
      case extract::PlaceKind::Sheet:
        inside += "sheet ";
        AppendVisibleName(inside, step.name);
        break;
      case extract::PlaceKind::Cell:
        inside += "cell ";
        AppendVisibleName(inside, step.name);
        break;
      case extract::PlaceKind::Member: break;
    }
  }
  closeInside();
  if (color) out += kColorOff;
  return out;
}

void AppendJsonPlace(std::string& out, const std::string& pathKey, const places::Place& place, bool byteList) {
  out += '{';
  out += pathKey;
  const extract::TextPlace& where = place.where;
  // The members as paths: a chain with a name that is not UTF-8 comes as "members_base64", every
  // name in base64. The document's own steps follow them.
  const bool utf8 = std::all_of(where.begin(), where.end(), [](const extract::PlaceStep& step) {
    return step.kind != extract::PlaceKind::Member || IsUtf8(step.name);
  });
  bool inMember = false;
  std::string document;
  for (const extract::PlaceStep& step : where) {
    switch (step.kind) {
      case extract::PlaceKind::Member:
        out += inMember ? "," : utf8 ? ",\"members\":[" : ",\"members_base64\":[";
        inMember = true;
        if (utf8) AppendJsonString(out, step.name);
        else AppendJsonString(out, Base64(step.name));
        break;
      case extract::PlaceKind::Page: document += ",\"page\":", AppendNumber(document, step.number); break;
      case extract::PlaceKind::Slide: document += ",\"slide\":", AppendNumber(document, step.number); break;
      case extract::PlaceKind::Notes: document += ",\"notes\":true"; break;
      case extract::PlaceKind::Sheet: document += ",\"sheet\":", AppendJsonString(document, step.name); break;
      case extract::PlaceKind::Cell: document += ",\"cell\":", AppendJsonString(document, step.name); break;
    }
  }
  if (inMember) out += ']';
  out += document;
  if (place.line) out += ",\"line\":", AppendNumber(out, *place.line);
  if (place.offset) out += ",\"offset\":", AppendNumber(out, *place.offset);
  if (byteList) {
    out += ",\"hex\":";
    AppendJsonString(out, place.hex);
  } else {
    out += ",\"text\":";
    AppendJsonString(out, place.text);
    out += ",\"hits\":[";
    for (size_t i = 0; i < place.hits.size(); ++i) {
      if (i > 0) out += ',';
      out += '[';
      AppendNumber(out, place.hits[i].first);
      out += ',';
      AppendNumber(out, place.hits[i].second);
      out += ']';
    }
    out += ']';
  }
  out += "}\n";
}

class WherePrinter {
 public:
  // groups: with context lines, lines apart from those printed before (or in another page, sheet
  // or member) are set off by "--".
  WherePrinter(std::string path, bool color, bool groups)
      : m_rawPath(std::move(path)), m_path(WherePrefix(m_rawPath, {}, color)), m_color(color), m_groups(groups) {}

  void Place(std::string& out, const places::Place& place, bool byteList) {
    if (place.where != m_where) {
      m_where = place.where;
      m_path = WherePrefix(m_rawPath, m_where, m_color);
      if (m_groups && m_lastLine != 0) out += "--\n";
      m_lastLine = 0;
    }
    if (!byteList) {
      for (const places::ContextLine& c : place.before) Line(out, c.line, c.text, '-', {});
      Line(out, place.line.value_or(0), place.text, ':', place.hits);
      for (const places::ContextLine& c : place.after) Line(out, c.line, c.text, '-', {});
      return;
    }
    out += m_path;
    out += ":@";
    AppendNumber(out, place.offset.value_or(0));
    out += ':';
    // Each byte is "xx " in hex: the hit's bytes are coloured.
    const size_t from = place.hexHitBegin * 3;
    const size_t to = place.hexHitEnd > 0 ? place.hexHitEnd * 3 - 1 : 0;
    if (m_color && to > from && to <= place.hex.size()) {
      out.append(place.hex, 0, from);
      out += kColorHit;
      out.append(place.hex, from, to - from);
      out += kColorOff;
      out.append(place.hex, to);
    } else {
      out += place.hex;
    }
    out += '\n';
  }

 private:
  void Line(std::string& out, uint64_t line, const std::string& text, char separator,
            const std::vector<std::pair<size_t, size_t>>& hits) {
    if (m_groups && m_lastLine != 0 && line > m_lastLine + 1) out += "--\n";
    m_lastLine = line;
    out += m_path;
    out += separator;
    if (m_color) out += kColorLine;
    AppendNumber(out, line);
    if (m_color) out += kColorOff;
    out += separator;
    size_t at = 0;
    for (const auto& [begin, end] : hits) {
      out.append(text, at, begin - at);
      if (m_color) out += kColorHit;
      out.append(text, begin, end - begin);
      if (m_color) out += kColorOff;
      at = end;
    }
    out.append(text, at);
    out += '\n';
  }

  std::string m_rawPath;
  std::string m_path;  // with the place of the lines printed last
  extract::TextPlace m_where;
  bool m_color, m_groups;
  uint64_t m_lastLine = 0;
};

// The places of a file rendered by the worker that found it. What all notes of a run hold at once
// is counted, so that the walk order buffer never holds more than a bound of output.
struct PlacesNote : dirreader::EntryNote {
  std::string text;
  std::shared_ptr<std::atomic<size_t>> held;
  ~PlacesNote() override { held->fetch_sub(text.size(), std::memory_order_relaxed); }
};

// A file with more output than one note holds is rendered again by the printer in its turn (and a
// document read again there, by a helper of the printer's): large enough for the places of the
// longest manuals, small enough that every worker may hold one while it renders.
constexpr size_t kNoteBound = 4u << 20;
constexpr size_t kHeldBound = 64u << 20;

class PlacesFollowUp : public HitFollowUp {
 public:
  PlacesFollowUp(PreparedSearch search, PreparedExtraction extraction, TextMode mode, PlaceOutputOptions options,
                 std::shared_ptr<std::atomic<size_t>> held)
      : m_renderer(std::move(search), mode, options, std::move(extraction)),
        m_mode(mode),
        m_context(options.format == PlaceFormat::Where ? options.context : 0),
        m_held(std::move(held)) {}

  std::optional<unsigned> LinesToKeep() const override {
    if (m_mode != TextMode::Normal) return std::nullopt;
    return m_context + 1;
  }

  void UseDocuments(extract::DocumentReader* documents) override { m_renderer.UseDocuments(documents); }

  void Listed(dirreader::FoundEntry& entry, const ListedFile& file, const std::atomic<bool>& cancel) override {
    if (!HasRoom()) return;
    std::string out;
    if (!m_renderer.RenderListed(entry, file, out, kNoteBound, &cancel)) return;
    Keep(entry, std::move(out));
  }

  // A document or an archive is read here for the listing too, while the notes have room: its
  // places are what tells whether it holds the text.
  bool ReadsExtracted() const override { return HasRoom(); }

  bool ReadExtracted(dirreader::FoundEntry& entry, const ListedFile& file, const std::atomic<bool>& cancel,
                     extract::ReadOutcome& read) override {
    std::string out;
    bool found = false;
    // Beyond the bound of a note the places are not kept: the printer renders them in its turn.
    if (m_renderer.RenderExtracted(entry, file, out, kNoteBound, &cancel, found, read) && found)
      Keep(entry, std::move(out));
    return found;
  }

 private:
  bool HasRoom() const { return m_held->load(std::memory_order_relaxed) < kHeldBound; }
  void Keep(dirreader::FoundEntry& entry, std::string&& out) {
    if (m_held->fetch_add(out.size(), std::memory_order_relaxed) + out.size() > kHeldBound) {
      m_held->fetch_sub(out.size(), std::memory_order_relaxed);
      return;
    }
    auto note = std::make_shared<PlacesNote>();
    note->text = std::move(out);
    note->held = m_held;
    entry.note = std::move(note);
  }

  PlaceRenderer m_renderer;
  TextMode m_mode;
  unsigned m_context;
  std::shared_ptr<std::atomic<size_t>> m_held;
};

}  // namespace

PlaceRenderer::PlaceRenderer(PreparedSearch search, TextMode mode, PlaceOutputOptions options,
                             PreparedExtraction extraction)
    : m_mode(mode), m_options(options), m_extraction(std::move(extraction)) {
  if (!search || search->Empty()) return;
  places::PlaceOptions placeOptions;
  placeOptions.contextLines = options.format == PlaceFormat::Where ? options.context : 0;
  m_finder = std::make_unique<places::PlaceFinder>(std::move(search), mode, placeOptions, m_extraction);
}

PlaceRenderer::~PlaceRenderer() = default;

void PlaceRenderer::UseDocuments(extract::DocumentReader* documents) {
  if (!m_finder || m_documentsMade) return;
  m_documentsMade = true;
  m_finder->SetDocumentReader(documents);
}

void PlaceRenderer::RenderEntryOnly(const dirreader::FoundEntry& entry, std::string& out) const {
  if (m_options.format == PlaceFormat::Where) {
    out += WherePrefix(entry.path, {}, m_options.color);
    out += '\n';
    return;
  }
  out += '{';
  out += JsonPathKey(entry.path);
  if (entry.IsFolder()) out += ",\"type\":\"folder\"";
  out += "}\n";
}

bool PlaceRenderer::Render(const dirreader::FoundEntry& entry, std::string& out, size_t flushAt,
                           const std::function<bool(std::string&)>& spill, const std::atomic<bool>* cancel,
                           const HitStart& start) {
  if (!m_finder) {
    RenderEntryOnly(entry, out);
    return true;
  }
  return RenderWith(entry.path, out, flushAt, spill, cancel, [&](places::PlaceSink& sink) {
    return m_finder->Find(entry, sink, cancel, start);
  });
}

bool PlaceRenderer::RenderListed(const dirreader::FoundEntry& entry, const ListedFile& file, std::string& out,
                                 size_t flushAt, const std::atomic<bool>* cancel) {
  if (!m_finder) {
    RenderEntryOnly(entry, out);
    return true;
  }
  return RenderWith(entry.path, out, flushAt, {}, cancel, [&](places::PlaceSink& sink) {
    return m_finder->FindListed(file, entry.path, sink, cancel);
  });
}

bool PlaceRenderer::RenderExtracted(const dirreader::FoundEntry& entry, const ListedFile& file, std::string& out,
                                    size_t flushAt, const std::atomic<bool>* cancel, bool& found,
                                    extract::ReadOutcome& read) {
  found = false;
  read = extract::ReadOutcome::NotOurs;
  if (!m_finder) return false;
  return RenderWith(
      entry.path, out, flushAt, {}, cancel,
      [&](places::PlaceSink& sink) { return m_finder->FindExtractedListed(file, entry.path, sink, cancel, read); },
      &found);
}

bool PlaceRenderer::RenderWith(const std::string& path, std::string& out, size_t flushAt,
                               const std::function<bool(std::string&)>& spill, const std::atomic<bool>* cancel,
                               const std::function<places::PlaceOutcome(places::PlaceSink&)>& find, bool* any) {
  if (!m_documentsMade && m_extraction && m_extraction->options.documents && m_extraction->readers) {
    // Made with the first file: a renderer stays on one thread, and so does its reader.
    m_documentsMade = true;
    m_documents = m_extraction->readers(cancel);
    m_finder->SetDocumentReader(m_documents.get());
  }
  const bool byteList = m_mode == TextMode::Hex || m_mode == TextMode::Decimal;
  struct Sink : places::PlaceSink {
    std::string& out;
    size_t flushAt;
    const std::function<bool(std::string&)>& spill;
    bool json;
    bool byteList;
    std::string pathKey;
    std::optional<WherePrinter> where;
    bool full = false;
    bool any = false;

    Sink(std::string& o, size_t f, const std::function<bool(std::string&)>& s) : out(o), flushAt(f), spill(s) {}
    bool Take(places::Place&& place) override {
      any = true;
      if (json) AppendJsonPlace(out, pathKey, place, byteList);
      else where->Place(out, place, byteList);
      if (out.size() <= flushAt) return true;
      if (!spill || !spill(out)) {
        full = true;
        return false;
      }
      return true;
    }
  } sink(out, flushAt, spill);
  sink.json = m_options.format == PlaceFormat::Json;
  sink.byteList = byteList;
  if (sink.json) {
    sink.pathKey = JsonPathKey(path);
  } else {
    sink.where.emplace(path, m_options.color, m_options.context > 0);
  }
  const places::PlaceOutcome outcome = find(sink);
  if (any) *any = sink.any;
  return !sink.full && outcome != places::PlaceOutcome::Cancelled;
}

void PlacesPrinter::Print(const dirreader::FoundEntry& entry) {
  if (const auto* note = dynamic_cast<const PlacesNote*>(entry.note.get())) {
    m_sink.Write(note->text);
    return;
  }
  m_buffer.clear();
  m_renderer.Render(entry, m_buffer, 1 << 20, [this](std::string& text) {
    m_sink.Write(text);
    text.clear();
    return !m_sink.Failed();
  });
  m_sink.Write(m_buffer);
}

HitFollowUpFactory PlacesFollowUps(PreparedSearch search, PreparedExtraction extraction, TextMode mode,
                                   PlaceOutputOptions options) {
  auto held = std::make_shared<std::atomic<size_t>>(0);
  return [search, extraction, mode, options, held]() -> std::unique_ptr<HitFollowUp> {
    return std::make_unique<PlacesFollowUp>(search, extraction, mode, options, held);
  };
}

std::string JsonUnreadableLine(const std::string& path, const char* reason) {
  std::string out = "{" + JsonPathKey(path) + ",\"unreadable\":";
  AppendJsonString(out, reason);
  out += "}\n";
  return out;
}
