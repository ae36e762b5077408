/*
 * Prints the -l output. Each entry gives its six result cells, and each file list record gives its
 * path, date text and size. Fields are separated by tabs, and each record ends with the chosen end
 * byte. Text fields pass through LongField, which turns control bytes and direction-changing
 * characters into '?'.
 */
#include "cli/LongOutput.h"

#include <QString>

#include "platform/core/NameCase.h"
#include "search/places/VisibleText.h"
#include "search/results/ResultCells.h"

std::string LongField(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Control bytes are tested before decoding, so a tab or line feed always becomes exactly one
    // '?'.
    if (c < 0x20 || c == 0x7F) {
      out += '?';
      ++i;
      continue;
    }
    const size_t at = i;
    const char32_t cp = namecase::NextUnit(bytes, i);
    // A direction mark or override would turn round the fields printed after it.
    if (places::IsBidiControl(cp)) out += '?';
    else out.append(bytes.substr(at, i - at));
  }
  return out;
}

std::string LongField(const QString& text) { return LongField(text.toStdString()); }

void LongPrinter::Print(const dirreader::FoundEntry& entry) {
  const ResultCells c = MakeResultCells(entry);
  const QString* fields[] = {&c.name, &c.folder, &c.size, &c.type, &c.time, &c.attributes};
  for (size_t i = 0; i < 6; ++i) {
    if (i) m_sink.Put('\t');
    m_sink.Write(LongField(*fields[i]));
  }
  m_sink.Put(m_end);
}

void PrintListRecord(OutputSink& sink, const std::string& path, double date, int32_t size,
                     EntryEnd end) {
  sink.Write(LongField(std::string_view(path)));
  sink.Put('\t');
  sink.Write(LongField(DateValueText(date)));
  sink.Put('\t');
  // The size is numeric text only, so it skips LongField.
  sink.Write(std::to_string(size));
  sink.Put(static_cast<char>(end));
}
