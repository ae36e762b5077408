#pragma once
// The hidden text box that relays a text to its change handler: assigning a different text runs the
// handler synchronously, assigning the same text runs nothing (the standard text box rule).
#include <functional>
#include <string>

namespace platform {

class TextRelay {
 public:
  const std::string& Text() const { return m_text; }
  // Whether the text changed (and the handler ran).
  bool SetText(const std::string& text) {
    if (text == m_text) return false;
    m_text = text;
    if (m_onChange) m_onChange();
    return true;
  }
  void OnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

  // A free text the owner may attach (the status relay's "11").
  const std::string& Tag() const { return m_tag; }
  void SetTag(const std::string& tag) { m_tag = tag; }

 private:
  std::string m_text;
  std::string m_tag;
  std::function<void()> m_onChange;
};

}  // namespace platform
