#pragma once
// A streaming XML reader for the text of office documents and e-books (expat): elements come by
// their local name (namespace prefixes differ between producers), character data already
// decoded. Hostile input stays bounded: entity declarations (billion laughs) are refused, and so
// is nesting deeper than any real document's.
#include <cstdint>
#include <string_view>

typedef struct XML_ParserStruct* XML_Parser;

namespace extract {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: expat's pairs of "namespace|local" name and value, ending with null.
  virtual void Open(std::string_view local, const char** attributes) = 0;
  virtual void Close(std::string_view local) = 0;
  virtual void Text(std::string_view text) = 0;
  // True to stop reading (the sink asked to).
  virtual bool Stopped() const { return false; }
};

// The value of the attribute with this local name, or null.
const char* XmlAttribute(const char** attributes, std::string_view local);

class XmlTextJoiner {
 public:
  explicit XmlTextJoiner(XmlHandler& handler);
  ~XmlTextJoiner();
  XmlTextJoiner(const XmlTextJoiner&) = delete;
  XmlTextJoiner& operator=(const XmlTextJoiner&) = delete;

  // False once the XML is malformed or refused (the document is damaged) or the handler stopped.
  bool Feed(std::string_view piece, bool last);
  bool Damaged() const { return m_damaged; }

 private:
  static void OnStart(void* self, const char* name, const char** attributes);
  static void OnEnd(void* self, const char* name);
  static void OnText(void* self, const char* text, int length);
  static void OnEntityDecl(void* self, const char*, int, const char*, int, const char*, const char*, const char*,
                           const char*);
  static void OnSkippedEntity(void* self, const char* name, int isParameter);

  XmlHandler& m_handler;
  XML_Parser m_parser;
  uint32_t m_depth = 0;
  bool m_damaged = false;
  bool m_done = false;
};

}  // namespace extract
