/*
 * Wires a follow-up into its scanner; lines are counted only when the follow-up asks to keep line
 * starts.
 */
#include "search/engine/HitFollowUp.h"

void AttachFollowUp(HitFollowUp& followUp, ContentScanner& scanner) {
  if (followUp.LinesToKeep()) scanner.CountLines(*followUp.LinesToKeep());
  followUp.UseDocuments(scanner.Documents());
  scanner.SetFollowUp(&followUp);
}
