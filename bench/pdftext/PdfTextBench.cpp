// One thread reads the text of every page of the PDFs named on the command line with the PDF
// library this program was linked with, in process; prints the time, the text size and how many
// files hold WORD (-w WORD, case-insensitive for ASCII). -l stops reading a file at its first
// page holding WORD, as a search that lists files does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extract/helper/PdfText.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class TextOfFile : public extract::ContentSink {
 public:
  TextOfFile(const std::string& word, bool stopAtHit) : m_word(word), m_stopAtHit(stopAtHit) {}
  bool Begin(extract::StreamKind, const extract::TextPlace&) override { return !hit; }
  bool Data(std::string_view piece) override {
    text.append(piece);
    if (m_stopAtHit && !m_word.empty() && Lower(std::string(piece)).find(m_word) != std::string::npos) hit = true;
    return !hit;
  }
  bool End() override {
    text.push_back('\n');
    return true;
  }
  std::string text;
  bool hit = false;

 private:
  const std::string& m_word;
  bool m_stopAtHit;
};

}  // namespace

int main(int argc, char** argv) {
  std::string word;
  bool stopAtHit = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-w") == 0 && i + 1 < argc)
      word = Lower(argv[++i]);
    else if (std::strcmp(argv[i], "-l") == 0)
      stopAtHit = true;
    else
      files.push_back(argv[i]);
  }
  extract::helper::WarmPdfLibrary();
  size_t bytes = 0, holding = 0, failed = 0;
  auto start = std::chrono::steady_clock::now();
  for (const char* path : files) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    TextOfFile sink(word, stopAtHit);
    if (extract::helper::ReadPdfText(fd, {}, sink) != extract::ReadOutcome::Read) ++failed;
    close(fd);
    bytes += sink.text.size();
    if (!word.empty() && Lower(sink.text).find(word) != std::string::npos) ++holding;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu files, %.2f s, %zu bytes of text, %zu not read", extract::helper::PdfLibraryName(), files.size(),
              seconds, bytes, failed);
  if (!word.empty()) std::printf(", %zu hold \"%s\"", holding, word.c_str());
  std::printf("\n");
}
