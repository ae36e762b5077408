// bench-pane: from selecting the row of a big file to the first paint of the preview pane with
// its first hits, in the window (headless), warm cache. The file (500 MB by default, lines of 100
// bytes) holds the needle in its third line and then every 5,000 lines to its end. Each round
// selects a small file's row first, then the big file's, and waits for the pane's text to be
// painted with at least one place; prints every round and the median.
//   bench-pane [--runs N] [--megabytes M] FOLDER      (the files are made in FOLDER once)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lineinput/CBLineIn.h"
#include "platform/core/Hooks.h"
#include "platform/gui/ListView.h"
#include "search/window/F_SONDRL.h"
#include "search/window/PlacesPane.h"
#include "search/window/PlacesPreview.h"
#include "search/window/QtHooks.h"

namespace {

constexpr const char* kNeedle = "Zauberwort-4711";

bool MakeFiles(const std::string& folder, long long megabytes) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const std::string big = folder + "/gross.txt";
  const long long lines = megabytes * 1000 * 1000 / 100;
  std::error_code ec;
  if (fs::file_size(big, ec) != static_cast<uintmax_t>(lines * 100)) {
    std::ofstream out(big, std::ios::binary);
    const std::string filler = std::string(99, 'x') + "\n";
    std::string hit = std::string("Zeile mit ") + kNeedle;
    hit += std::string(99 - hit.size(), ' ') + "\n";
    for (long long i = 0; i < lines; ++i) out << ((i == 2 || (i > 2 && i % 5000 == 0)) ? hit : filler);
    if (!out) return false;
  }
  std::ofstream(folder + "/klein.txt") << "kurz mit " << kNeedle << "\n";
  // Warm the page cache.
  std::ifstream in(big, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {}
  return true;
}

void SelectOnly(platform::ListView* list, const std::string& path) {
  auto items = list->ListItems();
  for (int i = 1; i <= items.Count(); ++i) {
    const bool it = items.Item(i).Tag() == path;
    items.Item(i).SetSelected(it);
    if (it) list->selectionModel()->setCurrentIndex(list->model()->index(i - 1, 0), QItemSelectionModel::NoUpdate);
  }
}

// Quits its loop at the first paint of the pane's text that shows a place.
class FirstPaint : public QObject {
 public:
  FirstPaint(window::PlacesPane* pane, QEventLoop& loop) : m_pane(pane), m_loop(loop) {
    pane->TextView()->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_pane->PlaceCount() > 0 && m_loop.isRunning()) {
      m_painted = true;
      // Quit after this paint has been done.
      QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
    }
    return false;
  }
  bool m_painted = false;

 private:
  window::PlacesPane* m_pane;
  QEventLoop& m_loop;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 20;
  long long megabytes = 500;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (a == "--megabytes" && i + 1 < argc) megabytes = std::atoll(argv[++i]);
    else folder = a;
  }
  if (folder.empty() || runs < 1 || megabytes < 1) {
    std::fprintf(stderr, "usage: bench-pane [--runs N] [--megabytes M] FOLDER\n");
    return 2;
  }
  folder = std::filesystem::absolute(folder).string();
  if (!MakeFiles(folder, megabytes)) return 1;

  window::InstallQtHooks();
  platform::SetMessageBoxHook(nullptr);
  const std::string config = folder + "/config";
  std::filesystem::create_directories(config);
  qputenv("XDG_CONFIG_HOME", config.c_str());
  WindowOptions options;
  options.historyIniFile = config + "/history.ini";
  F_SONDRL w(options);
  w.show();
  w.Places().SetWanted(true);
  w.txtFnam()->SetText("*.txt");
  w.txtpat()->SetText(QString::fromStdString(folder));
  w.txtsfor()->SetText(kNeedle);
  w.cmdStart_Click();
  platform::ListView* list = w.lvErg();
  if (list->ListItems().Count() != 2) {
    std::fprintf(stderr, "expected the two files as rows, found %d\n", list->ListItems().Count());
    return 1;
  }

  std::vector<double> ms;
  for (int r = 0; r <= runs; ++r) {
    SelectOnly(list, folder + "/klein.txt");
    QEventLoop settle;
    QTimer::singleShot(50, &settle, &QEventLoop::quit);
    settle.exec();

    QEventLoop loop;
    FirstPaint watch(w.Places().Pane(), loop);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    SelectOnly(list, folder + "/gross.txt");
    loop.exec();
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!watch.m_painted) {
      std::fprintf(stderr, "no paint with places within 10 s\n");
      return 1;
    }
    if (r == 0) continue;  // the first round warms the finder and the fonts
    ms.push_back(elapsed);
    std::printf("run %d first_paint_ms=%.2f\n", r, elapsed);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("median first_paint_ms=%.2f (file %lld MB, %d runs)\n", ms[ms.size() / 2], megabytes, runs);
  return 0;
}
