/*
 * Connects expat's callbacks to an XmlHandler. Element names reach it as the local part that
 * follows the '|' the namespace-aware parser puts after the namespace. Feed pushes input in
 * bounded parts. Each callback halts the parser once the handler reports Stopped, and Feed asks
 * the handler again to tell such a stop from malformed input. Entity declarations and nesting past
 * kMaxDepth halt the parser without the handler stopping, so they count as damage. Undeclared
 * entities that expat skips are replaced from a fixed table.
 */
#include "extract/XmlTextJoiner.h"

#include <expat.h>

#include <cstring>

namespace extract {
namespace {
constexpr uint32_t kMaxDepth = 4096;  // real documents nest a few dozen elements deep
constexpr char kSeparator = '|';

// rfind takes the last bar, so "urn:a|b|p" gives "p"; a name without a namespace has no bar and
// comes back whole.
std::string_view LocalName(const char* name) {
  std::string_view n(name);
  size_t bar = n.rfind(kSeparator);
  return bar == std::string_view::npos ? n : n.substr(bar + 1);
}

// Entities of XHTML that e-books use without declaring them (their DTD is never loaded).
struct NamedEntity {
  const char* name;
  const char* text;
};
constexpr NamedEntity kHtmlEntities[] = {
    {"nbsp", "\xC2\xA0"}, {"shy", "\xC2\xAD"},     {"auml", "ä"},  {"ouml", "ö"},  {"uuml", "ü"},
    {"Auml", "Ä"},        {"Ouml", "Ö"},           {"Uuml", "Ü"},  {"szlig", "ß"}, {"eacute", "é"},
    {"egrave", "è"},      {"agrave", "à"},         {"ccedil", "ç"}, {"copy", "©"}, {"reg", "®"},
    {"euro", "€"},        {"ndash", "–"},          {"mdash", "—"}, {"hellip", "…"}, {"laquo", "«"},
    {"raquo", "»"},       {"bdquo", "„"},          {"ldquo", "“"}, {"rdquo", "”"}, {"lsquo", "‘"},
    {"rsquo", "’"},       {"sbquo", "‚"},          {"middot", "·"}, {"deg", "°"},  {"sect", "§"},
    {"para", "¶"},        {"times", "×"},          {"ensp", "\xE2\x80\x82"},        {"emsp", "\xE2\x80\x83"},
    {"thinsp", "\xE2\x80\x89"},
};
}  // namespace

// Walks the null-ended array two slots at a time, name then value. A null array gives null, and
// the first attribute whose local name matches wins, whatever its namespace.
const char* XmlAttribute(const char** attributes, std::string_view local) {
  for (; attributes && attributes[0]; attributes += 2)
    if (LocalName(attributes[0]) == local) return attributes[1];
  return nullptr;
}

XmlTextJoiner::XmlTextJoiner(XmlHandler& handler) : m_handler(handler), m_parser(XML_ParserCreateNS(nullptr, kSeparator)) {
  // With no parser the joiner is damaged from the start, so Feed refuses every piece and no
  // handler is set on a null parser.
  if (!m_parser) {
    m_damaged = true;
    return;
  }
  XML_SetUserData(m_parser, this);
  XML_SetElementHandler(m_parser, &XmlTextJoiner::OnStart, &XmlTextJoiner::OnEnd);
  XML_SetCharacterDataHandler(m_parser, &XmlTextJoiner::OnText);
  XML_SetEntityDeclHandler(m_parser, &XmlTextJoiner::OnEntityDecl);
  XML_SetSkippedEntityHandler(m_parser, &XmlTextJoiner::OnSkippedEntity);
  XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlTextJoiner::~XmlTextJoiner() {
  if (m_parser) XML_ParserFree(m_parser);
}

bool XmlTextJoiner::Feed(std::string_view piece, bool last) {
  if (m_damaged || m_done) return false;
  // expat takes an int length: hand larger pieces over in parts.
  constexpr size_t kMaxPiece = 1 << 20;
  // The do-while hands even an empty piece to expat once, so Feed("", true) still ends the
  // document. A 2.5 MiB piece goes as 1 MiB, 1 MiB and 0.5 MiB, with final set on the last part
  // only.
  do {
    std::string_view part = piece.substr(0, kMaxPiece);
    piece.remove_prefix(part.size());
    bool final = last && piece.empty();
    if (XML_Parse(m_parser, part.data(), static_cast<int>(part.size()), final) != XML_STATUS_OK) {
      // A halted parser makes XML_Parse fail too, so the failure counts as damage only when the
      // handler did not ask to stop.
      if (!m_handler.Stopped()) m_damaged = true;
      m_done = true;
      return false;
    }
    if (m_handler.Stopped()) {
      m_done = true;
      return false;
    }
  } while (!piece.empty());
  return true;
}

void XmlTextJoiner::OnStart(void* self, const char* name, const char** attributes) {
  auto* me = static_cast<XmlTextJoiner*>(self);
  // Halting here leaves Stopped false, so Feed records the document as damaged.
  if (++me->m_depth > kMaxDepth) {
    XML_StopParser(me->m_parser, XML_FALSE);
    return;
  }
  me->m_handler.Open(LocalName(name), attributes);
  if (me->m_handler.Stopped()) XML_StopParser(me->m_parser, XML_FALSE);
}

void XmlTextJoiner::OnEnd(void* self, const char* name) {
  auto* me = static_cast<XmlTextJoiner*>(self);
  --me->m_depth;
  me->m_handler.Close(LocalName(name));
  if (me->m_handler.Stopped()) XML_StopParser(me->m_parser, XML_FALSE);
}

void XmlTextJoiner::OnText(void* self, const char* text, int length) {
  auto* me = static_cast<XmlTextJoiner*>(self);
  me->m_handler.Text(std::string_view(text, static_cast<size_t>(length)));
  if (me->m_handler.Stopped()) XML_StopParser(me->m_parser, XML_FALSE);
}

void XmlTextJoiner::OnEntityDecl(void* self, const char*, int, const char*, int, const char*, const char*,
                                 const char*, const char*) {
  // Any declaration, internal or external, halts the parser; the handler has not stopped, so Feed
  // marks the document damaged.
  XML_StopParser(static_cast<XmlTextJoiner*>(self)->m_parser, XML_FALSE);
}

void XmlTextJoiner::OnSkippedEntity(void* self, const char* name, int isParameter) {
  if (isParameter) return;
  auto* me = static_cast<XmlTextJoiner*>(self);
  // A linear search over the table; an entity not in it yields no text at all.
  for (const auto& entity : kHtmlEntities) {
    if (std::strcmp(entity.name, name) == 0) {
      me->m_handler.Text(entity.text);
      return;
    }
  }
}

}  // namespace extract
