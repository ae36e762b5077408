// bench-documents: one content search over a folder as the window runs it (the reader, the content
// check on its pool, the helper processes), sampling the summed memory (PSS) of this process and
// its helpers every 10 ms. With --stop-after MS the search is stopped as the window's Stop does
// (the reader's Cancel, from the walk's yields) and the time from Stop until the run is gone and no
// helper process is left is printed.
//   bench-documents [--stop-after MS] [--archives] [--no-documents] TEXT FOLDER
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "dirreader/EntrySink.h"
#include "platform/core/Hooks.h"
#include "search/engine/ContentCheckRun.h"
#include "search/engine/SearchRequest.h"

namespace {

using Clock = std::chrono::steady_clock;

// The Pss line of /proc/PID/smaps_rollup, in kB; 0 when the process is gone.
long PssKb(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "Pss:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

// This process's children (the helpers), from every thread's list.
std::vector<std::string> Children() {
  std::vector<std::string> out;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return out;
  while (dirent* t = readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + t->d_name + "/children");
    std::string pid;
    while (in >> pid) out.push_back(pid);
  }
  closedir(tasks);
  return out;
}

struct Counter : dirreader::EntrySink {
  long files = 0;
  bool Take(dirreader::FoundEntry&&) override {
    ++files;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<long> stopAfter;
  ContentOptions content;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--stop-after") && i + 1 < argc) stopAfter = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--archives")) content.archives = true;
    else if (!std::strcmp(argv[i], "--no-documents")) content.documents = false;
    else rest.push_back(argv[i]);
  }
  if (rest.size() != 2) {
    std::fprintf(stderr, "usage: bench-documents [--stop-after MS] [--archives] [--no-documents] TEXT FOLDER\n");
    return 2;
  }
  std::atomic<bool> sampling{true};
  std::atomic<long> peakKb{0};
  std::thread sampler([&] {
    while (sampling) {
      long sum = PssKb("self");
      for (const std::string& pid : Children()) sum += PssKb(pid);
      if (sum > peakKb) peakKb = sum;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });

  dirreader::CBApiDir reader;
  SearchRequest request;
  request.folder = rest[1];
  request.text = rest[0];
  request.content = content;
  const SearchCriteria criteria = ApplyRequest(request, reader);
  Counter counter;
  const Clock::time_point start = Clock::now();
  Clock::time_point stopped{};
  if (stopAfter)
    platform::SetYieldHook([&] {
      if (!reader.Cancel() && Clock::now() - start >= std::chrono::milliseconds(*stopAfter)) {
        stopped = Clock::now();
        reader.SetCancel(true);
      }
    });
  long unreadable = 0;
  {
    ContentCheckRun run(reader, criteria, request.threads, counter);
    reader.ReadContens();
    run.Finish();
    unreadable = static_cast<long>(run.Unreadable().Total());
  }
  const Clock::time_point runGone = Clock::now();
  while (!Children().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const Clock::time_point idle = Clock::now();
  sampling = false;
  sampler.join();
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("%ld files listed, %ld not readable, %.0f ms, peak PSS (program + helpers) %.1f MB\n",
              counter.files, unreadable, ms(runGone - start), peakKb / 1024.0);
  if (stopAfter) {
    if (stopped == Clock::time_point{}) std::printf("the search ended before the stop\n");
    else std::printf("stop to run gone %.1f ms, to no helper left %.1f ms\n", ms(runGone - stopped), ms(idle - stopped));
  }
  return 0;
}
