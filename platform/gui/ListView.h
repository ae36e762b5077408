#pragma once
// The report-style list view (common controls) over a Qt tree view: rows with a text, sub-items, a
// Tag (path bytes, kept exactly) and a unique item parameter; columns with captions, alignments and
// widths in twips; the control's own text sort (Sorted/SortKey/SortOrder, also placing rows added
// while it is on), a sort with a caller's compare function, image lists and overlays, hit test,
// selection, extended styles. Coordinates given to and by the control (mouse events, HitTest) are
// twips relative to the control's own area (header included), as the host form works in twips.
//
// Rows are one line high, as in the common control, whatever a cell holds.
//
// Events, in the order one click raises them: MouseDown (press), ItemClick (release over the row
// that was pressed, left button), MouseUp (release). DblClick follows a second press anywhere in the
// control; ColumnClick a click on a header. Keys raise ContextMenuKey (the Menu key or Shift+F10,
// which Qt does not map on every platform), ReturnKey (Enter) and CopyKey (the platform's copy
// keys, Ctrl+C): the control itself does nothing on these keys, as the common control does not.
#include <cstdint>
#include <string>
#include <vector>

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include "platform/gui/WindowMessage.h"

namespace platform {

class ImageList;
class ListView;
class ListModel;

constexpr uint32_t LVS_SHAREIMAGELISTS = 0x0040;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr uint32_t LVIF_TEXT = 0x1;
constexpr uint32_t LVIF_IMAGE = 0x2;
constexpr uint32_t LVIF_PARAM = 0x4;
constexpr uint32_t LVIF_STATE = 0x8;
constexpr uint32_t LVIS_SELECTED = 0x2;
constexpr uint32_t LVIS_OVERLAYMASK = 0x0F00;
constexpr uint32_t LVFI_PARAM = 0x1;
constexpr uint32_t LVS_EX_FULLROWSELECT = 0x20;

// Messages that reach the control through its event path (a WindowMessage event), so that a hook
// on the control sees them first and may swallow them.
constexpr uint32_t LVM_SETIMAGELIST = 0x1003;
constexpr uint32_t TVM_SETIMAGELIST = 0x1109;

// The item record (LVITEM). Text is read into and written from a caller's buffer of QChar.
struct ListItemRecord {
  uint32_t mask = 0;
  int iItem = 0;  // 0-based row
  int iSubItem = 0;
  uint32_t state = 0;
  uint32_t stateMask = 0;
  QChar* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  intptr_t lParam = 0;
  int iIndent = 0;
};

// The find record (LVFINDINFO); only LVFI_PARAM is offered.
struct ListFindRecord {
  uint32_t flags = 0;
  intptr_t lParam = 0;
};

// Compare function of a sort: negative when item 1 goes first, positive when item 2 does.
using ListCompareFunction = int (*)(intptr_t item1, intptr_t item2, intptr_t sortValue);

enum class ColumnAlign { Left = 0, Right = 1, Center = 2 };

constexpr int lvwAscending = 0;
constexpr int lvwDescending = 1;

// A row of the list, found again by its item parameter; "nothing" when it names no row.
class ListItem {
 public:
  ListItem() = default;
  ListItem(ListView* list, intptr_t param) : m_list(list), m_param(param) {}
  bool IsNothing() const;
  explicit operator bool() const { return !IsNothing(); }
  ListView* List() const { return m_list; }
  intptr_t Param() const { return m_param; }
  int Index() const;  // 1-based, 0 for nothing
  QString Text() const;
  void SetText(const QString& text);
  std::string Tag() const;
  void SetTag(const std::string& tag);
  QString SubItem(int index) const;  // 1..columns-1
  void SetSubItem(int index, const QString& text);
  bool Selected() const;
  void SetSelected(bool on);
  int SmallIcon() const;
  int Overlay() const;  // the overlay number of the row's state (0: none)
  bool operator==(const ListItem& o) const { return m_list == o.m_list && m_param == o.m_param; }
  bool operator!=(const ListItem& o) const { return !(*this == o); }

 private:
  QPointer<ListView> m_list;
  intptr_t m_param = 0;
};

class ColumnHeader {
 public:
  ColumnHeader() = default;
  ColumnHeader(ListView* list, int index) : m_list(list), m_index(index) {}
  bool IsNothing() const;
  int Index() const { return m_index; }  // 1-based
  QString Text() const;
  double Width() const;  // twips
  ColumnAlign Alignment() const;

 private:
  QPointer<ListView> m_list;
  int m_index = 0;
};

class ListItemCollection {
 public:
  explicit ListItemCollection(ListView* list) : m_list(list) {}
  // Appends a row (or puts it at its sorted place while Sorted is on).
  ListItem Add(const QString& text);
  int Count() const;
  ListItem Item(int index) const;  // 1-based; nothing when out of range
  void Remove(int index);
  void Clear();

 private:
  ListView* m_list;
};

class ColumnHeaderCollection {
 public:
  explicit ColumnHeaderCollection(ListView* list) : m_list(list) {}
  // widthTwips < 0: the control's default width.
  ColumnHeader Add(const QString& caption, double widthTwips = -1, ColumnAlign align = ColumnAlign::Left);
  int Count() const;
  ColumnHeader Item(int index) const;  // 1-based
  void Clear();

 private:
  ListView* m_list;
};

class ListView : public QTreeView {
  Q_OBJECT
 public:
  explicit ListView(QWidget* parent = nullptr);
  ~ListView() override;

  ListItemCollection ListItems() { return ListItemCollection(this); }
  ColumnHeaderCollection ColumnHeaders() { return ColumnHeaderCollection(this); }

  bool Sorted() const;
  void SetSorted(bool on);
  int SortKey() const;
  void SetSortKey(int column);
  int SortOrder() const;
  void SetSortOrder(int order);

  ImageList* SmallIcons() const;
  void SetSmallIcons(ImageList* list);

  // The row at a point (twips, control coordinates); nothing when the point hits no row (or, without
  // full-row select, a column other than the first).
  ListItem HitTest(double x, double y) const;
  ListItem SelectedItem() const;
  // The row with the keyboard focus (LVNI_FOCUSED); nothing when no row has it.
  ListItem FocusedItem() const;

  // The sort arrow in the header of a column (0-based) in an order's direction (lvwAscending,
  // lvwDescending); a column below 0 shows none.
  void ShowSortArrow(int column, int order);

  // --- Message-level interface ---
  // LVM_SETIMAGELIST through the event path; the previous list's handle, 0 when swallowed.
  intptr_t SetImageList(int which, intptr_t imageListHandle);
  intptr_t SendListMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  ImageList* ImageListOf(int which) const;
  // GWL_STYLE of the control; StyleWrites counts the writes (each one is a window call).
  uint32_t WindowStyle() const { return m_style; }
  void SetWindowStyle(uint32_t style);
  int StyleWrites() const { return m_styleWrites; }
  bool SetItem(const ListItemRecord& record);                    // LVM_SETITEM
  int FindItem(int start, const ListFindRecord& find) const;     // LVM_FINDITEM: row or -1
  int GetItemText(int row, ListItemRecord& record) const;        // LVM_GETITEMTEXT: characters copied
  bool SortItems(ListCompareFunction compare, intptr_t value);   // LVM_SORTITEMS
  int GetSelectedCount() const;                                  // LVM_GETSELECTEDCOUNT
  uint32_t ExtendedStyle() const { return m_exStyle; }           // LVM_GETEXTENDEDLISTVIEWSTYLE
  // LVM_SETEXTENDEDLISTVIEWSTYLE; mask 0 means all bits. Non-zero when the style was applied.
  intptr_t SetExtendedStyle(uint32_t mask, uint32_t style);

  // Rows dragged out of the list carry the files their tags name (FilesMimeData: the uri list and
  // the plain-text form), as a file manager's rows do. Off by default.
  void SetFilesDraggable(bool on);

  // Pixels <-> twips of this screen.
  static double PixelsToTwipsX(double px);
  static double PixelsToTwipsY(double px);

 signals:
  void ColumnClick(platform::ColumnHeader column);
  void ItemClick(platform::ListItem item);
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  void DblClick();
  // The keyboard asks for the context menu, to be shown at (x, y): below the start of the focused
  // row, or at the top left of the rows when it is out of sight or there is none.
  void ContextMenuKey(double x, double y);
  void ReturnKey();
  void CopyKey();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  friend class ListItem;
  friend class ColumnHeader;
  friend class ListItemCollection;
  friend class ColumnHeaderCollection;

  void ApplyColumnWidth(int column);
  QPointF ToTwips(const QPointF& viewportPos) const;
  QPointF KeyboardMenuPoint() const;
  intptr_t DoSetImageList(int which, intptr_t handle);

  ListModel* m_model;
  QPointer<ImageList> m_small, m_normal;
  uint32_t m_style = 0;
  int m_styleWrites = 0;
  uint32_t m_exStyle = 0;
  intptr_t m_pressedParam = 0;
  bool m_pressedOnRow = false;
};

}  // namespace platform
