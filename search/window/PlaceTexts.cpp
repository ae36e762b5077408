#include "search/window/PlaceTexts.h"

#include <vector>

namespace window {

std::string WhereText(const extract::TextPlace& where, const std::string& fileName) {
  std::vector<std::string> parts;
  if (!where.members.empty()) {
    std::string chain = "in " + fileName;
    for (size_t i = 0; i < where.members.size(); ++i)
      chain += (i || !fileName.empty() ? " › " : "") + where.members[i];
    parts.push_back(chain);
  }
  if (where.page) parts.push_back("Seite " + std::to_string(where.page));
  if (where.slide) parts.push_back("Folie " + std::to_string(where.slide));
  if (where.notes) parts.push_back("Notizen");
  if (!where.sheet.empty()) parts.push_back("Tabelle " + where.sheet);
  if (!where.cell.empty()) parts.push_back("Zelle " + where.cell);
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string PlaceCountText(size_t shown, bool more, bool stillReading) {
  if (more)
    return "mehr als " + std::to_string(shown) + " Fundstellen – die ersten " + std::to_string(shown) + " gezeigt";
  std::string text = std::to_string(shown) + (shown == 1 ? " Fundstelle" : " Fundstellen");
  if (stillReading) text += " …";
  return text;
}

std::string OutcomeNote(places::PlaceOutcome outcome) {
  switch (outcome) {
    case places::PlaceOutcome::Changed: return "Datei hat sich geändert";
    case places::PlaceOutcome::Unreadable: return "Datei kann nicht gelesen werden";
    default: return {};
  }
}

}  // namespace window
