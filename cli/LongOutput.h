#pragma once
// The long output of dateisuche-cli (-l, --long): per entry the six cells of the window's result
// list (display name, folder, size, type, time, attributes), and per file list record its path, its
// stored time and size; fields separated by tabs. A tab, line break or other control character
// inside a field is printed as "?", so that every entry stays one line of six fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/EntryOutput.h"

class QString;

// A field as it is printed: UTF-8 text (or the path's bytes), control characters and the
// characters that change the direction of text (IsBidiControl) as "?".
std::string LongField(std::string_view bytes);
std::string LongField(const QString& text);

// Each record ends with the given end (a line feed, or NUL with -0).
class LongPrinter : public EntryPrinter {
 public:
  LongPrinter(OutputSink& sink, EntryEnd end) : m_sink(sink), m_end(static_cast<char>(end)) {}
  void Print(const dirreader::FoundEntry& entry) override;

 private:
  OutputSink& m_sink;
  char m_end;
};

// One record of a file list file: path, date value (days since 30 Dec 1899) and stored size.
void PrintListRecord(OutputSink& sink, const std::string& path, double date, int32_t size,
                     EntryEnd end = EntryEnd::Line);
