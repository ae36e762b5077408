// OpenDocument text: content.xml (and the headers and footers in styles.xml of a text
// document), or the one XML file of a flat document. A text document is one stream; a
// spreadsheet has a stream per cell at its sheet and cell; a presentation one per slide and one
// for its speaker notes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "extract/DocumentParts.h"

namespace extract {
namespace {

enum class OdfKind { Text, Spreadsheet, Presentation };

OdfKind KindOfMimeType(std::string_view type) {
  if (type.find("spreadsheet") != std::string_view::npos) return OdfKind::Spreadsheet;
  if (type.find("presentation") != std::string_view::npos || type.find("graphics") != std::string_view::npos)
    return OdfKind::Presentation;
  return OdfKind::Text;
}

std::string CellName(uint32_t column, uint32_t row) {
  std::string letters;
  for (uint32_t c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

uint32_t Count(const char** attributes, std::string_view name, uint32_t limit) {
  const char* value = XmlAttribute(attributes, name);
  if (!value) return 1;
  long n = std::strtol(value, nullptr, 10);
  return static_cast<uint32_t>(std::clamp<long>(n, 1, limit));
}

class OdfHandler : public XmlHandler {
 public:
  OdfHandler(TextEmitter& out, OdfKind kind) : m_out(out), m_kind(kind) {}
  bool Stopped() const override { return m_out.Stopped(); }

  void Open(std::string_view name, const char** attributes) override {
    if (m_skip > 0 || IsSkipped(name)) {
      ++m_skip;
      return;
    }
    if (name == "document") {  // the root of a flat document says what it is
      if (const char* type = XmlAttribute(attributes, "mimetype")) m_kind = KindOfMimeType(type);
    } else if (name == "master-styles") {
      // Headers and footers of a text document; the masters of other kinds hold placeholders.
      if (m_kind != OdfKind::Text) ++m_skip;
    } else if (name == "p" || name == "h") {
      ++m_paragraph;
    } else if (name == "s" && m_paragraph > 0) {
      m_out.Add(std::string(Count(attributes, "c", 1000), ' '));
    } else if (name == "tab" && m_paragraph > 0) {
      m_out.Add("\t");
    } else if (name == "line-break" && m_paragraph > 0) {
      m_out.Break();
    } else if (name == "page" && m_kind == OdfKind::Presentation) {
      m_out.Begin(SlidePlace(++m_slide, false));
    } else if (name == "notes" && m_kind == OdfKind::Presentation && m_slide > 0) {
      m_out.Begin(SlidePlace(m_slide, true));
    } else if (name == "table" && m_kind == OdfKind::Spreadsheet) {
      const char* sheet = XmlAttribute(attributes, "name");
      m_sheet = sheet ? sheet : "";
      m_row = 0;
    } else if (name == "table-row") {
      m_rowRepeat = Count(attributes, "number-rows-repeated", 1u << 20);
      ++m_row;
      m_column = 0;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      m_columnRepeat = Count(attributes, "number-columns-repeated", 1u << 14);
      if (m_kind == OdfKind::Spreadsheet) {
        m_out.Begin(CellPlace(m_sheet, CellName(m_column, m_row)));
      }
    }
  }

  void Close(std::string_view name) override {
    if (m_skip > 0) {
      --m_skip;
      return;
    }
    if (name == "p" || name == "h") {
      m_paragraph = std::max(m_paragraph - 1, 0);
      m_out.Break();
    } else if (name == "page" && m_kind == OdfKind::Presentation) {
      m_out.End();
    } else if (name == "notes" && m_kind == OdfKind::Presentation && m_slide > 0) {
      m_out.Begin(SlidePlace(m_slide, false));  // what follows the notes is the slide's again
    } else if (name == "table-row") {
      m_row += m_rowRepeat - 1;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      m_column += m_columnRepeat;
      if (m_kind == OdfKind::Spreadsheet) m_out.End();
      else m_out.Break();
    }
  }

  void Text(std::string_view text) override {
    if (m_skip == 0 && m_paragraph > 0) m_out.Add(text);
  }

 private:
  static TextPlace SlidePlace(uint32_t slide, bool notes) {
    TextPlace place{PlaceStep::Slide(slide)};
    if (notes) place.Append(PlaceStep::Notes());
    return place;
  }

  static bool IsSkipped(std::string_view name) {
    // Tracked changes keep deleted text; a note's citation is its number; an annotation's author
    // and date are no text of the document.
    return name == "tracked-changes" || name == "note-citation" || name == "creator" || name == "date" ||
           name == "binary-data" || name == "scripts" || name == "forms" || name == "sequence-decls";
  }

  TextEmitter& m_out;
  OdfKind m_kind;
  int m_skip = 0;
  int m_paragraph = 0;
  uint32_t m_slide = 0;
  std::string m_sheet;
  uint32_t m_row = 0;
  uint32_t m_rowRepeat = 1;
  uint32_t m_column = 0;
  uint32_t m_columnRepeat = 1;
};

}  // namespace

ReadOutcome ReadOpenDocument(const ZipMembers& members, TextEmitter& out) {
  // The manifest is often the last member: the parts met on the way to it are kept.
  members.Want("mimetype");
  members.Want("content.xml");
  std::string text;
  // An encrypted document keeps its parts as ciphertext; the manifest says so.
  if (SlurpMember(members, "META-INF/manifest.xml", text) && text.find("encryption-data") != std::string::npos)
    return ReadOutcome::Encrypted;
  SlurpMember(members, "mimetype", text);
  OdfKind kind = KindOfMimeType(text);
  if (kind == OdfKind::Text) members.Want("styles.xml");
  out.Begin({});
  OdfHandler content(out, kind);
  ReadOutcome outcome = ParseXmlMember(members, "content.xml", content, true);
  if (outcome != ReadOutcome::Read || kind != OdfKind::Text || out.Stopped()) return outcome;
  OdfHandler styles(out, kind);
  return ParseXmlMember(members, "styles.xml", styles, false);
}

ReadOutcome ReadFlatOpenDocument(int fd, TextEmitter& out) {
  out.Begin({});
  OdfHandler handler(out, OdfKind::Text);
  return ParseXmlFile(fd, handler);
}

}  // namespace extract
