#pragma once
// Reads documents through a helper process of its own (dateisuche-extract), so that a parser
// that crashes, hangs or is taken over by a hostile file costs that one file only. One client per
// worker thread; not thread-safe. The helper is started on the first request and again after it
// died or was killed.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "extract/ArchiveReader.h"
#include "extract/helper/Protocol.h"

namespace extract::helper {

// A document is bounded by the helper's processor time, not by wall time, so that a loaded
// machine gives the same answer as an idle one; beyond a bound the helper is killed.
struct HelperOptions {
  // Processor time one document may use (Overrun, "Zeitlimit", beyond it).
  std::chrono::milliseconds documentTime{std::chrono::seconds(kDocumentSeconds)};
  // Processor time a page, part or member may use without sending anything (Overrun).
  std::chrono::milliseconds silence{5000};
  // Wall time a helper may neither send nor use the processor: one blocked in a read that does
  // not return (a file on a hung network mount) is given up (Overrun).
  std::chrono::milliseconds blocked{60000};
  // The text one document may produce: textPerByte times its size, at least leastText bytes
  // (TooLarge, "zu groß", beyond it).
  uint64_t textPerByte = 64;
  uint64_t leastText = uint64_t{64} << 20;
  // The helper's address space; the largest PDFs of the corpus need well under a quarter of it.
  uint64_t addressSpace = uint64_t{1} << 30;
};

// dateisuche-extract beside the running program.
std::string DefaultHelperPath();

class HelperClient : public DocumentReader {
 public:
  // cancel, when given, is polled while the helper works; once set, a busy helper is killed.
  explicit HelperClient(std::string helperPath = DefaultHelperPath(), const std::atomic<bool>* cancel = nullptr,
                        HelperOptions options = {});
  ~HelperClient() override;
  HelperClient(const HelperClient&) = delete;
  HelperClient& operator=(const HelperClient&) = delete;

  ReadOutcome ReadDocument(int fd, Format format, const TextPlace& place, ContentSink& sink) override;

  // The flag that ends a reading at once from now on (a job's own flag where each job has one).
  void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }

  // The helper's process, or 0 while none runs.
  pid_t HelperPid() const { return m_pid; }

  // Test hooks. The errno of open() inside the helper (0: it opened), or -1 without an answer.
  int ProbeOpenForTest();
  // The helper sends nothing for ms milliseconds, then ends the request.
  ReadOutcome StallForTest(uint32_t ms, ContentSink& sink);
  // The helper uses ms milliseconds of processor time, then ends the request; talking, it sends
  // a piece of text every few milliseconds meanwhile.
  ReadOutcome SpinForTest(uint32_t ms, bool talking, ContentSink& sink);
  // The helper begins a stream and dies.
  ReadOutcome CrashForTest(ContentSink& sink);

 private:
  bool Start();
  void Kill();
  bool Send(FrameType type, std::string_view payload, int fd);
  // Sends a request (starting a helper if none runs, once more if the old one had died) and
  // feeds the frames of the answer to sink until the Outcome or a Reply comes.
  // textBound: the Data bytes the answer may hold.
  ReadOutcome Request(FrameType type, std::string_view payload, int fd, const TextPlace& place, ContentSink& sink,
                      uint32_t* reply = nullptr, uint64_t textBound = UINT64_MAX);
  ReadOutcome Answer(const TextPlace& place, ContentSink& sink, uint32_t* reply, uint64_t textBound);

  std::string m_path;
  const std::atomic<bool>* m_cancel;
  HelperOptions m_options;
  pid_t m_pid = 0;
  int m_socket = -1;
  FrameParser m_parser;
  std::string m_receive;
};

}  // namespace extract::helper
