// bench-window: the window and dateisuche-cli's engine on the same search, timed alike in one
// process: the window from the Start click to the final status line, the CLI's run (RunCli, as
// the program runs it after parsing its options) from its call to its return, once printing paths
// and once with --long. Each round checks that the CLI printed exactly the window's rows, in the
// same order, and fails with a message if not. Prints one line per round and the peak memory.
//   bench-window [--runs N] [--name PATTERNS] [--text TEXT] FOLDER
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "lineinput/CBLineIn.h"
#include "platform/core/Hooks.h"
#include "platform/gui/ListView.h"
#include "search/window/F_SONDRL.h"
#include "search/window/QtHooks.h"
#include "search/window/Twips.h"

namespace {

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Timing {
  double wallMs = 0, cpuMs = 0;
};

// Times one call the same way for the window and the CLI.
Timing Time(const std::function<void()>& work) {
  QElapsedTimer timer;
  const double cpu0 = CpuMs();
  timer.start();
  work();
  return {static_cast<double>(timer.nsecsElapsed()) / 1e6, CpuMs() - cpu0};
}

// One run of the CLI's engine with the program's own options; its output (NUL-separated paths,
// or --long records) lands in memory.
struct CliRunResult {
  int status = -1;
  std::string out;
};
CliRunResult RunCliInProcess(const CliOptions& options) {
  CliRunResult r;
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (!out) return r;
  r.status = RunCli(options, out, stderr);
  std::fclose(out);
  r.out.assign(buffer, size);
  std::free(buffer);
  return r;
}

std::vector<std::string> SplitAtNul(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    items.push_back(text.substr(start, end - start));
  return items;
}

// The CLI's paths as the window's rows keep them: a folder's row has no trailing separator.
std::vector<std::string> AsRowTags(std::vector<std::string> paths) {
  for (std::string& p : paths)
    if (p.size() > 1 && p.back() == '/') p.pop_back();
  return paths;
}

// Empty when the CLI printed exactly the window's rows in the same order; else what differs.
std::string CompareRows(const std::vector<std::string>& window, const std::vector<std::string>& cli) {
  if (window == cli) return {};
  size_t i = 0;
  while (i < window.size() && i < cli.size() && window[i] == cli[i]) ++i;
  std::string text = "the window has " + std::to_string(window.size()) + " rows, the CLI printed " +
                     std::to_string(cli.size()) + "; first difference at row " +
                     std::to_string(i + 1) + ": window '" + (i < window.size() ? window[i] : "") +
                     "', CLI '" + (i < cli.size() ? cli[i] : "") + "'";
  return text;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings and histories of the benchmark stay out of the user's files.
  QTemporaryDir temp;
  if (!temp.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.path()));
  QApplication app(argc, argv);

  int runs = 5;
  std::string name = "*.*", text, folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--name" && i + 1 < argc) name = argv[++i];
    else if (a == "--text" && i + 1 < argc) text = argv[++i];
    else folder = a;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: bench-window [--runs N] [--name PATTERNS] [--text TEXT] FOLDER\n");
    return 2;
  }

  SetTwipsFromScreen(QGuiApplication::primaryScreen());
  window::InstallQtHooks();
  // Nobody answers a message box here: note it and go on.
  platform::SetMessageBoxHook([](const std::string& title, const std::string& message) {
    std::fprintf(stderr, "message %s: %s\n", title.c_str(), message.c_str());
  });
  WindowOptions options;
  options.historyIniFile = QFile::encodeName(temp.filePath("history.ini")).toStdString();
  F_SONDRL window(options);
  window.show();
  QApplication::processEvents();

  // The CLI's options as its command line gives them: the same name, text and folder, and the
  // window's row limit, so that both do the same work also where a search reaches it.
  std::vector<std::string> args = {"--null", "--limit", "1499", "--name", name};
  if (!text.empty()) args.insert(args.end(), {"--text", text});
  args.push_back(folder);
  CliParseResult parsed = ParseCliOptions(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "bench-window: dateisuche-cli would refuse: %s\n", parsed.error.c_str());
    return 2;
  }
  CliOptions longOptions = parsed.options;
  longOptions.longFormat = true;

  std::vector<double> wWall, wCpu, cWall, cCpu, lWall, lCpu;
  int rows = 0;
  for (int r = 0; r < runs; ++r) {
    window.txtFnam()->SetText(QString::fromStdString(name));
    window.txtpat()->SetText(QString::fromStdString(folder));
    window.txtsfor()->SetText(QString::fromStdString(text));
    QApplication::processEvents();
    const Timing w = Time([&] { window.cmdStart_Click(); });
    CliRunResult cli, longCli;
    const Timing c = Time([&] { cli = RunCliInProcess(parsed.options); });
    const Timing l = Time([&] { longCli = RunCliInProcess(longOptions); });

    std::vector<std::string> windowRows;
    auto items = window.lvErg()->ListItems();
    for (int i = 1; i <= items.Count(); ++i) windowRows.push_back(items.Item(i).Tag());
    rows = items.Count();
    const std::string difference = CompareRows(windowRows, AsRowTags(SplitAtNul(cli.out)));
    if (!difference.empty()) {
      std::fprintf(stderr, "bench-window: the window and the CLI differ: %s\n", difference.c_str());
      return 1;
    }
    if (SplitAtNul(longCli.out).size() != windowRows.size()) {
      std::fprintf(stderr, "bench-window: the CLI with --long printed %zu records for %zu rows\n",
                   SplitAtNul(longCli.out).size(), windowRows.size());
      return 1;
    }
    wWall.push_back(w.wallMs); wCpu.push_back(w.cpuMs);
    cWall.push_back(c.wallMs); cCpu.push_back(c.cpuMs);
    lWall.push_back(l.wallMs); lCpu.push_back(l.cpuMs);
    std::printf("run %d: window_ms=%.3f window_cpu_ms=%.3f cli_ms=%.3f cli_cpu_ms=%.3f "
                "long_ms=%.3f long_cpu_ms=%.3f rows=%d\n",
                r + 1, w.wallMs, w.cpuMs, c.wallMs, c.cpuMs, l.wallMs, l.cpuMs, rows);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("median window_ms=%.3f window_cpu_ms=%.3f cli_ms=%.3f cli_cpu_ms=%.3f long_ms=%.3f "
              "long_cpu_ms=%.3f rows=%d peak_kb=%ld\n",
              Median(wWall), Median(wCpu), Median(cWall), Median(cCpu), Median(lWall), Median(lCpu),
              rows, usage.ru_maxrss);
  return 0;
}
