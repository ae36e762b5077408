#pragma once
// The words the preview pane "Fundstellen" shows around the places of hits: where in a document or
// archive a line stands, the count line and the notes that say why nothing is shown. UTF-8.
#include <cstddef>
#include <string>

#include "extract/TextPlace.h"
#include "search/places/PlaceFinder.h"

namespace window {

// "in briefe.zip › 2026/mahnung.txt, Seite 3", "Tabelle Kosten, Zelle B12", "Folie 2"; empty for
// a plain file. A member chain starts with fileName (the archive of the row), where one is given.
std::string WhereText(const extract::TextPlace& where, const std::string& fileName = {});

// "1 Fundstelle", "12 Fundstellen"; with more, "mehr als 1000 Fundstellen – die ersten 1000
// gezeigt"; while the file is still read, the count so far followed by " …".
std::string PlaceCountText(size_t shown, bool more, bool stillReading);

// The note for an outcome that shows no places (Changed, Unreadable); empty for the others.
std::string OutcomeNote(places::PlaceOutcome outcome);

// Notes of the pane when it does not look for places.
inline constexpr const char* kNoteNoRow = "Keine Zeile gewählt.";
inline constexpr const char* kNoteFolder = "Ein Ordner hat keine Fundstellen.";
inline constexpr const char* kNoteFirstLines = "Keine Textsuche – die ersten Zeilen der Datei:";
inline constexpr const char* kNoteNotText = "Keine Textsuche, und die Datei ist keine Textdatei: nichts zu zeigen.";
inline constexpr const char* kNoteNoRun = "Noch keine Suche.";
// The row's file was renamed, moved or deleted since the run listed it.
inline constexpr const char* kNoteGone = "Die Datei ist nicht mehr da.";
// After the count, when F4 went from the last hit to the first, Shift+F4 from the first to the last.
inline constexpr const char* kNoteWrappedToFirst = "Ende erreicht, weiter am Anfang";
inline constexpr const char* kNoteWrappedToLast = "Anfang erreicht, weiter am Ende";

}  // namespace window
