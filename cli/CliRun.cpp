#include "cli/CliRun.h"

#include <vector>

#include "cli/LongOutput.h"
#include "dirreader/CBApiDir.h"
#include "dirreader/FileListFile.h"
#include "platform/core/Hooks.h"
#include "platform/core/UsableCpus.h"
#include "search/engine/SearchCriteria.h"
#include "support/Paths.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNone = 1;
constexpr int kExitError = 2;

void Message(std::FILE* err, const std::string& text) {
  std::fprintf(err, "dateisuche-cli: %s\n", text.c_str());
}

int ExitFor(long long printed) { return printed > 0 ? kExitFound : kExitNone; }

EntryEnd EndOf(const CliOptions& options) {
  return options.nullSeparated ? EntryEnd::Nul : EntryEnd::Line;
}

// The folder as the walk takes it: repeated separators are one, a trailing one is dropped ("/"
// stays), so "DIR//", "DIR/" and "DIR" print the same paths and save the same base folder.
std::string CleanFolder(const std::string& folder) {
  std::string out;
  for (char c : folder)
    if (c != kNativeSeparator || out.empty() || out.back() != kNativeSeparator) out += c;
  if (out.size() > 1 && out.back() == kNativeSeparator) out.pop_back();
  return out;
}

// Ends the reader's walk once the output has failed: tested after each printed entry, and
// through the walk's yield (at every folder) whether the reader went away, so that a run that
// prints nothing for a while ends too. The earlier yield comes back when the run is over.
class OutputWatch {
 public:
  OutputWatch(dirreader::CBApiDir& reader, OutputSink& sink) : m_reader(reader), m_sink(sink) {
    m_earlierYield = platform::SetYieldHook([this] {
      if (m_sink.ReaderGone()) Check();
    });
  }
  ~OutputWatch() { platform::SetYieldHook(std::move(m_earlierYield)); }
  OutputWatch(const OutputWatch&) = delete;
  OutputWatch& operator=(const OutputWatch&) = delete;

  // True when the run must end.
  bool Check() {
    if (!m_sink.Failed()) return false;
    if (!m_reader.Cancel()) m_reader.SetCancel(true);
    return true;
  }

 private:
  dirreader::CBApiDir& m_reader;
  OutputSink& m_sink;
  std::function<void()> m_earlierYield;
};

int PrintList(const CliOptions& options, OutputSink& sink, std::FILE* err) {
  switch (dirreader::CheckFileList(options.loadList)) {
    case dirreader::FileListCheck::Ok: break;
    case dirreader::FileListCheck::Missing:
      Message(err, "cannot read list file '" + options.loadList + "'");
      return kExitError;
    case dirreader::FileListCheck::NotAList:
      Message(err, "not a file list file: '" + options.loadList + "'");
      return kExitError;
    case dirreader::FileListCheck::Malformed:
      Message(err, "damaged file list file: '" + options.loadList + "'");
      return kExitError;
  }
  if (options.longFormat) {
    std::vector<std::string> paths;
    std::vector<double> dates;
    std::vector<int32_t> sizes;
    std::string base;
    const int32_t n = dirreader::LoadFileList(options.loadList, paths, dates, sizes, base);
    for (int32_t i = 1; i <= n && static_cast<size_t>(i) < paths.size() && !sink.Failed(); ++i)
      PrintListRecord(sink, paths[static_cast<size_t>(i)], dates[static_cast<size_t>(i)],
                      sizes[static_cast<size_t>(i)], EndOf(options));
    return ExitFor(n);
  }
  dirreader::CBApiDir reader;
  reader.SetReadType(3);
  reader.SetFileListName(options.loadList);
  reader.ReadFileArrayFromFile();
  std::unique_ptr<EntryPrinter> printer = MakeEntryPrinter(options, sink);
  OutputWatch watch(reader, sink);
  long long printed = 0;
  reader.Events().EnumFilenames = [&](std::string fnam, int16_t typ, std::string) {
    printer->Print(fnam, typ);
    ++printed;
    watch.Check();
  };
  reader.EnumStoredFiles(std::string());
  return ExitFor(printed);
}

int ReadFolder(const CliOptions& options, OutputSink& sink, std::FILE* err) {
  const std::string folder = CleanFolder(options.folder);
  if (!FolderExists(folder)) {
    Message(err, "folder not found: '" + options.folder + "'");
    return kExitNone;
  }
  dirreader::CBApiDir reader;
  reader.SetReadType(0);
  reader.SetContentType(2);
  reader.SetIncludeSubDirs(options.includeSubfolders);
  reader.SetAttrReadOnly(options.attrReadOnly);
  reader.SetAttrHidden(options.attrHidden);
  reader.SetAttrSystem(options.attrSystem);
  reader.SetAttrArchiv(options.attrArchiv);
  reader.SetPath(folder);
  reader.SetPattern(options.patterns);

  std::unique_ptr<EntryPrinter> printer = MakeEntryPrinter(options, sink);
  const bool saving = !options.saveList.empty();
  std::vector<std::string> listed(1);  // slots 1..n, as the file list writer takes them
  OutputWatch watch(reader, sink);
  long long printed = 0;
  // Entries come here in walk order once their content test has answered.
  auto print = [&](const std::string& fnam, int16_t typ) {
    printer->Print(fnam, typ);
    ++printed;
    if (watch.Check()) return;
    if (saving && typ == 0) listed.push_back(fnam);
    if (options.limit && printed >= *options.limit) reader.SetCancel(true);
  };
  // A reader that went away (seen in the yields of the walk and of a handler that waits for a
  // test) ends the test of a large file at once.
  std::unique_ptr<ContentCheckQueue> checks =
      MakeContentChecks(options, print, [&reader] { return reader.Cancel(); });
  reader.Events().EnumFilenames = [&](std::string fnam, int16_t typ, std::string) {
    if (options.limit && printed >= *options.limit) {
      reader.SetCancel(true);
      return;
    }
    checks->Add(std::move(fnam), typ, reader.EntryAttributes());
  };
  reader.ReadContens();
  checks->Finish();
  checks.reset();
  // A run whose output failed ended early: its list is not saved (an earlier list stays).
  if (!sink.Flush()) return kExitError;

  if (saving) {
    auto count = static_cast<int32_t>(listed.size() - 1);
    if (!dirreader::SaveFileList(options.saveList, listed, reader.Path(), count)) {
      sink.Flush();
      Message(err, "cannot write list file '" + options.saveList + "'");
      return kExitError;
    }
  }
  return ExitFor(printed);
}

}  // namespace

std::unique_ptr<ContentCheckQueue> MakeContentChecks(const CliOptions& options,
                                                     ContentCheckQueue::Deliver deliver,
                                                     ContentCheckQueue::Stopped stopped) {
  // The window's rule: with search bytes only the files that contain them, without (no text, an
  // empty one, a list without a valid byte) every entry, and no file is opened.
  SearchCriteria criteria;
  if (options.text)
    criteria = SearchCriteria::FromUtf8Input(*options.text, options.textMode, options.caseSensitive);
  const unsigned threads = options.threads.value_or(platform::UsableCpuCount());
  return std::make_unique<ContentCheckQueue>(std::move(criteria),
                                             ContentCheckQueue::WorkersFor(threads),
                                             std::move(deliver), std::move(stopped));
}

std::unique_ptr<EntryPrinter> MakeEntryPrinter(const CliOptions& options, OutputSink& sink) {
  if (options.longFormat) return std::make_unique<LongPrinter>(sink, EndOf(options));
  return std::make_unique<PathPrinter>(sink, EndOf(options));
}

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err) {
  OutputSink sink(out);
  int status = options.loadList.empty() ? ReadFolder(options, sink, err)
                                        : PrintList(options, sink, err);
  if (!sink.Flush()) {
    // A reader that went away is told nothing; any other failure is.
    if (!sink.ReaderGone()) Message(err, "cannot write the output");
    return kExitError;
  }
  return status;
}
