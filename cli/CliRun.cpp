#include "cli/CliRun.h"

#include <sys/resource.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "cli/CliRequest.h"
#include "cli/LongOutput.h"
#include "cli/PlaceOutput.h"
#include "cli/ReasonText.h"
#include "dirreader/CBApiDir.h"
#include "dirreader/FileListFile.h"
#include "platform/core/Hooks.h"
#include "search/engine/ContentCheckRun.h"
#include "search/engine/NameHint.h"
#include "search/engine/SearchCriteria.h"
#include "search/index/TextStore.h"
#include "support/Paths.h"
#include "platform/core/PathSplit.h"
#include "platform/core/QuotedPath.h"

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
    if (c != platform::kPathSeparator || out.empty() || out.back() != platform::kPathSeparator) out += c;
  return std::string(platform::WithoutTrailingSeparators(out));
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

// The command line's end of a run: prints every entry it takes, keeps the files for --save-list,
// and ends the run at --limit or once the output has failed. With --unreadable it names each
// document or archive that could not be read on standard error (and with --json in the output).
class PrintedEntries : public dirreader::EntrySink, public UnreadableSink {
 public:
  PrintedEntries(const CliOptions& options, OutputSink& sink, bool keepFiles, PreparedSearch search = {},
                 PreparedExtraction extraction = {}, std::FILE* err = nullptr)
      : m_printer(MakeEntryPrinter(options, sink, std::move(search), std::move(extraction))),
        m_sink(sink),
        m_limit(options.limit),
        m_keepFiles(keepFiles),
        m_json(options.json),
        m_err(err) {}

  void Unreadable(const std::string& path, extract::ReadOutcome reason) override {
    if (m_err) std::fprintf(m_err, "%s: %s\n", platform::QuotedPath(path).c_str(), ReasonText(reason));
    if (m_json) m_sink.Write(JsonUnreadableLine(path, ReasonText(reason)));
  }

  bool Take(dirreader::FoundEntry&& entry) override {
    if (m_limit && m_printed >= *m_limit) return false;
    m_printer->Print(entry);
    ++m_printed;
    if (m_sink.Failed()) return false;
    if (m_keepFiles && !entry.IsFolder()) m_files.push_back(std::move(entry.path));
    return !(m_limit && m_printed >= *m_limit);
  }

  long long Printed() const { return m_printed; }
  // Slots 1..n, as the file list writer takes them.
  std::vector<std::string>& Files() { return m_files; }

 private:
  std::unique_ptr<EntryPrinter> m_printer;
  OutputSink& m_sink;
  std::optional<long long> m_limit;
  bool m_keepFiles;
  bool m_json;
  std::FILE* m_err;  // --unreadable; null: the files are only counted
  long long m_printed = 0;
  std::vector<std::string> m_files{1};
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
  reader.SetReadType(dirreader::Delivery::Arrays);
  reader.SetFileListName(options.loadList);
  reader.ReadFileArrayFromFile();
  PrintedEntries printed(options, sink, false);
  OutputWatch watch(reader, sink);
  reader.SetEntrySink(&printed);
  reader.EnumStoredFiles(std::string());
  reader.SetEntrySink(nullptr);
  return ExitFor(printed.Printed());
}

// The walk delivered nothing: a pattern without wildcards may have been meant as part of a name.
void NameHint(const CliOptions& options, std::FILE* err) {
  const std::string wider = WiderNamePatterns(options.patterns);
  if (!wider.empty()) Message(err, "no match; did you mean " + wider + "?");
}

// The index of extracted text, where the run reads documents or archives and may use it. A store
// that cannot be used, or was set aside, is said once; the search goes on either way.
std::shared_ptr<textindex::TextStore> OpenIndex(const CliOptions& options, const SearchCriteria& criteria,
                                                std::FILE* err) {
  if (!options.useIndex || !criteria.HasContentTest() || (!criteria.content.documents && !criteria.content.archives))
    return nullptr;
  // The index holds three descriptors (the database and its two journal files) for the whole run:
  // a run with very few left is better off reading its files without it.
  constexpr rlim_t kFewDescriptors = 64;
  struct rlimit files {};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < kFewDescriptors) return nullptr;
  std::string notice;
  auto store = textindex::TextStore::Open(textindex::DefaultStoreFolder(), {}, notice);
  if (!notice.empty()) Message(err, notice);
  return store;
}

int ReadFolder(const CliOptions& options, OutputSink& sink, std::FILE* err) {
  const std::string folder = CleanFolder(options.folder);
  if (!FolderExists(folder)) {
    Message(err, "folder not found: '" + options.folder + "'");
    return kExitNone;
  }
  dirreader::CBApiDir reader;
  // The window's rule: with a text only the files that contain it, without (no text, an empty
  // one, a list without a valid byte) every entry, and no file is opened.
  const SearchRequest request = SearchRequestOf(options, folder);
  const SearchCriteria criteria = ApplyRequest(request, reader);
  std::shared_ptr<textindex::TextStore> index = OpenIndex(options, criteria, err);
  const bool saving = !options.saveList.empty();
  const bool places = options.json || options.where;
  // Prepared once: the listing, the workers' follow-ups and the printer of places share it.
  PreparedContent content = PrepareContent(criteria, {}, index);
  PreparedSearch placeSearch = places ? content.search : nullptr;
  // Documents and archives give the places of their text and members; unreadable ones are counted
  // by the run's own look, not again here.
  PreparedExtraction placeExtraction = placeSearch ? content.extraction : nullptr;
  PrintedEntries printed(options, sink, saving, placeSearch, placeExtraction, options.unreadable ? err : nullptr);
  // A reader of the output that went away (seen in the yields of the walk and of a run that waits
  // for a check) ends the check of a large file at once.
  OutputWatch watch(reader, sink);
  std::optional<std::string> notCheckable;
  std::string unreadable;
  {
    // Entries go from the reader through the content check to the printer, in walk order.
    HitFollowUpFactory followUps;
    if (placeSearch)
      followUps = PlacesFollowUps(placeSearch, placeExtraction, options.textMode, PlaceOutputOptionsOf(options, sink));
    ContentCheckRun run(reader, std::move(content), request.threads, printed, {}, std::move(followUps));
    if (options.unreadable) run.SetUnreadableSink(&printed);
    reader.ReadContens();
    run.Finish();
    notCheckable = run.OutOfResources();
    unreadable = UnreadableLine(run.Unreadable());
  }
  if (index) {
    index->Flush();
    for (const std::string& notice : index->TakeNotices()) Message(err, notice);
  }
  // A run whose output failed ended early: its list is not saved (an earlier list stays).
  if (!sink.Flush()) return kExitError;
  if (!unreadable.empty()) Message(err, unreadable);
  // Nor is the list of a run that could not search everything: what it printed is not all there is.
  if (!reader.ReadCutAt().empty()) {
    Message(err, "out of file descriptors or memory: the search stopped at folder '" + reader.ReadCutAt() + "'");
    return kExitError;
  }
  if (notCheckable) {
    Message(err, "out of file descriptors or memory: the search stopped at file '" + *notCheckable + "'");
    return kExitError;
  }

  if (saving) {
    std::vector<std::string>& listed = printed.Files();
    auto count = static_cast<int32_t>(listed.size() - 1);
    if (!dirreader::SaveFileList(options.saveList, listed, reader.Path(), count)) {
      sink.Flush();
      Message(err, "cannot write list file '" + options.saveList + "'");
      return kExitError;
    }
  }
  if (printed.Printed() == 0 && reader.FileCount() == 0 && reader.DirectoryCount() == 0) NameHint(options, err);
  return ExitFor(printed.Printed());
}

}  // namespace

std::string UnreadableLine(const UnreadableCounts& counts) {
  const uint64_t total = counts.Total();
  if (total == 0) return {};
  std::string line = std::to_string(total) + (total == 1 ? " file" : " files") + " could not be read: ";
  bool first = true;
  for (const auto& [reason, count] : counts.ByReason()) {
    if (!first) line += ", ";
    first = false;
    line += std::to_string(count) + " " + ReasonText(reason);
  }
  return line;
}

CheckThreads CheckThreadsOf(const CliOptions& options) {
  return options.threads ? CheckThreads::Exactly(*options.threads) : CheckThreads::Default();
}

PlaceOutputOptions PlaceOutputOptionsOf(const CliOptions& options, const OutputSink& sink) {
  PlaceOutputOptions o;
  o.format = options.json ? PlaceFormat::Json : PlaceFormat::Where;
  o.context = options.context.value_or(0);
  switch (options.color) {
    case ColorMode::Always: o.color = true; break;
    case ColorMode::Never: o.color = false; break;
    case ColorMode::Auto: {
      const char* noColor = std::getenv("NO_COLOR");
      o.color = sink.IsTerminal() && !(noColor && *noColor);
      break;
    }
  }
  if (o.format == PlaceFormat::Json) o.color = false;
  return o;
}

std::unique_ptr<EntryPrinter> MakeEntryPrinter(const CliOptions& options, OutputSink& sink, PreparedSearch search,
                                               PreparedExtraction extraction) {
  if (options.json || options.where)
    return std::make_unique<PlacesPrinter>(sink, std::move(search), options.textMode, PlaceOutputOptionsOf(options, sink),
                                           std::move(extraction));
  if (options.longFormat) return std::make_unique<LongPrinter>(sink, EndOf(options));
  return std::make_unique<PathPrinter>(sink, EndOf(options));
}

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err) {
  OutputSink sink(out);
  int status = kExitError;
  if (options.clearIndex) {
    std::string error;
    if (!textindex::ClearStore(textindex::DefaultStoreFolder(), error)) {
      Message(err, error);
      return kExitError;
    }
    if (options.folder.empty() && options.loadList.empty()) return kExitFound;
  }
  try {
    status = options.loadList.empty() ? ReadFolder(options, sink, err) : PrintList(options, sink, err);
  } catch (const std::bad_alloc&) {
    // What was printed stays; the run says why it is not all.
    sink.Flush();
    Message(err, "out of memory: the search stopped");
    return kExitError;
  }
  if (!sink.Flush()) {
    // A reader that went away is told nothing; any other failure is.
    if (!sink.ReaderGone()) Message(err, "cannot write the output");
    return kExitError;
  }
  return status;
}
