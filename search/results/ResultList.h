#pragma once
// The result list lvErg of the window: its set-up with the shell's icon lists, its six columns,
// one row per hit, sorting on header clicks (with the arrow of the sorted column), opening a row's
// file on a double click or Enter, copying all paths to the clipboard ("S") and the selected ones
// (Ctrl+C), dragging the selected rows out as files. Names are shown on one line, and copied as
// text on one line (PastablePath); the row's Tag keeps the path as it is. The window owns one
// ResultList and routes the list's events here.
#include <array>
#include <cstdint>
#include <string>

#include <QObject>

#include "dirreader/FoundEntry.h"
#include "platform/gui/ListView.h"

class ColumnSpread;
class QWidget;

class ResultList : public QObject {
  Q_OBJECT
 public:
  // Creates the list as a child of the window.
  explicit ResultList(QWidget* window);

  platform::ListView* lvErg() const { return m_list; }

  // Set-up, once when the window loads.
  void InitResultList();
  // The six columns, when the list has none yet. A list wider than the columns gives its room to
  // the folder, name and type columns, the folder column first.
  void CreateResultColumns();
  // Removes every row. A sort that the list does not keep (by size or time) loses its arrow.
  void ClearRows();
  // A row for an entry, made from what the walk and the content check found of it.
  platform::ListItem AddResultRow(const dirreader::FoundEntry& entry);

  // Handlers of lvErg (connected by the constructor).
  void ColumnClick(const platform::ColumnHeader& column);
  void ItemClick(const platform::ListItem& item);
  void MouseDown(int button, int shift, double x, double y);
  void DblClick();
  // Enter: the focused row opens as a double-clicked one does.
  void OpenFocusedRow();

  // Click of cmdS: every row's path (PastablePath), each ending with the line end of the platform
  // (LF), to the clipboard, then the message.
  void CopyPathsToClipboard();
  // Ctrl+C: the selected rows' paths, as the context menu's "Pfad kopieren" puts them there.
  void CopySelectedPaths();

  platform::ListItem CurrentItem() const { return m_current; }
  const std::array<int16_t, 10>& SortOrders() const { return m_sortOrders; }

 private:
  void Open(const platform::ListItem& row);

  QWidget* m_window;
  platform::ListView* m_list;
  ColumnSpread* m_spread;  // a child of the list
  platform::ListItem m_current;
  std::array<int16_t, 10> m_sortOrders{};
};

// ShellExecute "open" for a file: the call's result (above 32 on success).
int32_t ShellOpen(QWidget* owner, const std::string& file, const std::string& parameters, int show);

// Opens the file or folder of a row (a double click on the row or on a line of its places); one
// that was renamed, moved or deleted since the run listed it is said so in a message box rather
// than nothing happening. The result of ShellOpen.
int32_t OpenRowFile(QWidget* owner, const std::string& path);
