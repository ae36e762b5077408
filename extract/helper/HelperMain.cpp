// dateisuche-extract: the extraction helper. Started by HelperClient with its socket as
// descriptor 3; reads documents it is handed and streams their text back, in a sandbox.
#include <sys/mman.h>
#include <unistd.h>

#include <ctime>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "extract/DocumentText.h"
#include "extract/helper/HelperServer.h"
#include "extract/helper/PageText.h"
#include "extract/helper/PdfText.h"
#include "extract/helper/Sandbox.h"
#include "extract/helper/TinyDocx.h"

namespace {

constexpr int kSocket = 3;

struct Discard : extract::ContentSink {
  bool Begin(extract::StreamKind, const extract::TextPlace&) override { return true; }
  bool Data(std::string_view) override { return true; }
  bool End() override { return true; }
};

// The office reader through zip, inflate, XML and normalization.
void WarmOfficeText() {
  int fd = memfd_create("warm.docx", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, extract::helper::kTinyDocx, sizeof extract::helper::kTinyDocx) ==
      static_cast<ssize_t>(sizeof extract::helper::kTinyDocx)) {
    Discard discard;
    extract::ReadDocumentText(fd, extract::Format::OfficeOpenXml, discard);
  }
  close(fd);
}

// Everything the libraries load on first use (normalization data, character set converters,
// the PDF library's fonts and CMaps) is loaded now, while files can still be opened.
void WarmLibraries() {
  // The time zone (TZ=UTC from the program) is read once now; zip times need it later.
  tzset();
  extract::helper::WarmTextNormalization();
  extract::helper::WarmPdfLibrary();
  WarmOfficeText();
}

}  // namespace

int main(int argc, char** argv) {
  // The PDF row reads through this helper's PDF library.
  extract::UsePdfReader(extract::helper::ReadPdfText);
  uint64_t addressSpace = 0;
  extract::helper::SandboxOptions sandbox;
  sandbox.socket = kSocket;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view option(argv[i]);
    if (option == "--address-space") addressSpace = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--parent") sandbox.parent = static_cast<pid_t>(std::strtol(argv[i + 1], nullptr, 10));
  }
  // A program that ended while it started the helper needs it no more.
  if (sandbox.parent != 0 && getppid() != sandbox.parent) return 0;
  if (addressSpace != 0 && !extract::helper::LimitAddressSpace(addressSpace)) return 2;
  WarmLibraries();
  extract::helper::SandboxState state = extract::helper::EnterSandbox(sandbox);
  if (state.parentGone) return 0;
  if (!state.entered) return 3;
  return extract::helper::ServeRequests(kSocket);
}
