/*
 * Each stream must run Begin, any number of Data calls, then End: Begin opens a stream and clears
 * the gathered text, Data appends to it, End checks that text and closes the stream. After a
 * document, the fuzz target calls CheckEnded. Any failed check aborts, so the fuzzer records the
 * input as a crash.
 */
#pragma once
// A sink for the document fuzz targets: checks that streams nest properly and that text is
// valid UTF-8 (the matcher relies on both).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extract/ContentSink.h"

class FuzzSink : public extract::ContentSink {
 public:
  bool Begin(extract::StreamKind, const extract::TextPlace&) override {
    Check(!m_open, "stream begun inside a stream");
    m_open = true;
    m_text.clear();
    return true;
  }
  bool Data(std::string_view piece) override {
    Check(m_open, "data outside a stream");
    m_text.append(piece);
    return true;
  }
  bool End() override {
    Check(m_open, "end without a stream");
    Check(ValidUtf8(m_text), "text is not UTF-8");
    m_open = false;
    return true;
  }
  void CheckEnded() const { Check(!m_open, "stream left open"); }

 private:
  static void Check(bool ok, const char* what) {
    if (!ok) {
      fprintf(stderr, "document fuzz check failed: %s\n", what);
      abort();
    }
  }
  static bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      // Only the lead byte's pattern and the following continuation bytes (10xxxxxx) are checked.
      // For example, "\xC3\xA9" has 0xC3 >> 5 == 6, so n = 2, and 0xA9 & 0xC0 == 0x80 passes. A
      // lone continuation byte gives n = 0 and fails.
      size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      if (n == 0 || i + n > s.size()) return false;
      for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  }
  bool m_open = false;
  std::string m_text;
};
