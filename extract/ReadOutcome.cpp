/*
 * Maps each read outcome to a short German label for display; a value that is none of the listed
 * enumerators falls out of the switch.
 */
#include "extract/ReadOutcome.h"

namespace extract {

const char* ReadOutcomeName(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Read: return "gelesen";
    case ReadOutcome::NotOurs: return "kein Dokument";
    case ReadOutcome::Encrypted: return "verschlüsselt";
    case ReadOutcome::NoText: return "ohne Text";
    case ReadOutcome::Damaged: return "beschädigt";
    case ReadOutcome::TooLarge: return "zu groß";
    case ReadOutcome::Overrun: return "Zeitlimit";
    case ReadOutcome::Crashed: return "Hilfsprozess abgestürzt";
    case ReadOutcome::Cancelled: return "abgebrochen";
  }
  // Reached only for a value outside the enumerators, which gets an empty label.
  return "";
}

}  // namespace extract
