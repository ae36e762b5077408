// Reads every PDF named on standard input (one path a line) through a helper process and counts
// the outcomes: crashes, overruns (beyond the processor time of a document or of a page), the
// slowest file, and the helper's memory (peak resident size and address space, and its
// proportional set size after each file).
// Usage: pdftext_replay HELPER < list
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "extract/helper/HelperClient.h"

namespace {

struct Discard : extract::ContentSink {
  bool Begin(extract::StreamKind, const extract::TextPlace&) override { return true; }
  bool Data(std::string_view) override { return true; }
  bool End() override { return true; }
};

// A value in kB from a /proc file's "Name:   123 kB" line, or 0.
long ProcKb(pid_t pid, const char* file, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::strlen(name)));
  return 0;
}

const char* Name(extract::ReadOutcome o) {
  static const char* names[] = {"Read", "NotOurs", "Encrypted", "NoText", "Damaged",
                                "TooLarge", "Overrun", "Crashed", "Cancelled"};
  return names[static_cast<int>(o)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s HELPER < list-of-pdfs\n", argv[0]);
    return 2;
  }
  extract::helper::HelperClient client(argv[1]);
  // The helper's proportional set size, sampled while it reads.
  std::atomic<pid_t> reading{0};
  std::atomic<bool> done{false};
  std::atomic<long> sampledPss{0};
  std::thread sampler([&] {
    while (!done) {
      if (pid_t pid = reading.load()) sampledPss = std::max(sampledPss.load(), ProcKb(pid, "smaps_rollup", "Pss:"));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::map<std::string, size_t> outcomes;
  long peakRss = 0, peakPss = 0, peakVirtual = 0;
  double slowest = 0, total = 0;
  std::string slowestFile, path;
  size_t files = 0;
  while (std::getline(std::cin, path)) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    Discard sink;
    reading = client.HelperPid();
    auto start = std::chrono::steady_clock::now();
    extract::ReadOutcome outcome = client.ReadDocument(fd, extract::Format::Pdf, {}, sink);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    ++files;
    total += seconds;
    ++outcomes[Name(outcome)];
    if (outcome == extract::ReadOutcome::Crashed || outcome == extract::ReadOutcome::Overrun)
      std::fprintf(stderr, "%s: %s\n", Name(outcome), path.c_str());
    if (seconds > slowest) {
      slowest = seconds;
      slowestFile = path;
    }
    if (pid_t pid = client.HelperPid()) {
      peakRss = std::max(peakRss, ProcKb(pid, "status", "VmHWM:"));
      peakVirtual = std::max(peakVirtual, ProcKb(pid, "status", "VmPeak:"));
      peakPss = std::max(peakPss, ProcKb(pid, "smaps_rollup", "Pss:"));
    }
  }
  done = true;
  sampler.join();
  std::printf("%zu files in %.1f s; slowest %.2f s (%s)\n", files, total, slowest, slowestFile.c_str());
  for (const auto& [name, count] : outcomes) std::printf("  %-10s %zu\n", name.c_str(), count);
  std::printf("helper peak RSS %ld kB, peak address space %ld kB, largest PSS %ld kB\n", peakRss, peakVirtual,
              std::max(peakPss, sampledPss.load()));
}
