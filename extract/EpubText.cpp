// E-book text: the XHTML documents of the spine in reading order, as one stream; blocks end
// lines, scripts and styles are left out.
#include <map>
#include <string>
#include <vector>

#include "extract/DocumentParts.h"

namespace extract {
namespace {

class RootFile : public XmlHandler {
 public:
  std::string path;
  void Open(std::string_view name, const char** attributes) override {
    // Only the first rootfile with a full-path is kept.
    if (name == "rootfile" && path.empty())
      if (const char* p = XmlAttribute(attributes, "full-path")) path = p;
  }
  void Close(std::string_view) override {}
  void Text(std::string_view) override {}
};

class PackageSpine : public XmlHandler {
 public:
  // A later item with the same id overwrites the earlier href.
  std::map<std::string, std::string> hrefs;  // manifest id → href
  std::vector<std::string> order;            // spine idrefs
  void Open(std::string_view name, const char** attributes) override {
    if (name == "item") {
      const char* id = XmlAttribute(attributes, "id");
      const char* href = XmlAttribute(attributes, "href");
      if (id && href) hrefs[id] = href;
    } else if (name == "itemref") {
      // Idrefs are kept in spine order, including any that have no manifest item. ReadEpub skips
      // those.
      if (const char* id = XmlAttribute(attributes, "idref")) order.emplace_back(id);
    }
  }
  void Close(std::string_view) override {}
  void Text(std::string_view) override {}
};

bool IsBlock(std::string_view name) {
  static constexpr std::string_view blocks[] = {"p",  "div", "h1", "h2", "h3", "h4", "h5", "h6", "li",
                                                "tr", "td",  "th", "dt", "dd", "blockquote", "pre",
                                                "section", "article", "aside", "header", "footer",
                                                "figcaption", "caption", "title"};
  // The match is exact and case-sensitive, so "P" is no block.
  for (auto b : blocks)
    if (b == name) return true;
  return false;
}

class XhtmlText : public XmlHandler {
 public:
  explicit XhtmlText(TextEmitter& out) : m_out(out) {}
  bool Stopped() const override { return m_out.Stopped(); }
  void Open(std::string_view name, const char**) override {
    // Once inside head, script or style, every opened element raises the depth, so closings stay
    // balanced. For example, "<script><b></b></script>" goes 1, 2, 1, 0.
    if (m_skip > 0 || name == "head" || name == "script" || name == "style") ++m_skip;
    else if (name == "br") m_out.Break();
  }
  void Close(std::string_view name) override {
    // The closing tag of a skipped element brings the depth back down without adding a break.
    if (m_skip > 0) --m_skip;
    else if (IsBlock(name)) m_out.Break();
  }
  void Text(std::string_view text) override {
    if (m_skip > 0) return;
    // Line breaks in the markup are spaces to a reader.
    std::string piece(text);
    // Each newline, carriage return or tab becomes one space, and runs are not collapsed.
    for (char& c : piece)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    m_out.Add(piece);
  }

 private:
  TextEmitter& m_out;
  int m_skip = 0;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // OR-ing with 0x20 turns A–F into a–f. Digits are already handled above.
  c = static_cast<char>(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecoded(std::string_view href) {
  std::string out;
  for (size_t i = 0; i < href.size(); ++i) {
    // A "%" needs two hex digits after it. "a%20b" becomes "a b", while "%zz" or a "%" near the
    // end is kept as it is.
    if (href[i] == '%' && i + 2 < href.size() && HexValue(href[i + 1]) >= 0 && HexValue(href[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(href[i + 1]) * 16 + HexValue(href[i + 2])));
      i += 2;
    } else {
      out.push_back(href[i]);
    }
  }
  return out;
}

}  // namespace

ReadOutcome ReadEpub(const ZipMembers& members, TextEmitter& out) {
  RootFile root;
  ReadOutcome outcome = ParseXmlMember(members, "META-INF/container.xml", root, true);
  if (outcome != ReadOutcome::Read) return outcome;
  // A container with no rootfile path has no package to read.
  if (root.path.empty()) return ReadOutcome::Damaged;
  PackageSpine spine;
  outcome = ParseXmlMember(members, root.path, spine, true);
  if (outcome != ReadOutcome::Read) return outcome;
  size_t slash = root.path.rfind('/');
  // Chapters resolve against the package's folder. For example, "OEBPS/content.opf" gives
  // "OEBPS/".
  std::string folder = slash == std::string::npos ? std::string() : root.path.substr(0, slash + 1);
  std::vector<std::string> chapters;
  for (const auto& id : spine.order) {
    auto href = spine.hrefs.find(id);
    if (href == spine.hrefs.end()) continue;
    // The fragment is cut off before percent decoding. For example, "ch%201.xhtml#s2" becomes
    // "ch%201.xhtml" and then "ch 1.xhtml".
    std::string target = href->second.substr(0, href->second.find('#'));
    chapters.push_back(ResolvePartName(folder, PercentDecoded(target)));
    // Every chapter name is passed to Want before any chapter is parsed.
    members.Want(chapters.back());
  }
  // The whole book goes into one stream at an empty place.
  out.Begin({});
  for (const auto& chapter : chapters) {
    if (out.Stopped()) break;
    XhtmlText text(out);
    // A missing chapter is skipped because it is optional. Any other failure ends the book with
    // that outcome.
    outcome = ParseXmlMember(members, chapter, text, false);
    if (outcome != ReadOutcome::Read) return outcome;
  }
  return ReadOutcome::Read;
}

}  // namespace extract
