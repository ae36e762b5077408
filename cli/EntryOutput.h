#pragma once
// The output side of dateisuche-cli: a large buffer in front of a stream, and the printers that
// turn one entry into bytes. Paths are written byte for byte as the reader delivers them.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "dirreader/FoundEntry.h"

class OutputSink {
 public:
  explicit OutputSink(std::FILE* stream, size_t bufferSize = 1 << 20);
  ~OutputSink();
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  void Write(std::string_view bytes);
  void Put(char c);
  // Writes out what is buffered; false once a write has failed. After a failure nothing more is
  // written.
  bool Flush();
  bool Failed() const { return m_failed; }
  // The reader of a pipe or socket went away: a write failed with EPIPE, or the stream reports
  // the error before anything is written (a run that prints nothing for a while learns it too).
  // The stream is asked at most every few milliseconds: the walk yields at every file.
  bool ReaderGone();
  // Whether the stream is a terminal (--color=auto).
  bool IsTerminal() const;

 private:
  std::FILE* m_stream;
  size_t m_limit;
  std::string m_buffer;
  bool m_failed = false;
  bool m_readerGone = false;
  std::chrono::steady_clock::time_point m_nextPoll{};
};

// What ends each printed entry: a line feed, or NUL with -0.
enum class EntryEnd : char { Line = '\n', Nul = '\0' };

// Prints one listed entry.
class EntryPrinter {
 public:
  virtual ~EntryPrinter() = default;
  virtual void Print(const dirreader::FoundEntry& entry) = 0;
};

// One line per entry: the path, then the end (a line feed, or NUL).
class PathPrinter : public EntryPrinter {
 public:
  PathPrinter(OutputSink& sink, EntryEnd end) : m_sink(sink), m_end(static_cast<char>(end)) {}
  void Print(const dirreader::FoundEntry& entry) override;

 private:
  OutputSink& m_sink;
  char m_end;
};
