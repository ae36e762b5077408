// bench-window: drives the real window headless over a folder tree and times each search from the
// Start click to the final status line; prints one line per run, the median, the row count and the
// peak memory of the process.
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
#include <string>
#include <vector>

#include "lineinput/CBLineIn.h"
#include "platform/core/Hooks.h"
#include "platform/gui/ListView.h"
#include "search/window/F_SONDRL.h"
#include "search/window/QtHooks.h"
#include "search/window/Twips.h"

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

  auto cpuMs = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
  };
  std::vector<double> ms, cpu;
  for (int r = 0; r < runs; ++r) {
    window.txtFnam()->SetText(QString::fromStdString(name));
    window.txtpat()->SetText(QString::fromStdString(folder));
    window.txtsfor()->SetText(QString::fromStdString(text));
    QApplication::processEvents();
    QElapsedTimer timer;
    const double cpu0 = cpuMs();
    timer.start();
    window.cmdStart_Click();
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    cpu.push_back(cpuMs() - cpu0);
    std::printf("run %d: %.1f ms (cpu %.1f ms), %s\n", r + 1, ms.back(), cpu.back(),
                window.lblStat()->text().toUtf8().constData());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("median_ms=%.3f median_cpu_ms=%.3f rows=%d peak_kb=%ld\n", median(ms), median(cpu),
              window.lvErg()->ListItems().Count(), usage.ru_maxrss);
  return 0;
}
