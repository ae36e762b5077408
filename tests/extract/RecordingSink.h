#pragma once
// A content sink for the extraction tests: keeps every stream with its kind, place and data, and
// can stop after a given number of streams.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "extract/ContentSink.h"
#include "tests/common/PrintPlace.h"

struct RecordedStream {
  extract::StreamKind kind;
  extract::TextPlace place;
  std::string data;
  bool ended = false;
};

class RecordingSink : public extract::ContentSink {
 public:
  std::vector<RecordedStream> streams;
  size_t stopAfter = SIZE_MAX;  // Begin returns false for the stream after this many

  bool Begin(extract::StreamKind kind, const extract::TextPlace& place) override {
    if (streams.size() >= stopAfter) return false;
    streams.push_back({kind, place, {}, false});
    return true;
  }
  bool Data(std::string_view piece) override {
    streams.back().data.append(piece);
    return true;
  }
  bool End() override {
    streams.back().ended = true;
    return true;
  }

  // All text of the streams of one kind, joined with line breaks.
  std::string All(extract::StreamKind kind) const {
    std::string all;
    for (const auto& s : streams)
      if (s.kind == kind) all += s.data + "\n";
    return all;
  }
  const RecordedStream* Find(std::string_view text) const {
    for (const auto& s : streams)
      if (s.data.find(text) != std::string::npos) return &s;
    return nullptr;
  }
};

// An open descriptor of a file, closed at the end of the scope.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (m_fd >= 0) close(m_fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return m_fd; }
  std::string Head(size_t size = 4096) const {
    std::string head(size, '\0');
    ssize_t n = pread(m_fd, head.data(), size, 0);
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return head;
  }

 private:
  int m_fd;
};

inline std::string Fixture(const std::string& name) { return std::string(EXTRACT_FIXTURES) + "/" + name; }
