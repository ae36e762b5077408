/*
 * Builds the dialog of unreadable files from an UnreadableSummary. Each kept file becomes one row
 * with its display path and reason text, and the row also keeps the raw byte path so that
 * activating it can show the file in the file manager. A label under the list appears only when
 * the summary's total exceeds the kept files. The Close button rejects the dialog.
 */
#include "search/window/UnreadableList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/gui/FileActions.h"
#include "platform/gui/OneLineText.h"
#include "search/window/LineText.h"
#include "search/window/ReasonText.h"

namespace window {

UnreadableList::UnreadableList(QWidget* owner, const UnreadableSummary& summary)
    : QDialog(owner), m_rows(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("dlgUnreadable"));
  setWindowTitle(QStringLiteral("Nicht lesbare Dateien"));
  m_rows->setObjectName(QStringLiteral("lstUnreadable"));
  m_rows->setRootIsDecorated(false);
  m_rows->setUniformRowHeights(true);
  m_rows->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Grund")});
  QList<QTreeWidgetItem*> items;
  for (const UnreadableFile& file : summary.files) {
    auto* item = new QTreeWidgetItem({OneLineText(DisplayPath(file.path)),
                                      ReasonText(file.reason)});
    // The shown path is changed to fit on one line, so the unchanged bytes are stored in the row
    // for the file manager.
    item->setData(0, Qt::UserRole, QByteArray::fromStdString(file.path));
    items << item;
  }
  m_rows->addTopLevelItems(items);
  // With the last section not stretched, the path column takes all spare width and the reason
  // column stays as wide as its longest text.
  m_rows->header()->setStretchLastSection(false);
  m_rows->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_rows->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  connect(m_rows, &QTreeWidget::itemActivated, this, [](QTreeWidgetItem* item) {
    platform::ShowInFileManager({item->data(0, Qt::UserRole).toByteArray().toStdString()});
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_rows);
  // With 250 files unreadable and 100 kept, the label reads "Die ersten 100 von 250 Dateien".
  if (summary.total > summary.files.size()) {
    auto* cut = new QLabel(QStringLiteral("Die ersten %1 von %2 Dateien").arg(summary.files.size()).arg(summary.total), this);
    cut->setObjectName(QStringLiteral("lblUnreadableCut"));
    layout->addWidget(cut);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(640, 320);
}

}  // namespace window
