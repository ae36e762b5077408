#pragma once
// The list of the documents and archives a run could not read, opened by a click on the status
// line: each file's path (on one line, "⏎" for a line break) and its reason, in the words of the
// status line's tool tip, in walk order. A double click (or Enter) on a row shows the file in the
// file manager. Where a run found more than the window keeps (UnreadableFiles), a line says so.
#include <QDialog>

#include "search/window/UnreadableText.h"

class QTreeWidget;

namespace window {

class UnreadableList : public QDialog {
 public:
  UnreadableList(QWidget* owner, const UnreadableSummary& summary);

  QTreeWidget* Rows() const { return m_rows; }

 private:
  QTreeWidget* m_rows;
};

}  // namespace window
