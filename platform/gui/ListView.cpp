/*
 * Shows rows and columns in a QTreeView made to act like a list-view control. ListModel holds the
 * rows, each with a param that never changes, and a map from param to row index. ListItem and
 * ColumnHeader are handles holding a param or a 1-based column number, looked up again on every
 * call, so they turn into nothing once their row or column goes. With Sorted on, the model keeps
 * rows in collator order on insertion and on edits of the key column. SortItems orders rows by a
 * caller's compare function. Image lists arrive as a WindowMessage, and mouse and key events are
 * reported in twips.
 */
#include "platform/gui/ListView.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/core/Hooks.h"
#include "platform/gui/FileActions.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MergeSort.h"

namespace platform {

// The rows and columns behind the view.
class ListModel : public QAbstractTableModel {
 public:
  // A row may hold fewer cells than there are columns; missing cells read as empty text.
  struct Row {
    intptr_t param = 0;
    std::vector<QString> cells;  // cells[0] is the row's text
    std::string tag;
    int image = 0;
    uint32_t state = 0;
  };
  struct Column {
    QString caption;
    ColumnAlign align = ColumnAlign::Left;
  };

  explicit ListModel(ListView* view) : QAbstractTableModel(view), m_view(view) {}

  // A flat table: any valid parent has no children.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& r = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
      case Qt::DisplayRole:
        return Cell(index.row(), index.column());
      case Qt::TextAlignmentRole: {
        // The first column is always left-aligned, as in the common control.
        ColumnAlign a = index.column() == 0 ? ColumnAlign::Left : m_columns[static_cast<size_t>(index.column())].align;
        Qt::Alignment h = a == ColumnAlign::Right ? Qt::AlignRight : a == ColumnAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
      }
      case Qt::DecorationRole:
        if (index.column() == 0 && m_small) {
          // The bits under LVIS_OVERLAYMASK, shifted down by 8, give the overlay number that
          // ImageList::Pixmap draws; 0 draws none.
          QPixmap pm = m_small->Pixmap(r.image, static_cast<int>((r.state & LVIS_OVERLAYMASK) >> 8));
          if (!pm.isNull()) return pm;
        }
        return {};
      default:
        return {};
    }
  }

  // Rows dragged out of a list whose tags are paths carry the files (SetFilesDraggable).
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_filesDraggable) f |= Qt::ItemIsDragEnabled;
    return f;
  }
  QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")}; }
  // The view passes one index per column of each row, so sorting and removing duplicates leaves
  // each row once. Six indexes from rows 2 and 0 with three columns become rows 0 and 2. With no
  // valid rows there is no drag data.
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    std::vector<int> rows;
    for (const QModelIndex& i : indexes)
      if (RowAt(i.row())) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::string> paths;
    for (int row : rows) paths.push_back(RowAt(row)->tag);
    return paths.empty() ? nullptr : FilesMimeData(paths);
  }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  void SetFilesDraggable(bool on) { m_filesDraggable = on; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return m_columns[static_cast<size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole) {
      ColumnAlign a = section == 0 ? ColumnAlign::Left : m_columns[static_cast<size_t>(section)].align;
      Qt::Alignment h = a == ColumnAlign::Right ? Qt::AlignRight : a == ColumnAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    return {};
  }

  // --- rows ---
  int RowOf(intptr_t param) const {
    auto it = m_index.find(param);
    return it == m_index.end() ? -1 : it->second;
  }
  const Row* RowAt(int row) const {
    return row >= 0 && row < rowCount() ? &m_rows[static_cast<size_t>(row)] : nullptr;
  }
  Row* RowAt(int row) { return row >= 0 && row < rowCount() ? &m_rows[static_cast<size_t>(row)] : nullptr; }

  QString Cell(int row, int column) const {
    const Row* r = RowAt(row);
    if (!r || column < 0 || static_cast<size_t>(column) >= r->cells.size()) return {};
    return r->cells[static_cast<size_t>(column)];
  }

  // Params come from a counter that Clear does not reset, so they are never reused within a model.
  // A ListItem of a removed row therefore stays nothing after new rows are added.
  intptr_t AddRow(const QString& text) {
    Row r;
    r.param = m_nextParam++;
    r.cells.push_back(text);
    int at = m_sorted ? SortedPlace(text, -1) : rowCount();
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, std::move(r));
    // Every row from the insertion point on has moved down by one, so its index entry is
    // rewritten.
    Reindex(at);
    endInsertRows();
    return m_rows[static_cast<size_t>(at)].param;
  }

  void RemoveRow(int row) {
    if (!RowAt(row)) return;
    beginRemoveRows({}, row, row);
    m_index.erase(m_rows[static_cast<size_t>(row)].param);
    m_rows.erase(m_rows.begin() + row);
    Reindex(row);
    endRemoveRows();
  }

  void Clear() {
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    endResetModel();
  }

  // Column 0 can always be set, even with no columns; other columns must exist. Cells grow with
  // empty text up to the column set.
  bool SetCell(int row, int column, const QString& text) {
    Row* r = RowAt(row);
    if (!r || column < 0 || (column > 0 && column >= columnCount())) return false;
    if (r->cells.size() <= static_cast<size_t>(column)) r->cells.resize(static_cast<size_t>(column) + 1);
    r->cells[static_cast<size_t>(column)] = text;
    emit dataChanged(index(row, column), index(row, column));
    // Editing the sort key column of a sorted list moves the row to its new place.
    if (m_sorted && column == m_sortKey) Replace(row);
    return true;
  }

  void SetImage(int row, int image) {
    if (Row* r = RowAt(row)) {
      r->image = image;
      emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    }
  }
  void SetState(int row, uint32_t mask, uint32_t state) {
    if (Row* r = RowAt(row)) {
      // Only the masked bits change: mask 0xF00 with state 0x100 replaces those four bits and
      // keeps the others.
      r->state = (r->state & ~mask) | (state & mask);
      emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    }
  }

  // --- columns ---
  int AddColumn(const QString& caption, ColumnAlign align) {
    int at = columnCount();
    beginInsertColumns({}, at, at);
    m_columns.push_back({caption, align});
    endInsertColumns();
    return at;
  }
  void ClearColumns() {
    beginResetModel();
    m_columns.clear();
    endResetModel();
  }
  const Column* ColumnAt(int c) const {
    return c >= 0 && c < columnCount() ? &m_columns[static_cast<size_t>(c)] : nullptr;
  }

  void SetSmallList(ImageList* list) {
    m_small = list;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
  }

  // --- the control's own text sort ---
  bool Sorted() const { return m_sorted; }
  int SortKey() const { return m_sortKey; }
  int SortOrder() const { return m_sortOrder; }
  void SetSorted(bool on) {
    m_sorted = on;
    if (on) Resort();
  }
  void SetSortKey(int key) {
    if (key == m_sortKey) return;
    m_sortKey = key;
    if (m_sorted) Resort();
  }
  void SetSortOrder(int order) {
    if (order == m_sortOrder) return;
    m_sortOrder = order;
    if (m_sorted) Resort();
  }

  // Puts the rows in the order of a list of item parameters (a permutation of the rows).
  bool ApplyOrder(const std::vector<intptr_t>& order) {
    // The order must name every row exactly once. A param that is unknown or repeated returns
    // false before anything changes.
    if (order.size() != m_rows.size()) return false;
    std::vector<int> oldToNew(m_rows.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
      int old = RowOf(order[i]);
      if (old < 0 || oldToNew[static_cast<size_t>(old)] >= 0) return false;
      oldToNew[static_cast<size_t>(old)] = static_cast<int>(i);
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> rows(m_rows.size());
    // Example: params [1,2,3] with order [3,1,2] give oldToNew = [1,2,0], so old row 2 becomes row
    // 0.
    for (size_t old = 0; old < m_rows.size(); ++old) rows[static_cast<size_t>(oldToNew[old])] = std::move(m_rows[old]);
    m_rows = std::move(rows);
    Reindex(0);
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
      to << (i.isValid() ? index(oldToNew[static_cast<size_t>(i.row())], i.column()) : QModelIndex());
    // Persistent indexes, such as the selection and the current row, move with their rows.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
  }

  std::vector<intptr_t> Params() const {
    std::vector<intptr_t> p;
    p.reserve(m_rows.size());
    for (const Row& r : m_rows) p.push_back(r.param);
    return p;
  }

 private:
  void Reindex(int from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < m_rows.size(); ++i)
      m_index[m_rows[i].param] = static_cast<int>(i);
  }

  QString Key(const Row& r) const {
    // The cell of the sort key column, or empty text for a row with fewer cells or a negative key.
    return static_cast<size_t>(m_sortKey) < r.cells.size() && m_sortKey >= 0 ? r.cells[static_cast<size_t>(m_sortKey)] : QString();
  }
  // True when key a goes before key b in the current direction (text, without regard to case).
  bool Before(const QString& a, const QString& b) const {
    int c = m_collator.compare(a, b);
    // Equal keys are never Before each other in either direction, so SortedPlace puts a new row
    // after its equals.
    return m_sortOrder == lvwDescending ? c > 0 : c < 0;
  }
  void RefreshCollator() {
    // Rebuilt from the current default locale on each sort, so a locale change takes effect on the
    // next sort.
    m_collator = QCollator(QLocale());
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
  }
  // The row index a key goes to, after rows of equal key; skip: a row to leave out.
  int SortedPlace(const QString& key, int skip) {
    RefreshCollator();
    int lo = 0, hi = rowCount();
    // The skipped row is treated as absent: positions at or past it read one row further on, and
    // the range shrinks by one.
    auto at = [&](int i) { return i >= skip && skip >= 0 ? i + 1 : i; };
    if (skip >= 0) --hi;
    // Binary search for the first row whose key comes after the given key. For keys [a,b,c,d] with
    // row 1 changed to "cz", it reads [a,c,d] and returns 2.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (Before(key, Key(m_rows[static_cast<size_t>(at(mid))]))) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  }
  // Moves a row whose key changed to its sorted place.
  void Replace(int row) {
    int to = SortedPlace(Key(m_rows[static_cast<size_t>(row)]), row);
    if (to == row) return;
    // beginMoveRows counts the destination before the move.
    int dest = to > row ? to + 1 : to;
    if (!beginMoveRows({}, row, row, {}, dest)) return;
    Row r = std::move(m_rows[static_cast<size_t>(row)]);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + to, std::move(r));
    Reindex(std::min(row, to));
    endMoveRows();
  }
  void Resort() {
    RefreshCollator();
    std::vector<size_t> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<QString> keys;
    keys.reserve(m_rows.size());
    // The keys are read once, so the comparisons index into a vector instead of rereading the
    // rows.
    for (const Row& r : m_rows) keys.push_back(Key(r));
    MergeSort(order, [&](size_t right, size_t left) { return Before(keys[right], keys[left]); });
    std::vector<intptr_t> params;
    params.reserve(order.size());
    for (size_t i : order) params.push_back(m_rows[i].param);
    // The result goes through ApplyOrder, so selection and current row follow their rows.
    ApplyOrder(params);
  }

  ListView* m_view;
  std::vector<Row> m_rows;
  std::vector<Column> m_columns;
  std::unordered_map<intptr_t, int> m_index;
  intptr_t m_nextParam = 1;
  bool m_filesDraggable = false;
  bool m_sorted = false;
  int m_sortKey = 0;
  int m_sortOrder = lvwAscending;
  QCollator m_collator;
  // QPointer turns null when the image list is destroyed, and data() then draws no icon.
  QPointer<ImageList> m_small;
};

// Rows one line high: a cell with a line break, or a glyph from a taller fallback font, would
// otherwise make its row higher, and with uniform row heights every row as high as the first.
class OneLineRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The width comes from the real content, but the height is measured for the one-line text "Xg"
  // with the item's own font and icon.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem line = option;
    initStyleOption(&line, index);
    line.text = QStringLiteral("Xg");
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    size.setHeight(style->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), option.widget).height());
    return size;
  }
};

// --- ListItem ---

bool ListItem::IsNothing() const { return !m_list || m_list->m_model->RowOf(m_param) < 0; }
// 1-based; 0 when the item has no list or its row is gone, because RowOf gives -1.
int ListItem::Index() const { return m_list ? m_list->m_model->RowOf(m_param) + 1 : 0; }
QString ListItem::Text() const { return SubItem(0); }
void ListItem::SetText(const QString& text) {
  // For a removed row, Index() - 1 is -1, which SetCell rejects.
  if (m_list) m_list->m_model->SetCell(Index() - 1, 0, text);
}
std::string ListItem::Tag() const {
  if (!m_list) return {};
  const auto* r = m_list->m_model->RowAt(Index() - 1);
  return r ? r->tag : std::string();
}
void ListItem::SetTag(const std::string& tag) {
  if (!m_list) return;
  if (auto* r = m_list->m_model->RowAt(Index() - 1)) r->tag = tag;
}
QString ListItem::SubItem(int index) const { return m_list ? m_list->m_model->Cell(Index() - 1, index) : QString(); }
void ListItem::SetSubItem(int index, const QString& text) {
  // Sub-items are columns 1 and up; column 0 is set through SetText.
  if (m_list && index >= 1) m_list->m_model->SetCell(Index() - 1, index, text);
}
bool ListItem::Selected() const {
  if (!m_list || IsNothing()) return false;
  return m_list->selectionModel()->isRowSelected(Index() - 1, {});
}
void ListItem::SetSelected(bool on) {
  if (!m_list || IsNothing()) return;
  m_list->selectionModel()->select(m_list->m_model->index(Index() - 1, 0),
                                   (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                       QItemSelectionModel::Rows);
}
int ListItem::SmallIcon() const {
  if (!m_list) return 0;
  const auto* r = m_list->m_model->RowAt(Index() - 1);
  return r ? r->image : 0;
}

int ListItem::Overlay() const {
  if (!m_list) return 0;
  const auto* r = m_list->m_model->RowAt(Index() - 1);
  return r ? static_cast<int>((r->state & LVIS_OVERLAYMASK) >> 8) : 0;
}

// --- ColumnHeader ---

bool ColumnHeader::IsNothing() const { return !m_list || !m_list->m_model->ColumnAt(m_index - 1); }
QString ColumnHeader::Text() const {
  const auto* c = m_list ? m_list->m_model->ColumnAt(m_index - 1) : nullptr;
  return c ? c->caption : QString();
}
double ColumnHeader::Width() const {
  if (IsNothing()) return 0;
  // The header's section size in pixels, converted to twips.
  return ListView::PixelsToTwipsX(m_list->header()->sectionSize(m_index - 1));
}
ColumnAlign ColumnHeader::Alignment() const {
  const auto* c = m_list ? m_list->m_model->ColumnAt(m_index - 1) : nullptr;
  return c ? c->align : ColumnAlign::Left;
}

// --- collections ---

ListItem ListItemCollection::Add(const QString& text) { return ListItem(m_list, m_list->m_model->AddRow(text)); }
int ListItemCollection::Count() const { return m_list->m_model->rowCount(); }
// 1-based; an index out of range gives a nothing item.
ListItem ListItemCollection::Item(int index) const {
  const auto* r = m_list->m_model->RowAt(index - 1);
  return r ? ListItem(m_list, r->param) : ListItem();
}
void ListItemCollection::Remove(int index) { m_list->m_model->RemoveRow(index - 1); }
void ListItemCollection::Clear() { m_list->m_model->Clear(); }

ColumnHeader ColumnHeaderCollection::Add(const QString& caption, double widthTwips, ColumnAlign align) {
  int c = m_list->m_model->AddColumn(caption, align);
  QHeaderView* h = m_list->header();
  // A negative width takes the header's default. Otherwise twips are divided by twips per pixel
  // (at least 1) and rounded: 1440 twips at 15 per pixel give 96 pixels.
  int px = widthTwips < 0 ? h->defaultSectionSize()
                          : static_cast<int>(std::nearbyint(widthTwips / std::max(1.0, TwipsPerPixelX())));
  h->resizeSection(c, std::max(px, 0));
  return ColumnHeader(m_list, c + 1);
}
int ColumnHeaderCollection::Count() const { return m_list->m_model->columnCount(); }
ColumnHeader ColumnHeaderCollection::Item(int index) const {
  return m_list->m_model->ColumnAt(index - 1) ? ColumnHeader(m_list, index) : ColumnHeader();
}
void ColumnHeaderCollection::Clear() { m_list->m_model->ClearColumns(); }

// --- ListView ---

ListView::ListView(QWidget* parent) : QTreeView(parent), m_model(new ListModel(this)) {
  // Built-in sorting and editing stay off because the model sorts itself. The delegate keeps
  // uniform row heights at one line.
  setModel(m_model);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setIconSize(QSize(16, 16));
  setItemDelegate(new OneLineRowDelegate(this));
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  connect(header(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit ColumnClick(ColumnHeader(this, section + 1)); });
}

ListView::~ListView() = default;

// Rows can be dragged out as files but nothing is accepted, and the drop offered is a copy.
void ListView::SetFilesDraggable(bool on) {
  m_model->SetFilesDraggable(on);
  setDragEnabled(on);
  setDragDropMode(on ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
  setDefaultDropAction(Qt::CopyAction);
}

bool ListView::Sorted() const { return m_model->Sorted(); }
void ListView::SetSorted(bool on) { m_model->SetSorted(on); }
int ListView::SortKey() const { return m_model->SortKey(); }
void ListView::SetSortKey(int column) { m_model->SetSortKey(column); }
int ListView::SortOrder() const { return m_model->SortOrder(); }
void ListView::SetSortOrder(int order) { m_model->SetSortOrder(order); }

ImageList* ListView::SmallIcons() const { return m_small; }
// Goes through the same message as SetImageList.
void ListView::SetSmallIcons(ImageList* list) { SetImageList(LVSIL_SMALL, list ? list->Handle() : 0); }

double ListView::PixelsToTwipsX(double px) { return px * TwipsPerPixelX(); }
double ListView::PixelsToTwipsY(double px) { return px * TwipsPerPixelY(); }

QPointF ListView::ToTwips(const QPointF& viewportPos) const {
  // The viewport position is mapped to widget coordinates, and its fractional part is added back
  // before converting to twips.
  QPointF w = viewport()->mapTo(this, viewportPos.toPoint()) + (viewportPos - viewportPos.toPoint());
  return QPointF(PixelsToTwipsX(w.x()), PixelsToTwipsY(w.y()));
}

// Example of the bias: pixel 7 at 15 twips per pixel is 105 twips, which divides back to 7. If the
// division came out as 6.9999999, floor without the bias would give 6.
ListItem ListView::HitTest(double x, double y) const {
  // The small bias keeps a point that came from a pixel (pixels x twips per pixel) on that pixel.
  QPoint px(static_cast<int>(std::floor(x / std::max(1e-9, TwipsPerPixelX()) + 1e-6)),
            static_cast<int>(std::floor(y / std::max(1e-9, TwipsPerPixelY()) + 1e-6)));
  QPoint vp = viewport()->mapFrom(this, px);
  if (!viewport()->rect().contains(vp)) return {};
  QModelIndex i = indexAt(vp);
  if (!i.isValid()) return {};
  // Without full-row select, only the first column's cells count as a hit.
  if (!(m_exStyle & LVS_EX_FULLROWSELECT) && i.column() != 0) return {};
  const auto* r = m_model->RowAt(i.row());
  return r ? ListItem(const_cast<ListView*>(this), r->param) : ListItem();
}

ListItem ListView::SelectedItem() const {
  QModelIndex i = selectionModel()->currentIndex();
  // The current row counts only while it is also selected.
  if (!i.isValid() || !selectionModel()->isRowSelected(i.row(), {})) return {};
  const auto* r = m_model->RowAt(i.row());
  return r ? ListItem(const_cast<ListView*>(this), r->param) : ListItem();
}

ListItem ListView::FocusedItem() const {
  // The current row, whether or not it is selected.
  const auto* r = m_model->RowAt(selectionModel()->currentIndex().row());
  return r ? ListItem(const_cast<ListView*>(this), r->param) : ListItem();
}

void ListView::ShowSortArrow(int column, int order) {
  // A negative column hides the arrow.
  header()->setSortIndicatorShown(column >= 0);
  if (column >= 0) header()->setSortIndicator(column, order == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

intptr_t ListView::SendListMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  WindowMessage m(msg, wParam, lParam);
  // sendEvent is synchronous, so event() has filled in the result by the time it is read.
  QCoreApplication::sendEvent(this, &m);
  return m.result;
}

intptr_t ListView::SetImageList(int which, intptr_t handle) {
  return SendListMessage(LVM_SETIMAGELIST, static_cast<uintptr_t>(which), handle);
}

ImageList* ListView::ImageListOf(int which) const {
  return which == LVSIL_SMALL ? m_small.data() : which == LVSIL_NORMAL ? m_normal.data() : nullptr;
}

intptr_t ListView::DoSetImageList(int which, intptr_t handle) {
  ImageList* list = ImageList::FromHandle(handle);
  // Handle 0 clears the slot. A handle of no living list is ignored and returns 0.
  if (handle != 0 && !list) return 0;  // not an image list: nothing changes
  QPointer<ImageList>* slot = which == LVSIL_SMALL ? &m_small : which == LVSIL_NORMAL ? &m_normal : nullptr;
  if (!slot) return 0;
  intptr_t previous = *slot ? (*slot)->Handle() : 0;
  *slot = list;
  if (which == LVSIL_SMALL) {
    // Icons take the small list's size, and 16x16 when there is none.
    setIconSize(list ? list->IconSize() : QSize(16, 16));
    m_model->SetSmallList(list);
  }
  // The previous list's handle, or 0 when there was none.
  return previous;
}

bool ListView::event(QEvent* e) {
  if (WindowMessage* m = WindowMessage::From(e)) {
    if (m->msg == LVM_SETIMAGELIST) m->result = DoSetImageList(static_cast<int>(m->wParam), m->lParam);
    // Every WindowMessage is consumed here. Any message other than LVM_SETIMAGELIST keeps the
    // result it arrived with.
    return true;
  }
  return QTreeView::event(e);
}

void ListView::SetWindowStyle(uint32_t style) {
  m_style = style;
  // Only records the style and counts the writes; the view's appearance does not change.
  ++m_styleWrites;
}

bool ListView::SetItem(const ListItemRecord& rec) {
  if (!m_model->RowAt(rec.iItem)) return false;
  bool ok = true;
  // Text is read up to its first null character; a null pszText sets empty text.
  if (rec.mask & LVIF_TEXT) {
    QString text;
    if (rec.pszText)
      for (const QChar* p = rec.pszText; !p->isNull(); ++p) text += *p;
    ok = m_model->SetCell(rec.iItem, rec.iSubItem, text) && ok;
  }
  if (rec.iSubItem == 0) {
    if (rec.mask & LVIF_IMAGE) m_model->SetImage(rec.iItem, rec.iImage);
    if (rec.mask & LVIF_STATE) {
      // The selected bit is kept out of the stored state and applied to the selection model
      // instead.
      m_model->SetState(rec.iItem, rec.stateMask & ~LVIS_SELECTED, rec.state);
      if (rec.stateMask & LVIS_SELECTED)
        selectionModel()->select(m_model->index(rec.iItem, 0),
                                 ((rec.state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                     QItemSelectionModel::Rows);
    }
  } else if (rec.mask & (LVIF_IMAGE | LVIF_STATE)) {
    // rec.iItem is a 0-based row.
    ok = false;  // sub-items carry neither image nor state here
  }
  return ok;
}

int ListView::FindItem(int start, const ListFindRecord& find) const {
  if (!(find.flags & LVFI_PARAM)) return -1;
  int row = m_model->RowOf(find.lParam);
  // Only searches by param, and only rows after start. With start -1 every row is searched, so a
  // match in row 0 is found.
  return row > start ? row : -1;
}

int ListView::GetItemText(int row, ListItemRecord& rec) const {
  if (!rec.pszText || rec.cchTextMax <= 0) return 0;
  rec.pszText[0] = QChar();
  if (!m_model->RowAt(row)) return 0;
  QString text = m_model->Cell(row, rec.iSubItem);
  // Text is cut to cchTextMax - 1 characters and null-terminated. "Hello" with cchTextMax 4 gives
  // "Hel" and returns 3.
  int n = std::min(static_cast<int>(text.size()), rec.cchTextMax - 1);
  std::copy(text.constData(), text.constData() + n, rec.pszText);
  rec.pszText[n] = QChar();
  return n;
}

bool ListView::SortItems(ListCompareFunction compare, intptr_t value) {
  if (!compare) return false;
  std::vector<intptr_t> order = m_model->Params();
  // The compare function reads the rows through this control, so the rows keep their places until
  // the new order is known. Any answers, also contradictory ones, give a permutation.
  MergeSort(order, [&](intptr_t right, intptr_t left) { return compare(left, right, value) > 0; });
  // Rows added or removed by a compare function leave the order as it was.
  return m_model->ApplyOrder(order);
}

// With whole rows selected, column 0 yields one index per selected row.
int ListView::GetSelectedCount() const { return static_cast<int>(selectionModel()->selectedRows(0).size()); }

intptr_t ListView::SetExtendedStyle(uint32_t mask, uint32_t style) {
  // A mask of 0 means every bit.
  if (mask == 0) mask = ~0u;
  m_exStyle = (m_exStyle & ~mask) | (style & mask);
  // Full-row select also draws the focus across all columns.
  setAllColumnsShowFocus((m_exStyle & LVS_EX_FULLROWSELECT) != 0);
  return 1;
}

namespace {
// One bit per button: left 1, right 2, middle 4; any other button is 0.
int ButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
int ShiftBits(Qt::KeyboardModifiers m) {
  // Shift 1, Control 2, Alt 4, combined: Control+Shift gives 3.
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}
}  // namespace

// The lower left corner of the focused row's first cell, clipped to the viewport. With no focused
// row, or one scrolled out of view, it is the viewport's top left. The point is in twips.
QPointF ListView::KeyboardMenuPoint() const {
  const QRect rows = viewport()->rect();
  const QRect focused = visualRect(m_model->index(selectionModel()->currentIndex().row(), 0));
  if (!focused.isValid() || !rows.intersects(focused)) return ToTwips(rows.topLeft());
  return ToTwips(QPoint(std::max(focused.left(), rows.left()), std::min(focused.bottom(), rows.bottom())));
}

namespace {
bool IsContextMenuKey(const QKeyEvent& e) {
  // The Menu key, or Shift+F10 with no other modifier.
  return e.key() == Qt::Key_Menu || (e.key() == Qt::Key_F10 && e.modifiers() == Qt::ShiftModifier);
}
bool IsReturnKey(const QKeyEvent& e) {
  // Return or Enter with no modifier except the keypad one.
  return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && (e.modifiers() & ~Qt::KeypadModifier) == 0;
}
}  // namespace

void ListView::keyPressEvent(QKeyEvent* e) {
  if (IsContextMenuKey(*e)) {
    const QPointF at = KeyboardMenuPoint();
    emit ContextMenuKey(at.x(), at.y());
  } else if (IsReturnKey(*e)) {
    emit ReturnKey();
  } else if (e->matches(QKeySequence::Copy)) {
    emit CopyKey();
  } else {
    // Only keys handled above are kept from QTreeView; all others get its default handling.
    QTreeView::keyPressEvent(e);
    return;
  }
  e->accept();
}

void ListView::mousePressEvent(QMouseEvent* e) {
  QModelIndex i = indexAt(e->position().toPoint());
  bool onRow = i.isValid() && ((m_exStyle & LVS_EX_FULLROWSELECT) || i.column() == 0);
  if (onRow) {
    QTreeView::mousePressEvent(e);
  } else {
    // Empty space (or another column without full-row select) selects nothing.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) selectionModel()->clearSelection();
  }
  m_pressedOnRow = onRow;
  // The pressed row's param lets the release check for the same row even if the row moved
  // meanwhile.
  m_pressedParam = onRow ? m_model->RowAt(i.row())->param : 0;
  QPointF t = ToTwips(e->position());
  emit MouseDown(ButtonNumber(e->button()), ShiftBits(e->modifiers()), t.x(), t.y());
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
  QTreeView::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && m_pressedOnRow) {
    QModelIndex i = indexAt(e->position().toPoint());
    const auto* r = i.isValid() ? m_model->RowAt(i.row()) : nullptr;
    // ItemClick fires only for a left button pressed and released over the same row.
    if (r && r->param == m_pressedParam) emit ItemClick(ListItem(this, r->param));
  }
  m_pressedOnRow = false;
  QPointF t = ToTwips(e->position());
  emit MouseUp(ButtonNumber(e->button()), ShiftBits(e->modifiers()), t.x(), t.y());
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  QModelIndex i = indexAt(e->position().toPoint());
  // DblClick is emitted even on empty space, but only a row gets QTreeView's handling.
  if (i.isValid() && ((m_exStyle & LVS_EX_FULLROWSELECT) || i.column() == 0)) QTreeView::mouseDoubleClickEvent(e);
  emit DblClick();
}

}  // namespace platform
