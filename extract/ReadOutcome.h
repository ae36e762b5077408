#pragma once
// How reading a document or an archive ended. Only files recognised as a document or an archive
// that then could not be read are counted (and shown by reason); a plain file that cannot be read
// stays silent as always. The engine gives the code; the window and the command line each say it
// in their own words (search/window/ReasonText.h, cli/ReasonText.h).
#include <cstdint>

namespace extract {

enum class ReadOutcome : uint8_t {
  Read,       // read to the end, or stopped by the sink
  NotOurs,    // no document or archive: the caller reads the bytes as a plain file
  Encrypted,  // "verschlüsselt": skipped without a prompt
  NoText,     // "ohne Text": a PDF without a text layer (a scan)
  Damaged,    // "beschädigt": the parser gave up on it
  TooLarge,   // "zu groß": a decompression bound was reached (bytes, ratio, members, depth)
  Overrun,    // "Zeitlimit": its helper sent nothing for too long, or ran out of memory
  Crashed,    // "Hilfsprozess abgestürzt": its helper died
  Cancelled,  // the run was stopped
};

}  // namespace extract
