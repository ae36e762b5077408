// dateisuche-extract: the extraction helper. Started by HelperClient with its socket as
// descriptor 3; reads documents it is handed and streams their text back, in a sandbox.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "extract/helper/HelperServer.h"
#include "extract/helper/PageText.h"
#include "extract/helper/PdfText.h"
#include "extract/helper/Sandbox.h"

namespace {

constexpr int kSocket = 3;

// Everything the libraries load on first use (normalization data, the PDF library's fonts and
// CMaps) is loaded now, while files can still be opened.
void WarmLibraries() {
  extract::helper::WarmTextNormalization();
  extract::helper::WarmPdfLibrary();
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t addressSpace = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--address-space") addressSpace = std::strtoull(argv[i + 1], nullptr, 10);
  if (addressSpace != 0 && !extract::helper::LimitAddressSpace(addressSpace)) return 2;
  WarmLibraries();
  if (!extract::helper::EnterSandbox()) return 3;
  return extract::helper::ServeRequests(kSocket);
}
