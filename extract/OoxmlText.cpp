// Office Open XML text: a word-processing document with its headers, footers, footnotes,
// endnotes and comments as one stream; a workbook's cells as streams at their sheet and cell
// (shared and inline strings); a presentation's slides in their order, each followed by its
// speaker notes as a stream of their own.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "extract/DocumentParts.h"
#include "extract/FormatSniff.h"

namespace extract {
namespace {

// One entry of a .rels part. target holds the member name, resolved against the folder of the part
// that owns the relationship.
struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // resolved to a member name
};

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The r:id of an element (a plain "id" attribute may stand beside it).
const char* RelationshipId(const char** attributes) {
  // The attribute array alternates name and value and ends at a null name. A namespaced name ends
  // in "|id" and contains "relationships", so a plain "id" is passed over.
  for (; attributes && attributes[0]; attributes += 2) {
    std::string_view name(attributes[0]);
    if (EndsWith(name, "|id") && name.find("relationships") != std::string_view::npos) return attributes[1];
  }
  return nullptr;
}

// The folder keeps its trailing slash: "word/document.xml" gives "word/"; a part at the zip root
// gives "".
std::string FolderOf(std::string_view part) {
  size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The relationships of a part, from its "_rels/<name>.rels" beside it.
class RelationshipList : public XmlHandler {
 public:
  explicit RelationshipList(std::string folder) : m_folder(std::move(folder)) {}
  std::vector<Relationship> list;
  void Open(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* id = XmlAttribute(attributes, "Id");
    const char* type = XmlAttribute(attributes, "Type");
    const char* target = XmlAttribute(attributes, "Target");
    const char* mode = XmlAttribute(attributes, "TargetMode");
    // Relationships with no Id or Target are dropped, and so are External ones, since they name no
    // member. A missing Type becomes "".
    if (!id || !target || (mode && std::string_view(mode) == "External")) return;
    list.push_back({id, type ? type : "", ResolvePartName(m_folder, target)});
  }
  void Close(std::string_view) override {}
  void Text(std::string_view) override {}

 private:
  std::string m_folder;
};

// "_rels/<name>.rels" beside a part.
std::string RelationshipsPart(std::string_view part) {
  // "word/document.xml" gives "word/_rels/document.xml.rels"; a root part "x" gives
  // "_rels/x.rels".
  std::string folder = FolderOf(part);
  return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

std::vector<Relationship> RelationshipsOf(const ZipMembers& members, std::string_view part) {
  RelationshipList handler(FolderOf(part));
  // The parse result is not checked, so a missing or broken .rels part yields whatever was
  // collected, possibly nothing.
  ParseXmlMember(members, RelationshipsPart(part), handler, false);
  return handler.list;
}

// Paragraph text of WordprocessingML and DrawingML: the text of <t> elements, runs joined.
class RunText : public XmlHandler {
 public:
  explicit RunText(TextEmitter& out) : m_out(out) {}
  bool Stopped() const override { return m_out.Stopped(); }

  void Open(std::string_view name, const char** attributes) override {
    // m_skip counts depth inside a skipped element: every element opened under one adds to it and
    // each close removes one, so skipping ends at the skipped element's own close. These covers
    // deleted text, field instructions, phonetic runs and Fallback content.
    if (m_skip > 0 || name == "del" || name == "moveFrom" || name == "Fallback" || name == "rPh" ||
        name == "tabs" || name == "instrText" || name == "delText") {
      ++m_skip;
      return;
    }
    // Only text inside <t> is taken; m_text counts the open ones.
    if (name == "t") ++m_text;
    else if (name == "tab") m_out.Add("\t");
    else if (name == "br" || name == "cr") m_out.Break();
    else if (name == "noBreakHyphen") m_out.Add("-");
    // OpenMore is reached only for elements outside skipped ones, after the base handling.
    OpenMore(name, attributes);
  }
  void Close(std::string_view name) override {
    if (m_skip > 0) {
      --m_skip;
      return;
    }
    // std::max keeps the count at zero on an unmatched close. A paragraph or table cell ends with
    // a Break so its text does not run into the next.
    if (name == "t") m_text = std::max(m_text - 1, 0);
    else if (name == "p" || name == "tc") m_out.Break();
    CloseMore(name);
  }
  void Text(std::string_view text) override {
    if (m_skip == 0 && m_text > 0) TextMore(text);
  }

 protected:
  virtual void OpenMore(std::string_view, const char**) {}
  virtual void CloseMore(std::string_view) {}
  // By default, text inside <t> goes straight to the emitter; SharedStrings collects it instead.
  virtual void TextMore(std::string_view text) { m_out.Add(text); }
  TextEmitter& m_out;
  int m_skip = 0;
  int m_text = 0;
};

ReadOutcome ReadWord(const ZipMembers& members, const std::string& main, TextEmitter& out) {
  // The relationships part is wanted before the body is parsed, so it is among the members asked
  // for in that pass.
  members.Want(RelationshipsPart(main));
  out.Begin({});
  RunText body(out);
  ReadOutcome outcome = ParseXmlMember(members, main, body, true);
  if (outcome != ReadOutcome::Read) return outcome;
  std::vector<std::string> parts;
  for (const auto& r : RelationshipsOf(members, main)) {
    // Parts are chosen by the end of the relationship type, so any namespace prefix matches.
    for (std::string_view kind : {"/header", "/footer", "/footnotes", "/endnotes", "/comments"})
      if (EndsWith(r.type, kind)) parts.push_back(r.target);
  }
  // Sorting and removing duplicates reads each part once, even when several relationships point to
  // it. Parts are read in member-name order, not relationship order.
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  // Every part is wanted before the first is parsed.
  for (const auto& part : parts) members.Want(part);
  for (const auto& part : parts) {
    // A stopped emitter ends the loop, and the result is still Read.
    if (out.Stopped()) break;
    RunText text(out);
    outcome = ParseXmlMember(members, part, text, false);
    if (outcome != ReadOutcome::Read) return outcome;
  }
  return ReadOutcome::Read;
}

// The shared strings of a workbook, each <si> one string.
class SharedStrings : public RunText {
 public:
  // The budget in bytes is shared by all strings of the table.
  explicit SharedStrings(TextEmitter& out, uint64_t budget) : RunText(out), m_budget(budget) {}
  std::vector<std::string> strings;

 protected:
  void OpenMore(std::string_view name, const char**) override {
    // Each <si> starts a new string, so indexes follow the order of the <si> elements; text before
    // the first one is dropped.
    if (name == "si") strings.emplace_back();
  }
  void CloseMore(std::string_view) override {}
  void TextMore(std::string_view text) override {
    // A piece bigger than what is left is dropped whole, not cut. With a budget of 10 and pieces
    // of 8, 5 and 2, the 5 is dropped and the 2 still fits.
    if (strings.empty() || text.size() > m_budget) return;
    m_budget -= text.size();
    strings.back().append(text);
  }

 private:
  uint64_t m_budget;
};

class SheetCells : public XmlHandler {
 public:
  SheetCells(TextEmitter& out, const std::vector<std::string>& shared, std::string sheet)
      : m_out(out), m_shared(shared), m_sheet(std::move(sheet)) {}
  bool Stopped() const override { return m_out.Stopped(); }

  void Open(std::string_view name, const char** attributes) override {
    // A <c> element starts a new cell. Its value comes from <v>, or from <t> when the cell type is
    // inlineStr.
    if (name == "c") {
      const char* ref = XmlAttribute(attributes, "r");
      const char* type = XmlAttribute(attributes, "t");
      m_ref = ref ? ref : "";
      m_type = type ? type : "";
      m_value.clear();
      m_inCell = true;
    } else if (m_inCell && (name == "v" || (name == "t" && m_type == "inlineStr"))) {
      m_collect = true;
    } else if (m_inCell && name == "rPh") {
      m_phonetic = true;
    }
  }
  void Close(std::string_view name) override {
    if (name == "v" || name == "t") m_collect = false;
    else if (name == "rPh") m_phonetic = false;
    else if (name == "c" && m_inCell) {
      m_inCell = false;
      std::string_view text = m_value;
      // Type "s" holds an index into the shared strings: "3" gives the fourth string. Text that is
      // no number gives 0, and an index past the end gives empty text.
      if (m_type == "s") {
        size_t index = static_cast<size_t>(std::strtoul(m_value.c_str(), nullptr, 10));
        text = index < m_shared.size() ? std::string_view(m_shared[index]) : std::string_view();
      }
      // Empty cells get no stream at all. Other cell types, such as numbers, are emitted as their
      // raw value text.
      if (text.empty()) return;
      m_out.Begin(CellPlace(m_sheet, m_ref));
      m_out.Add(text);
      m_out.End();
    }
  }
  void Text(std::string_view text) override {
    // Appending stops once the value reaches kXmlPartBytes; the last piece may go past it.
    if (m_collect && !m_phonetic && m_value.size() < kXmlPartBytes) m_value.append(text);
  }

 private:
  TextEmitter& m_out;
  const std::vector<std::string>& m_shared;
  std::string m_sheet;
  std::string m_ref;
  std::string m_type;
  std::string m_value;
  bool m_inCell = false;
  bool m_collect = false;
  bool m_phonetic = false;
};

// The sheets of a workbook in their order: name and relationship id.
class WorkbookSheets : public XmlHandler {
 public:
  std::vector<std::pair<std::string, std::string>> sheets;
  void Open(std::string_view name, const char** attributes) override {
    if (name != "sheet") return;
    const char* sheet = XmlAttribute(attributes, "name");
    const char* id = RelationshipId(attributes);
    // Sheets with no name or relationship id are left out.
    if (sheet && id) sheets.emplace_back(sheet, id);
  }
  void Close(std::string_view) override {}
  void Text(std::string_view) override {}
};

ReadOutcome ReadWorkbook(const ZipMembers& members, const std::string& main, TextEmitter& out) {
  members.Want(main);
  // The workbook's relationships are read first, so the shared-strings part can be wanted before
  // the workbook part is parsed.
  std::vector<Relationship> rels = RelationshipsOf(members, main);
  for (const auto& r : rels)
    if (EndsWith(r.type, "/sharedStrings")) members.Want(r.target);
  // The sheet list first: shared strings often come after the sheets in the zip.
  WorkbookSheets workbook;
  ReadOutcome outcome = ParseXmlMember(members, main, workbook, true);
  if (outcome != ReadOutcome::Read) return outcome;
  std::vector<std::pair<std::string, std::string>> sheets;  // name, part
  for (const auto& [name, id] : workbook.sheets) {
    auto r = std::find_if(rels.begin(), rels.end(), [&](const Relationship& x) { return x.id == id; });
    // A sheet whose id has no relationship is skipped.
    if (r == rels.end()) continue;
    sheets.emplace_back(name, r->target);
    members.Want(r->target);
  }
  std::vector<std::string> shared;
  for (const auto& r : rels) {
    if (!EndsWith(r.type, "/sharedStrings")) continue;
    // Each shared-strings table gets its own kXmlPartBytes budget. When there are several, the
    // last one read replaces the earlier ones.
    SharedStrings table(out, kXmlPartBytes);
    outcome = ParseXmlMember(members, r.target, table, false);
    if (outcome != ReadOutcome::Read) return outcome;
    shared = std::move(table.strings);
  }
  for (const auto& [name, part] : sheets) {
    // Once stopped, every remaining sheet is skipped, so the result is still Read.
    if (out.Stopped()) continue;
    SheetCells cells(out, shared, name);
    outcome = ParseXmlMember(members, part, cells, false);
    if (outcome != ReadOutcome::Read) return outcome;
  }
  return ReadOutcome::Read;
}

// The slide list of a presentation, in show order.
class SlideList : public XmlHandler {
 public:
  std::vector<std::string> ids;
  void Open(std::string_view name, const char** attributes) override {
    if (name != "sldId") return;
    if (const char* id = RelationshipId(attributes)) ids.emplace_back(id);
  }
  void Close(std::string_view) override {}
  void Text(std::string_view) override {}
};

// A slide in show order and its relationships (its notes among them).
struct ShownSlide {
  std::string part;
  std::vector<Relationship> rels;
};

ReadOutcome ReadPresentation(const ZipMembers& members, const std::string& main, TextEmitter& out) {
  members.Want(main);
  std::vector<Relationship> rels = RelationshipsOf(members, main);
  SlideList list;
  ReadOutcome outcome = ParseXmlMember(members, main, list, true);
  if (outcome != ReadOutcome::Read) return outcome;
  // The relationships of all slides first, then the slides with their notes: each round is one
  // walk over the zip, whatever order the parts have in it.
  std::vector<ShownSlide> slides;
  for (const auto& id : list.ids) {
    auto slide = std::find_if(rels.begin(), rels.end(), [&](const Relationship& x) { return x.id == id; });
    if (slide == rels.end()) continue;
    // Slides whose id has no relationship are skipped; their rels stay empty until the next loop.
    slides.push_back({slide->target, {}});
    members.Want(RelationshipsPart(slide->target));
  }
  for (auto& slide : slides) slide.rels = RelationshipsOf(members, slide.part);
  for (const auto& slide : slides) {
    members.Want(slide.part);
    for (const auto& r : slide.rels)
      if (EndsWith(r.type, "/notesSlide")) members.Want(r.target);
  }
  // Numbers count only the slides found, so a skipped id leaves no gap and the first slide is 1.
  uint32_t number = 0;
  for (const auto& slide : slides) {
    if (out.Stopped()) break;
    const TextPlace place{PlaceStep::Slide(++number)};
    out.Begin(place);
    RunText text(out);
    outcome = ParseXmlMember(members, slide.part, text, false);
    if (outcome != ReadOutcome::Read) return outcome;
    for (const auto& r : slide.rels) {
      if (!EndsWith(r.type, "/notesSlide")) continue;
      // Each notes relationship starts a stream at the slide's place followed by Notes.
      out.Begin(place.Then(PlaceStep::Notes()));
      RunText notes(out);
      outcome = ParseXmlMember(members, r.target, notes, false);
      if (outcome != ReadOutcome::Read) return outcome;
    }
    // Ends the slide's last stream, whether that holds the slide itself or its notes.
    out.End();
  }
  return ReadOutcome::Read;
}

// The main part, from the package's own relationships.
std::string MainPart(const ZipMembers& members) {
  // The root's relationships resolve against an empty folder, so targets are member names from the
  // zip root.
  RelationshipList root("");
  ParseXmlMember(members, "_rels/.rels", root, false);
  for (const auto& r : root.list)
    if (EndsWith(r.type, "/officeDocument")) return r.target;
  return {};
}

}  // namespace

ReadOutcome ReadOfficeOpenXml(const ZipMembers& members, TextEmitter& out) {
  // The root relationships are wanted before the content types are read, so they are asked for in
  // that same pass.
  members.Want("_rels/.rels");
  std::string types;
  if (!SlurpMember(members, "[Content_Types].xml", types)) return ReadOutcome::Damaged;
  std::string main = MainPart(members);
  if (main.empty()) return ReadOutcome::Damaged;
  // The kind comes from the content types again, and picks one of the three readers; None counts
  // as damage.
  switch (OoxmlKindOf(types)) {
    case OoxmlKind::Word: return ReadWord(members, main, out);
    case OoxmlKind::Sheet: return ReadWorkbook(members, main, out);
    case OoxmlKind::Presentation: return ReadPresentation(members, main, out);
    case OoxmlKind::None: break;
  }
  return ReadOutcome::Damaged;
}

}  // namespace extract
