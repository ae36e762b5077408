// The result list at its row limit: adding 1499 rows for real files (display name, type name, icon,
// size, time and attributes; icons and types by name, the files are never opened) and sorting by
// each of the six columns as a header click does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include "platform/core/Hooks.h"
#include "search/results/ResultList.h"
#include "tests/common/TestDir.h"

namespace {

constexpr int kRows = 1499;

struct Corpus {
  TestDir dir;
  std::vector<std::pair<std::string, int>> entries;  // path, typ
  Corpus() {
    const char* ext[] = {".txt", ".pdf", ".jpg", ".cpp", ".xyz", ".md", ".png", ".zip", ".html", ""};
    for (int i = 0; i < kRows; ++i) {
      std::string name = "eintrag_" + std::to_string((i * 7919) % 10007);
      if (i % 15 == 0) {
        entries.emplace_back(dir.Folder("baum/" + std::to_string(i % 40) + "/" + name) + "/", 1);
      } else {
        std::string rel = "baum/" + std::to_string(i % 40) + "/" + name + ext[i % 10];
        dir.SparseFile(rel, static_cast<long long>(i) * 7331);
        dir.SetTime(rel, 1000000000LL + static_cast<long long>((i * 104729) % 300000000));
        entries.emplace_back(dir.Path(rel), 0);
      }
    }
    // Sizes grow with i: in a fixed shuffled order no column comes sorted already.
    std::shuffle(entries.begin(), entries.end(), std::mt19937(4711));
  }
};

Corpus& Files() {
  static Corpus corpus;
  return corpus;
}

struct Window {
  QWidget form;
  ResultList results{&form};
  Window() {
    results.lvErg()->setGeometry(0, 0, 900, 500);
    results.InitResultList();
    results.CreateResultColumns();
  }
  void Fill() {
    for (const auto& [path, typ] : Files().entries) results.AddResultRow(dirreader::FoundEntry::FromTyp(path, typ));
  }
  // The rows again in the corpus' unsorted order; the control's own sort, which stays on after a
  // text column, is switched off first so that the rows are appended.
  void Refill() {
    results.lvErg()->SetSorted(false);
    results.lvErg()->ListItems().Clear();
    Fill();
  }
};

// range 0: rows appended; 1: the list sorts itself (after a click on "Dateiname"), each row goes to
// its place; 4: the same by "Typ", where a row moves again when its type cell is set.
void BM_AddResultRows(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>();
    if (state.range(0) > 0) emit w->results.lvErg()->ColumnClick(w->results.lvErg()->ColumnHeaders().Item(static_cast<int>(state.range(0))));
    state.ResumeTiming();
    w->Fill();
    benchmark::DoNotOptimize(w->results.lvErg()->ListItems().Count());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddResultRows)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

// One header click on a column (1..6) of a full, unsorted list; directions alternate as the
// user's clicks do. Every click sorts the rows in the corpus' order: they are put back outside
// the timed part.
void BM_SortColumn(benchmark::State& state) {
  Window w;
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    w.Refill();
    state.ResumeTiming();
    emit w.results.lvErg()->ColumnClick(w.results.lvErg()->ColumnHeaders().Item(column));
  }
}
BENCHMARK(BM_SortColumn)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
