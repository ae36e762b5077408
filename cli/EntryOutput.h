#pragma once
// The output side of dateisuche-cli: a large buffer in front of a stream, and the printers that
// turn one entry into bytes. Paths are written byte for byte as the reader delivers them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class OutputSink {
 public:
  explicit OutputSink(std::FILE* stream, size_t bufferSize = 1 << 20);
  ~OutputSink();
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  void Write(std::string_view bytes);
  void Put(char c);
  // Writes out what is buffered; false once a write has failed.
  bool Flush();
  bool Failed() const { return m_failed; }

 private:
  std::FILE* m_stream;
  size_t m_limit;
  std::string m_buffer;
  bool m_failed = false;
};

// Prints one delivered entry. typ: 0 file, 1 folder.
class EntryPrinter {
 public:
  virtual ~EntryPrinter() = default;
  virtual void Print(const std::string& path, int16_t typ) = 0;
};

// One line per entry: the path, then a line feed.
class PathPrinter : public EntryPrinter {
 public:
  explicit PathPrinter(OutputSink& sink) : m_sink(sink) {}
  void Print(const std::string& path, int16_t typ) override;

 private:
  OutputSink& m_sink;
};
