/*
 * Gives each read outcome the fixed German word the window shows for it, one string per enumerator
 * of the switch.
 */
#include "search/window/ReasonText.h"

namespace window {

QString ReasonText(extract::ReadOutcome outcome) {
  switch (outcome) {
    case extract::ReadOutcome::Read: return QStringLiteral("gelesen");
    case extract::ReadOutcome::NotOurs: return QStringLiteral("kein Dokument");
    case extract::ReadOutcome::Encrypted: return QStringLiteral("verschlüsselt");
    case extract::ReadOutcome::NoText: return QStringLiteral("ohne Text");
    case extract::ReadOutcome::Damaged: return QStringLiteral("beschädigt");
    case extract::ReadOutcome::TooLarge: return QStringLiteral("zu groß");
    case extract::ReadOutcome::Overrun: return QStringLiteral("Zeitlimit");
    case extract::ReadOutcome::Crashed: return QStringLiteral("Hilfsprozess abgestürzt");
    case extract::ReadOutcome::Cancelled: return QStringLiteral("abgebrochen");
  }
  // Reached only by a value outside the listed enumerators, such as one cast from an integer; the
  // empty text then shows nothing.
  return {};
}

}  // namespace window
