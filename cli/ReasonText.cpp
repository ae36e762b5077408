/*
 * Maps each read outcome to the word the command line prints for it; an outcome that is no failure
 * to read has no word of its own and gets "other".
 */
#include "cli/ReasonText.h"

const char* ReasonText(extract::ReadOutcome outcome) {
  switch (outcome) {
    case extract::ReadOutcome::Encrypted: return "encrypted";
    case extract::ReadOutcome::NoText: return "without text";
    case extract::ReadOutcome::Damaged: return "damaged";
    case extract::ReadOutcome::TooLarge: return "too large";
    case extract::ReadOutcome::Overrun: return "timed out";
    case extract::ReadOutcome::Crashed: return "helper crashed";
    case extract::ReadOutcome::Read:
    case extract::ReadOutcome::NotOurs:
    case extract::ReadOutcome::Cancelled: break;
  }
  return "other";
}
