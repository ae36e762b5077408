// Layout of F_SONDRL: the collapsed form (inputs only) and the expanded form (with the result
// list), the minimum sizes and the Resize handlers of the window and its frames C1 and Cont.
#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>

#include "lineinput/CBLineIn.h"
#include "platform/gui/ListView.h"
#include "search/window/Conditions.h"
#include "search/window/ConditionsPane.h"
#include "search/window/F_SONDRL.h"
#include "search/window/PictureBox.h"
#include "search/window/PlacesPreview.h"
#include "search/window/QtHooks.h"
#include "search/window/StatusLine.h"
#include "search/window/Twips.h"
#include "support/LeadingNumber.h"

namespace {
// Layout constants in twips.
constexpr double kMargin = 60;               // around the frames and between them
constexpr double kResultsSideMargins = 120;  // both sides of the results frame together
constexpr double kLineInset = 180;           // input lines are this much narrower than C1
constexpr double kMinWidth = 7488;
constexpr double kMinHeightExpanded = 3912;
constexpr double kMinHeightCollapsed = 2628;
constexpr double kExpandedInnerHeight = 6420;

// Between a check box or option button and the one to its right that its caption pushed along.
constexpr double kOptionGap = 120;

// The pane "Weitere Bedingungen": its height (more where the window's font needs it), and the gap
// between the input frame and the pane, and between the pane and the results frame, as between
// the input frame and the results frame without it.
constexpr double kConditionsHeight = 1500;
constexpr double kFrameGap = 48;

// Sets a width or height unless the platform would refuse it.
void SetWidth(QWidget* w, int width) {
  if (w && width >= 0) w->resize(width, w->height());
}
void SetHeight(QWidget* w, int height) {
  if (w && height >= 0) w->resize(w->width(), height);
}
}  // namespace

std::array<std::vector<QWidget*>, 3> F_SONDRL::OptionRows() const {
  return {std::vector<QWidget*>{m_chkSubDir, m_chkBin},
          std::vector<QWidget*>(m_optA.begin(), m_optA.end()),
          std::vector<QWidget*>{m_chkDocuments, m_chkArchives}};
}

void F_SONDRL::SpaceOptionRows() {
  // A caption wider in the window's font than in the design's has made its control wider: the
  // controls to its right move along rather than cover it.
  for (const std::vector<QWidget*>& row : OptionRows())
    for (size_t i = 1; i < row.size(); ++i) {
      const int after = row[i - 1]->geometry().right() + 1 + TwipsToPixelsX(kOptionGap);
      if (row[i]->x() < after) row[i]->move(after, row[i]->y());
    }
}

double F_SONDRL::MinimumWidthTwips() const {
  // The input frame is never so narrow that it cuts off a caption.
  int rowsRight = 0;
  for (const std::vector<QWidget*>& row : OptionRows())
    for (const QWidget* control : row) rowsRight = std::max(rowsRight, control->geometry().right() + 1);
  const double need = m_nonClientWidth + PixelsToTwipsX(m_C1->x() + rowsRight + m_C2->width()) + 2 * kMargin;
  return std::max(kMinWidth, need);
}

double F_SONDRL::OuterWidthTwips() const { return PixelsToTwipsX(width()) + m_nonClientWidth; }

int F_SONDRL::MinimumInnerHeight() const {
  const double minHeight = m_resultsShown ? kMinHeightExpanded : kMinHeightCollapsed;
  return TwipsToPixelsY(minHeight - m_nonClientHeight) + ConditionsRoom();
}

void F_SONDRL::UpdateMinimumSize() {
  // The window manager keeps the user above the minimum sizes, so the window does not snap back
  // after every drag; a re-layout enforces them as well.
  setMinimumSize(TwipsToPixelsX(MinimumWidthTwips() - m_nonClientWidth), MinimumInnerHeight());
}

int F_SONDRL::ConditionsRoom() const {
  const window::ConditionsPane* pane = m_conditions->Pane();
  if (pane->isHidden()) return 0;
  return std::max(TwipsToPixelsY(kConditionsHeight), pane->minimumSizeHint().height()) + TwipsToPixelsY(kFrameGap);
}

void F_SONDRL::ConditionsLayoutChanged() {
  // The pane takes its room from no other control: every form of the window grows by it (a
  // maximized or full-screen window keeps its size, and the list gives up the room).
  const int room = ConditionsRoom();
  const int grown = room - m_conditionsRoomHeld;
  m_conditionsRoomHeld = room;
  // Taken before the new minimum, which may already have made the window higher.
  const int before = height();
  UpdateMinimumSize();
  const bool screenSized = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (grown != 0 && !screenSized) SetHeight(this, before + grown);
  ArrangeWindow(ArrangeMode::Relayout);
  // The note beside the status line may have come or gone in a frame of the same size.
  Cont_Resize();
}

void F_SONDRL::MeasureFrame() {
  // A maximized or full-screen window may have lost its borders: its frame says nothing of the
  // normal one. A window not shown yet has no frame: the nominal one stands.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect outer = frameGeometry();
  const int measuredHeight = static_cast<int>(RoundHalfEven(PixelsToTwipsY(outer.height() - height())));
  const int measuredWidth = static_cast<int>(RoundHalfEven(PixelsToTwipsX(outer.width() - width())));
  if (measuredHeight <= 0 && measuredWidth <= 0) return;
  const bool first = !m_frameMeasured;
  m_frameMeasured = true;
  if (measuredHeight == m_nonClientHeight && measuredWidth == m_nonClientWidth) return;
  m_nonClientHeight = measuredHeight;
  m_nonClientWidth = measuredWidth;
  UpdateMinimumSize();
  // The width of the loaded window was made with the nominal frame: it is the outer minimum
  // (the design width is less), now with the real one.
  if (first) SetWidth(this, TwipsToPixelsX(MinimumWidthTwips() - m_nonClientWidth));
  ArrangeWindow(ArrangeMode::Relayout);
}

void F_SONDRL::ArrangeWindow(ArrangeMode mode) {
  if (mode == ArrangeMode::Expand || mode == ArrangeMode::Collapse) {
    m_resultsShown = mode == ArrangeMode::Expand;
    m_places->SetWindowExpanded(m_resultsShown);
    UpdateMinimumSize();
    m_conditionsRoomHeld = ConditionsRoom();
    const int inner = (m_resultsShown ? TwipsToPixelsY(kExpandedInnerHeight)
                                      : m_C1->y() + m_C1->height() + TwipsToPixelsY(kMargin)) +
                      m_conditionsRoomHeld;
    // A maximized or full-screen window shows its results in the room it has: a new height
    // would take it out of that state (New search restores it before it collapses).
    const bool screenSized = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!(m_resultsShown && screenSized)) SetHeight(this, inner);
    // A hidden window gets its resize event only when shown; lay it out now.
    if (!isVisible()) ArrangeWindow(ArrangeMode::Relayout);
  } else if (mode == ArrangeMode::Relayout && !m_arranging) {
    m_arranging = true;
    if (OuterWidthTwips() < MinimumWidthTwips())
      SetWidth(this, TwipsToPixelsX(MinimumWidthTwips() - m_nonClientWidth));
    if (height() < MinimumInnerHeight()) SetHeight(this, MinimumInnerHeight());
    m_C2->move(width() - TwipsToPixelsX(kMargin) - m_C2->width(), m_C2->y());
    SetWidth(m_C1, m_C2->x() - TwipsToPixelsX(kMargin) - m_C1->x());
    // The conditions pane, when shown, lies below the input and button frames, as wide as the
    // results frame, which moves down by its room.
    const int room = ConditionsRoom();
    if (room > 0)
      m_conditions->Pane()->setGeometry(m_Cont->x(), m_contDesignTop, width() - TwipsToPixelsX(kResultsSideMargins),
                                        room - TwipsToPixelsY(kFrameGap));
    m_Cont->move(m_Cont->x(), m_contDesignTop + room);
    SetWidth(m_Cont, width() - TwipsToPixelsX(kResultsSideMargins));
    SetHeight(m_Cont, height() - m_Cont->y());
    if (!isVisible()) {
      C1_Resize();
      Cont_Resize();
    }
    m_arranging = false;
  }
  // A full yield (not the walk's rationed one): the new layout is shown at once.
  window::PumpEvents();
}

void F_SONDRL::C1_Resize() {
  const int width = m_C1->width() - TwipsToPixelsX(kLineInset);
  for (QWidget* line : InputLines()) SetWidth(line, width);
}

void F_SONDRL::Cont_Resize() {
  m_lblStat->move(m_lblStat->x(), m_Cont->height() - m_lblStat->height() - TwipsToPixelsY(kMargin));
  const int listHeight = m_lblStat->y() - TwipsToPixelsY(kMargin);
  // The list, and the preview pane below it when shown.
  QWidget* listArea = m_places->ListArea();
  listArea->setGeometry(0, 0, m_Cont->width(), listHeight >= 0 ? listHeight : listArea->height());
  // The picture sits in the lower right corner, over the status line: the line ends before it.
  m_imgE->move(m_Cont->width() - m_imgE->width(), m_Cont->height() - m_imgE->height());
  m_imgE->raise();
  // The note of conditions set in the hidden pane stands between the status line and the picture.
  int statusEnd = m_imgE->x() - TwipsToPixelsX(kMargin);
  window::StatusLine* note = m_conditions->Note();
  if (!note->isHidden()) {
    const int noteWidth = note->sizeHint().width();
    note->setGeometry(statusEnd - noteWidth, m_lblStat->y(), noteWidth, m_lblStat->height());
    statusEnd = note->x() - TwipsToPixelsX(kMargin);
  }
  SetWidth(m_lblStat, statusEnd - m_lblStat->x());
}

void F_SONDRL::RestoreIfMaximizedCollapsed() {
  // The collapsed form cannot be maximized.
  if (isMaximized() && !m_resultsShown) setWindowState(windowState() & ~Qt::WindowMaximized);
}

void F_SONDRL::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RestoreIfMaximizedCollapsed();
  MeasureFrame();
  ArrangeWindow(ArrangeMode::Relayout);
}

void F_SONDRL::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  MeasureFrame();  // a window manager may tell the frame only with the first move after showing
}

void F_SONDRL::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  MeasureFrame();
}

void F_SONDRL::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) RestoreIfMaximizedCollapsed();
}
