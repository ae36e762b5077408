// Fuzz target for the XML text joiner with the OpenDocument and Office Open XML readers: the input
// is a flat OpenDocument file, read in pieces as a member would be. Text out must be valid UTF-8
// and every stream begun must be ended.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extract/DocumentText.h"
#include "FuzzSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("xml-fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  FuzzSink sink;
  extract::ReadDocumentText(fd, extract::Format::FlatOpenDocument, sink);
  sink.CheckEnded();
  close(fd);
  return 0;
}
