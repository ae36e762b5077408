// Fuzz target for the RTF reader: any bytes, text out valid UTF-8, every stream ended.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "extract/DocumentText.h"
#include "FuzzSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("rtf-fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  FuzzSink sink;
  extract::ReadDocumentText(fd, extract::Format::Rtf, sink);
  sink.CheckEnded();
  close(fd);
  return 0;
}
