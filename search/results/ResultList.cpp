/*
 * The window's result list: the constructor creates the list and its column spread and routes the
 * list's events to the handlers below, InitResultList and CreateResultColumns set it up, and each
 * hit becomes a row through AddResultRow, whose Tag keeps the path. ItemClick and MouseDown record
 * m_current, which a double click opens; Enter opens the focused row instead. Header clicks sort
 * by the clicked column, and m_sortOrders holds for each column the order its next click uses.
 * OpenRowFile hands a path to the shell and reports a file that is gone in a message.
 */
#include "search/results/ResultList.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QWidget>

#include "platform/core/DirSearch.h"
#include "platform/core/Hooks.h"
#include "platform/core/PathSplit.h"
#include "platform/gui/FileActions.h"
#include "platform/gui/ShellExecute.h"
#include "platform/gui/OneLineText.h"
#include "search/results/ResultCells.h"
#include "support/listview/ColumnSpread.h"
#include "support/listview/ListSort.h"
#include "support/listview/ListStyles.h"
#include "support/listview/RowIcons.h"
#include "support/listview/SystemImageLists.h"

namespace {
// Wide enough for the whole "DD-MM-YYYY  HH:NN:SS" of the list's font (every digit as wide as the
// widest), with the cell's margins; never narrower than the list's default.
double TimeColumnTwips(const platform::ListView& list) {
  const QFontMetrics metrics(list.font());
  // Starting from '0' and replacing only on a strictly wider advance keeps the first of equally
  // wide digits.
  QChar widest = u'0';
  for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
    if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
  // Every digit becomes the widest one, so the measured width is at least that of any real date
  // and time; if '7' were widest, the sample would read "77-77-7777  77:77:77".
  QString sample = QStringLiteral("00-00-0000  00:00:00");
  sample.replace(u'0', widest);
  // The style's focus-frame margin plus one pixel, counted on both sides of the text below.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const int pixels = std::max(metrics.horizontalAdvance(sample) + 2 * margin + 4,
                              list.header()->defaultSectionSize());
  // Column widths are given in twips, as the other widths in CreateResultColumns are.
  return platform::ListView::PixelsToTwipsX(pixels);
}
}  // namespace

namespace {
// Zero-based column numbers; these three get the spread's extra room with weights folder 2, name
// 1, type 1.
constexpr int kNameColumn = 0, kFolderColumn = 1, kTypeColumn = 3;
}  // namespace

ResultList::ResultList(QWidget* window)
    : QObject(window),
      m_window(window),
      m_list(new platform::ListView(window)),
      // The folders are the longest texts: their column takes half the room.
      m_spread(new ColumnSpread(*m_list, {{kFolderColumn, 2}, {kNameColumn, 1}, {kTypeColumn, 1}})) {
  m_list->setObjectName(QStringLiteral("lvErg"));
  m_list->SetFilesDraggable(true);
  // Enter and Ctrl+C reach the handlers as ReturnKey and CopyKey.
  connect(m_list, &platform::ListView::ColumnClick, this, &ResultList::ColumnClick);
  connect(m_list, &platform::ListView::ItemClick, this, &ResultList::ItemClick);
  connect(m_list, &platform::ListView::MouseDown, this, &ResultList::MouseDown);
  connect(m_list, &platform::ListView::DblClick, this, &ResultList::DblClick);
  connect(m_list, &platform::ListView::ReturnKey, this, &ResultList::OpenFocusedRow);
  connect(m_list, &platform::ListView::CopyKey, this, &ResultList::CopySelectedPaths);
}

void ResultList::InitResultList() {
  // The image list is detached and the small icons reset before the system list is attached again.
  DetachSystemImageList(m_list, false);
  m_list->SetSmallIcons(nullptr);
  AttachSystemImageList(m_list, false);
  SetFullRowSelect(*m_list, true);
}

void ResultList::CreateResultColumns() {
  auto columns = m_list->ColumnHeaders();
  // Only the first call adds columns; later calls keep the existing columns and their widths.
  if (columns.Count() > 0) return;
  // Name, folder and type each start at a third of the list's width; time and attributes come on
  // top of that.
  const double third = platform::ListView::PixelsToTwipsX(m_list->width()) / 3;
  using platform::ColumnAlign;
  columns.Add(QStringLiteral("Dateiname"), third, ColumnAlign::Left);
  columns.Add(QStringLiteral("In Ordner"), third, ColumnAlign::Left);
  columns.Add(QStringLiteral("Größe"), -1, ColumnAlign::Right);
  columns.Add(QStringLiteral("Typ"), third, ColumnAlign::Left);
  columns.Add(QStringLiteral("Geändert am"), TimeColumnTwips(*m_list), ColumnAlign::Left);
  columns.Add(QStringLiteral("Attr"), 500, ColumnAlign::Left);
  m_spread->TakeWidths();
}

void ResultList::ClearRows() {
  m_list->ListItems().Clear();
  // New rows come in walk order; only the control's own sort places them.
  if (!m_list->Sorted()) m_list->ShowSortArrow(-1, platform::lvwAscending);
}

platform::ListItem ResultList::AddResultRow(const dirreader::FoundEntry& entry) {
  // MakeResultCells fills status with the lstat it used, so the icon below needs no second lookup.
  std::optional<struct stat> status;
  const ResultCells cells = MakeResultCells(entry, status);
  // Only name and folder are flattened to one line; the Tag keeps the path's bytes unchanged.
  platform::ListItem row = m_list->ListItems().Add(OneLineText(cells.name));
  row.SetTag(cells.path);
  int iconIndex = 0;
  // With the lstat when there is one, without it when the entry could not be looked at.
  if (status) SetRowIcon(m_list, row, cells.path, *status, 0, entry.IsFolder(), iconIndex);
  else SetRowIcon(m_list, row, cells.path, 0, entry.IsFolder(), iconIndex);
  row.SetSubItem(1, OneLineText(cells.folder));
  row.SetSubItem(2, cells.size);
  row.SetSubItem(3, cells.type);
  row.SetSubItem(4, cells.time);
  row.SetSubItem(5, cells.attributes);
  return row;
}

void ResultList::ColumnClick(const platform::ColumnHeader& header) {
  // Header indices start at 1; a click on an index past the ten stored orders is ignored.
  const int column = header.Index() - 1;
  if (column < 0 || column >= static_cast<int>(m_sortOrders.size())) return;
  // m_sortOrders starts all zero and abs(d - 1) flips it: first click d = 0 and 1 is stored,
  // second click d = 1 and 0 is stored, so clicks on one column alternate.
  const int d = m_sortOrders[static_cast<size_t>(column)];
  m_list->SetSortOrder(d);
  m_list->SetSortKey(column);
  // Size and time texts do not sort by their characters ("10 KB" before "9 KB", the day before the
  // year), so these two are sorted by their kinds; every other column uses the control's text
  // sort.
  if (column == 2) SortListView(*m_list, 2, lskSize, d);
  else if (column == 4) SortListView(*m_list, 4, lskDate, d);
  else m_list->SetSorted(true);
  m_list->ShowSortArrow(column, d);
  m_sortOrders[static_cast<size_t>(column)] = static_cast<int16_t>(std::abs(d - 1));
}

// m_current is the row last clicked or pressed on, possibly no row; DblClick opens it.
void ResultList::ItemClick(const platform::ListItem& item) { m_current = item; }

void ResultList::MouseDown(int, int, double x, double y) { m_current = m_list->HitTest(x, y); }

void ResultList::DblClick() { Open(m_current); }

void ResultList::OpenFocusedRow() { Open(m_list->FocusedItem()); }

void ResultList::Open(const platform::ListItem& row) {
  // No row hit or none focused: nothing opens.
  if (row.IsNothing()) return;
  OpenRowFile(m_window, row.Tag());
}

void ResultList::CopyPathsToClipboard() {
  QString text;
  auto items = m_list->ListItems();
  // Items are one-based; every row, selected or not, in the list's current order, each followed by
  // '\n'.
  for (int i = 1; i <= items.Count(); ++i)
    text += platform::PastablePath(items.Item(i).Tag()) + QLatin1Char('\n');
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
  // Shown even when the list was empty and the clipboard got an empty text.
  platform::ShowMessage("Ergebnis", "Dateiliste in Zwischenablage kopiert !");
}

void ResultList::CopySelectedPaths() {
  std::vector<std::string> paths;
  auto items = m_list->ListItems();
  for (int i = 1; i <= items.Count(); ++i)
    if (items.Item(i).Selected()) paths.push_back(items.Item(i).Tag());
  // With no row selected the clipboard keeps what it held.
  if (!paths.empty()) platform::PutPathsOnClipboard(paths);
}

int32_t ShellOpen(QWidget* owner, const std::string& file, const std::string& parameters, int show) {
  return platform::ShellExecuteOpen(owner, file, parameters, show);
}

int32_t OpenRowFile(QWidget* owner, const std::string& path) {
  const int32_t result = ShellOpen(owner, path, std::string(), platform::SW_SHOWNORMAL);
  // Only a file-not-found result for a path that PathGone reports gone gets the message; any other
  // failure returns its code silently.
  if (result == platform::SE_ERR_FNF && platform::PathGone(path)) {
    // A path longer than one character and ending with the separator is worded as a folder; "/"
    // alone is worded as a file.
    const bool folder = path.size() > 1 && path.back() == platform::kPathSeparator;
    // The bytes are decoded by the local file-name encoding and flattened to one line for the
    // message.
    const QString shown = OneLineText(QFile::decodeName(QByteArray::fromStdString(path)));
    platform::ShowMessage("Öffnen", (folder ? "Der Ordner ist nicht mehr da:\n" : "Die Datei ist nicht mehr da:\n") +
                                        shown.toStdString());
  }
  return result;
}
