/*
 * Builds the German words of the places pane from a place's steps, a place count with its flags,
 * and an outcome; each function returns a new UTF-8 string and keeps no state.
 */
#include "search/window/PlaceTexts.h"

namespace window {

std::string WhereText(const extract::TextPlace& where, const std::string& fileName) {
  std::string text;
  for (const extract::PlaceStep& step : where) {
    if (step.kind == extract::PlaceKind::Member) {
      // A member step opens the text with the file name only when nothing came before it; with an
      // empty fileName the text becomes "in " followed directly by the member's name.
      if (text.empty()) text = "in " + fileName + (fileName.empty() ? "" : " › ");
      else text += " › ";
      text += step.name;
      continue;
    }
    // Every other step is joined by a comma, so a member and then a page give "in a.zip › b.pdf,
    // Seite 3".
    if (!text.empty()) text += ", ";
    switch (step.kind) {
      case extract::PlaceKind::Page: text += "Seite " + std::to_string(step.number); break;
      case extract::PlaceKind::Slide: text += "Folie " + std::to_string(step.number); break;
      case extract::PlaceKind::Notes: text += "Notizen"; break;
      case extract::PlaceKind::Sheet: text.append("Tabelle ").append(step.name); break;
      case extract::PlaceKind::Cell: text.append("Zelle ").append(step.name); break;
      case extract::PlaceKind::Member: break;
    }
  }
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
