#pragma once
// The preview pane "Fundstellen": the path of the file it shows, a count or note line with the
// context setting, and below them the hit lines of the selected row's file, each with its place
// (line number, byte offset, page, sheet, archive member), its hits highlighted and the lines of
// context around it. The text can be selected and copied (the whole of it with the path first);
// F4 / Shift+F4 (given by the window) move to the next / previous hit, from the last to the first
// and back as editors do; a double click on a line asks for the file to be opened. It only shows
// what it is given.
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search/places/Place.h"

class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTextCursor;

namespace window {

class PlacesPane : public QWidget {
  Q_OBJECT
 public:
  explicit PlacesPane(QWidget* parent = nullptr);

  // Empties the text and shows the note (or nothing) above it; the file stays.
  void Clear(const QString& note = {});
  // More places of the file shown; the count line says how many so far.
  void AddPlaces(const std::vector<places::Place>& found);
  // The places shown are those of the file as it is now, not as the run listed it: the count line
  // says so before the count (until the next Clear).
  void MarkChanged();
  // Lines shown as they are (the first lines of a file without a text search).
  void AddPlainLines(const std::vector<std::string>& lines);
  // The file is read to its end (or to the most places shown: more).
  void FinishPlaces(bool more);
  void SetNote(const QString& note);
  // The row's path (empty: none), shown at the top and put first when the whole text is copied; its
  // name starts a chain of archive members.
  void SetFile(const std::string& path);
  const std::string& File() const { return m_path; }

  // The next / previous hit becomes the current one and is scrolled into view. Once the file is
  // read to its end, the last hit is followed by the first and the first preceded by the last, and
  // the count line says so. False when no hit was moved to.
  bool NextHit();
  bool PreviousHit();
  // 0-based; -1 before the first F4.
  int CurrentHit() const { return m_current; }
  int HitCount() const { return static_cast<int>(m_hits.size()); }
  size_t PlaceCount() const { return m_places; }

  QPlainTextEdit* TextView() const { return m_text; }
  // The path line at the top.
  QLabel* FileLine() const { return m_file; }
  QLabel* CountLine() const { return m_count; }
  QSpinBox* ContextBox() const { return m_context; }

 signals:
  // A line of the text was double-clicked.
  void OpenRequested();
  // The context setting was changed by the user.
  void ContextChanged(int lines);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddPlace(QTextCursor& cursor, const places::Place& place);
  void AddLine(QTextCursor& cursor, const QString& gutter, const std::string& text,
               const std::vector<std::pair<size_t, size_t>>& hits);
  void AddSeparatorIfGap(QTextCursor& cursor, uint64_t firstLine);
  void NewBlock(QTextCursor& cursor);
  void ShowCurrent();
  // The count so far (after the note of a changed file), and the remark where one is given.
  void ShowCount(const char* remark = nullptr);

  QLabel* m_file;
  QLabel* m_count;
  QSpinBox* m_context;
  QPlainTextEdit* m_text;
  // Every hit as [begin, end) character positions of the text.
  std::vector<std::pair<int, int>> m_hits;
  int m_current = -1;
  size_t m_places = 0;
  bool m_read = false;     // to the file's end (FinishPlaces)
  bool m_more = false;     // the file holds more places than shown
  bool m_changed = false;  // MarkChanged
  bool m_empty = true;     // nothing written since the last Clear
  std::optional<uint64_t> m_lastLine;
  std::string m_lastWhere;
  std::string m_path;      // of the row
  std::string m_fileName;  // of the row, first in a member chain
};

}  // namespace window
