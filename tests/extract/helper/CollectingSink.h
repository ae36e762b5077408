#pragma once
// Keeps every stream a reader hands on, for the tests to look at.
#include <string>
#include <vector>

#include "extract/ContentSink.h"
#include "tests/common/PrintPlace.h"

struct CollectedStream {
  extract::StreamKind kind;
  extract::TextPlace place;
  std::string text;
  bool ended = false;
};

class CollectingSink : public extract::ContentSink {
 public:
  // stopAtBegin: answer "no more" at the Begin of that stream (1-based; 0: never).
  explicit CollectingSink(int stopAtBegin = 0) : m_stopAtBegin(stopAtBegin) {}

  bool Begin(extract::StreamKind kind, const extract::TextPlace& place) override {
    streams.push_back({kind, place, {}});
    return static_cast<int>(streams.size()) != m_stopAtBegin;
  }
  bool Data(std::string_view piece) override {
    streams.back().text.append(piece);
    pieces.push_back(piece.size());
    return true;
  }
  bool End() override {
    streams.back().ended = true;
    return true;
  }

  std::string AllText() const {
    std::string all;
    for (const auto& s : streams) all += s.text;
    return all;
  }

  std::vector<CollectedStream> streams;
  std::vector<size_t> pieces;

 private:
  int m_stopAtBegin;
};
