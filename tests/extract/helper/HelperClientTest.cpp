#include "extract/helper/HelperClient.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "CollectingSink.h"

using extract::Format;
using extract::PlaceStep;
using extract::ReadOutcome;
using extract::TextPlace;
using extract::helper::HelperClient;
using extract::helper::HelperOptions;

namespace {

class Fixture {
 public:
  explicit Fixture(const std::string& name) : m_fd(open((std::string(PDF_FIXTURES) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Fixture() {
    if (m_fd >= 0) close(m_fd);
  }
  int fd() const { return m_fd; }

 private:
  int m_fd;
};

ReadOutcome ReadPdf(HelperClient& client, const std::string& name, CollectingSink& sink, const TextPlace& place = {}) {
  Fixture file(name);
  EXPECT_GE(file.fd(), 0) << name;
  return client.ReadDocument(file.fd(), Format::Pdf, place, sink);
}

std::string PageText(const CollectingSink& sink, uint32_t page) {
  for (const auto& s : sink.streams)
    if (s.place.Number(extract::PlaceKind::Page) == page) return s.text;
  return {};
}

TEST(HelperClient, ReadsPdfPagesWithTheirPlaces) {
  HelperClient client(HELPER_PATH);
  CollectingSink sink;
  const TextPlace outer{PlaceStep::Member("briefe.zip")};
  ASSERT_EQ(client.ReadDocument(Fixture("two-pages.pdf").fd(), Format::Pdf, outer, sink), ReadOutcome::Read);
  ASSERT_EQ(sink.streams.size(), 2u);
  for (uint32_t page = 1; page <= 2; ++page) {
    const auto& s = sink.streams[page - 1];
    EXPECT_EQ(s.kind, extract::StreamKind::Text);
    EXPECT_EQ(s.place, outer.Then(PlaceStep::Page(page)));  // the caller's member, then the page
    EXPECT_TRUE(s.ended);
  }
  EXPECT_EQ(PageText(sink, 1).find("Rechnung"), std::string::npos);
  EXPECT_NE(PageText(sink, 2).find("Rechnung 2026"), std::string::npos);
}

TEST(HelperClient, GermanLettersLigaturesAndSoftHyphens) {
  HelperClient client(HELPER_PATH);
  CollectingSink sink;
  ASSERT_EQ(ReadPdf(client, "german-ligatures.pdf", sink), ReadOutcome::Read);
  std::string text = sink.AllText();
  for (const char* word : {"Größe", "Straße", "finden", "flach", "Versicherung"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

TEST(HelperClient, PdfsThatGiveNoText) {
  struct Case {
    const char* file;
    ReadOutcome outcome;
  };
  const Case cases[] = {
      {"encrypted.pdf", ReadOutcome::Encrypted},
      {"no-text.pdf", ReadOutcome::NoText},
      {"truncated.pdf", ReadOutcome::Damaged},
      {"empty.pdf", ReadOutcome::Damaged},
  };
  HelperClient client(HELPER_PATH);
  for (const Case& c : cases) {
    CollectingSink sink;
    EXPECT_EQ(ReadPdf(client, c.file, sink), c.outcome) << c.file;
    EXPECT_TRUE(sink.streams.empty()) << c.file;
  }
  // None of them cost the helper.
  pid_t pid = client.HelperPid();
  CollectingSink sink;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Read);
  EXPECT_EQ(client.HelperPid(), pid);
}

TEST(HelperClient, SandboxRefusesOpeningFiles) {
  HelperClient client(HELPER_PATH);
  EXPECT_EQ(client.ProbeOpenForTest(), EPERM);
}

TEST(HelperClient, HelperDyingMidStreamCostsThatRequestOnly) {
  HelperClient client(HELPER_PATH);
  CollectingSink crashed;
  EXPECT_EQ(client.CrashForTest(crashed), ReadOutcome::Crashed);
  EXPECT_EQ(client.HelperPid(), 0);
  CollectingSink sink;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Read);
  EXPECT_EQ(sink.streams.size(), 2u);
}

TEST(HelperClient, HelperKilledDuringARequestCountsAsCrashed) {
  HelperClient client(HELPER_PATH);
  CollectingSink first;
  ASSERT_EQ(ReadPdf(client, "two-pages.pdf", first), ReadOutcome::Read);
  pid_t busy = client.HelperPid();
  std::thread killer([busy] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(busy, SIGKILL);
  });
  CollectingSink stalled;
  EXPECT_EQ(client.StallForTest(60000, stalled), ReadOutcome::Crashed);
  killer.join();
  CollectingSink after;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", after), ReadOutcome::Read);
}

TEST(HelperClient, HelperKilledBetweenRequestsIsReplacedWithoutLoss) {
  HelperClient client(HELPER_PATH);
  CollectingSink first;
  ASSERT_EQ(ReadPdf(client, "two-pages.pdf", first), ReadOutcome::Read);
  pid_t old = client.HelperPid();
  ASSERT_EQ(kill(old, SIGKILL), 0);
  // Until it is reaped, a dead helper is a zombie whose end of the socket is closed: the request
  // then meets a dead helper for sure. A killed process ends at once; it is waited for without
  // reaping it (WNOWAIT), and only once all
  // its threads are gone: its leader shows "Z" while the parent's watch still holds the socket.
  siginfo_t dead{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(old), &dead, WEXITED | WNOWAIT), 0);
  CollectingSink second;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", second), ReadOutcome::Read);
  EXPECT_EQ(second.streams.size(), 2u);
  EXPECT_NE(client.HelperPid(), old);
}

// A helper blocked without using the processor (here: asleep) is given up after the wall-clock
// backstop.
TEST(HelperClient, SilentHelperIsOverrunningAndReplaced) {
  HelperOptions options;
  options.blocked = std::chrono::milliseconds(300);
  HelperClient client(HELPER_PATH, nullptr, options);
  CollectingSink stalled;
  EXPECT_EQ(client.StallForTest(3000, stalled), ReadOutcome::Overrun);
  EXPECT_EQ(client.HelperPid(), 0);
  // A short silence is no overrun.
  EXPECT_EQ(client.StallForTest(20, stalled), ReadOutcome::Read);
  CollectingSink sink;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Read);
}

// A request is bounded by the helper's processor time, not by wall time, so that a loaded machine
// gives the same answer: computing without sending ends after `silence` of it, computing while
// sending after `documentTime`; waiting costs neither.
TEST(HelperClient, ProcessorTimeBoundsARequest) {
  HelperOptions options;
  options.silence = std::chrono::milliseconds(300);
  options.documentTime = std::chrono::milliseconds(1000);
  HelperClient client(HELPER_PATH, nullptr, options);
  ASSERT_EQ(client.ProbeOpenForTest(), EPERM);  // started: its start costs no request
  CollectingSink sink;
  EXPECT_EQ(client.SpinForTest(500, true, sink), ReadOutcome::Read);
  EXPECT_FALSE(sink.streams.empty());
  EXPECT_EQ(client.StallForTest(1500, sink), ReadOutcome::Read);
  EXPECT_EQ(client.SpinForTest(3000, false, sink), ReadOutcome::Overrun);
  EXPECT_EQ(client.HelperPid(), 0);
  EXPECT_EQ(client.ProbeOpenForTest(), EPERM);
  EXPECT_EQ(client.SpinForTest(5000, true, sink), ReadOutcome::Overrun);
  EXPECT_EQ(client.HelperPid(), 0);
}

std::string OfficeFixture(const std::string& name) { return std::string(OFFICE_FIXTURES) + "/" + name; }

// Small documents that read naively cost hours or gigabytes of text (made by
// fixtures/make_hostile.py) end within the bounds of a document, and the next one is read.
TEST(HelperClient, HostileDocumentsEndWithinTheirBounds) {
  struct Case {
    const char* file;
    Format format;
    ReadOutcome outcome;
  };
  const Case cases[] = {
      {"pdf/page-dag.pdf", Format::Pdf, ReadOutcome::Overrun},
      {"pdf/heavy-pages.pdf", Format::Pdf, ReadOutcome::Overrun},
      {"repeated-spine.epub", Format::Epub, ReadOutcome::TooLarge},
      {"shared-string.xlsx", Format::OfficeOpenXml, ReadOutcome::TooLarge},
      // Its parts are read in one walk over the zip, not one walk per part.
      {"many-slides.pptx", Format::OfficeOpenXml, ReadOutcome::Read},
  };
  HelperOptions options;
  options.documentTime = std::chrono::seconds(1);
  options.leastText = uint64_t{4} << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    HelperClient client(HELPER_PATH, nullptr, options);
    ASSERT_EQ(client.ProbeOpenForTest(), EPERM);
    int fd = open(OfficeFixture(c.file).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const uint64_t textBound = std::max<uint64_t>(options.leastText, options.textPerByte * lseek(fd, 0, SEEK_END));
    CollectingSink sink;
    EXPECT_EQ(client.ReadDocument(fd, c.format, {}, sink), c.outcome);
    close(fd);
    EXPECT_LE(sink.AllText().size(), textBound);
    if (c.outcome == ReadOutcome::Read) {
      // Each slide, then its notes.
      ASSERT_EQ(sink.streams.size(), 1000u);
      for (uint32_t slide = 1; slide <= 500; ++slide) {
        const auto& text = sink.streams[2 * slide - 2];
        const auto& notes = sink.streams[2 * slide - 1];
        EXPECT_EQ(text.place, TextPlace{PlaceStep::Slide(slide)});
        EXPECT_EQ(text.text, "Folie " + std::to_string(slide) + "\n");
        EXPECT_EQ(notes.place, (TextPlace{PlaceStep::Slide(slide), PlaceStep::Notes()}));
        EXPECT_EQ(notes.text, "Notiz " + std::to_string(slide) + "\n");
      }
    }
    CollectingSink after;
    EXPECT_EQ(ReadPdf(client, "two-pages.pdf", after), ReadOutcome::Read);
  }
}

TEST(HelperClient, CancelKillsABusyHelper) {
  std::atomic<bool> cancel{false};
  HelperClient client(HELPER_PATH, &cancel);
  CollectingSink sink;
  ASSERT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Read);
  pid_t busy = client.HelperPid();
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
  });
  // Without the cancel this would wait for the backstop of a blocked helper (60 s).
  EXPECT_EQ(client.StallForTest(60000, sink), ReadOutcome::Cancelled);
  stopper.join();
  EXPECT_EQ(client.HelperPid(), 0);
  EXPECT_EQ(kill(busy, 0), -1);  // reaped
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Cancelled);
  cancel = false;
  CollectingSink after;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", after), ReadOutcome::Read);
}

TEST(HelperClient, SinkStopsAReadAndTheNextReadIsClean) {
  HelperClient client(HELPER_PATH);
  CollectingSink stopping(1);
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", stopping), ReadOutcome::Read);
  EXPECT_EQ(stopping.streams.size(), 1u);
  EXPECT_TRUE(stopping.pieces.empty());
  pid_t pid = client.HelperPid();
  // The rest of the stopped read must not leak into the next one.
  CollectingSink next;
  ASSERT_EQ(ReadPdf(client, "german-ligatures.pdf", next), ReadOutcome::Read);
  ASSERT_EQ(next.streams.size(), 1u);
  EXPECT_NE(next.streams[0].text.find("Größe"), std::string::npos);
  EXPECT_EQ(client.HelperPid(), pid);
}

TEST(HelperClient, OfficeDocumentsAreReadInsideTheSandbox) {
  HelperClient client(HELPER_PATH);
  ASSERT_EQ(client.ProbeOpenForTest(), EPERM);
  struct Case {
    const char* file;
    Format format;
    std::string text;
  };
  // A paragraph of 300,000 bytes without an ASCII character to cut before is far more than a
  // socket message: it comes whole, in frames the socket takes.
  std::string cjk;
  for (int i = 0; i < 100000; ++i) cjk += "文";
  const Case cases[] = {
      {"notes.docx", Format::OfficeOpenXml, "Fußnotentext über Zahlung"},
      {"notes.odt", Format::OpenDocument, "Der Käufer zahlt"},
      {"slides.pptx", Format::OfficeOpenXml, "Sprechernotiz eins"},
      {"long-paragraph.docx", Format::OfficeOpenXml, cjk + "\nSchlusswort"},
      // A chapter whose member name has an umlaut: names are UTF-8 in the sandbox too.
      {"chapter-names.epub", Format::Epub, "Inhaltsverzeichnis der Jahresabrechnung"},
  };
  for (const Case& c : cases) {
    int fd = open((std::string(OFFICE_FIXTURES) + "/" + c.file).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << c.file;
    CollectingSink sink;
    EXPECT_EQ(client.ReadDocument(fd, c.format, {}, sink), ReadOutcome::Read) << c.file;
    close(fd);
    EXPECT_NE(sink.AllText().find(c.text), std::string::npos) << c.file << ": " << sink.AllText().size();
    if (std::string(c.file) == "slides.pptx") {
      for (const auto& s : sink.streams) {
        EXPECT_GT(s.place.Number(extract::PlaceKind::Slide), 0u);
        // The speaker notes come as a stream of their own, marked as notes.
        EXPECT_EQ(s.place.Has(extract::PlaceKind::Notes), s.text.find("Sprechernotiz") != std::string::npos)
            << s.text;
      }
    }
  }
}

TEST(HelperClient, FormatsTheHelperDoesNotReadAreNotOurs) {
  HelperClient client(HELPER_PATH);
  CollectingSink sink;
  Fixture file("two-pages.pdf");
  EXPECT_EQ(client.ReadDocument(file.fd(), Format::Plain, {}, sink), ReadOutcome::NotOurs);
  EXPECT_EQ(client.ReadDocument(file.fd(), Format::Zip, {}, sink), ReadOutcome::NotOurs);
}

TEST(HelperClient, MissingHelperCountsAsCrashed) {
  HelperClient client("/nonexistent/dateisuche-extract");
  CollectingSink sink;
  EXPECT_EQ(ReadPdf(client, "two-pages.pdf", sink), ReadOutcome::Crashed);
}

}  // namespace
