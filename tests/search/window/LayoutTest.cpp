// The window's two forms, its minimum sizes and the placement of the frames when the size changes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dirreader/CBApiDir.h"
#include "recent/QtMenuArray.h"
#include "search/window/ApiDirView.h"
#include "search/window/Conditions.h"
#include "search/window/WindowDesign.h"

#include "search/window/F_SONDRL.h"
#include "platform/gui/ListView.h"
#include "search/window/PictureBox.h"
#include "tests/search/window/WindowFixture.h"

namespace {

int PxX(double twips) { return TwipsToPixelsX(twips); }
int PxY(double twips) { return TwipsToPixelsY(twips); }

class LayoutTest : public WindowFixture {};

// Inner height of the collapsed form: 60 twips below the input frame, unless the outer minimum of
// 2628 twips asks more.
int CollapsedHeight(F_SONDRL& w) {
  return std::max(w.C1()->y() + w.C1()->height() + PxY(60), PxY(2628 - w.NonClientHeight()));
}

// Where the frames and the result area go for a given inner size of the window.
void ExpectFramesFollow(F_SONDRL& w) {
  SCOPED_TRACE("inner size " + std::to_string(w.width()) + "x" + std::to_string(w.height()));
  EXPECT_EQ(w.C2()->x(), w.width() - PxX(60) - w.C2()->width()) << "button frame hugs the right edge";
  EXPECT_EQ(w.C1()->width(), w.C2()->x() - PxX(60) - w.C1()->x());
  EXPECT_EQ(w.Cont()->width(), w.width() - PxX(120));
  // A negative height (collapsed: the frame lies below the window) is refused and skipped.
  if (w.height() >= w.Cont()->y()) {
    EXPECT_EQ(w.Cont()->height(), w.height() - w.Cont()->y());
  }
  for (QWidget* line : w.InputLines()) EXPECT_EQ(line->width(), w.C1()->width() - PxX(180));
}

TEST_F(LayoutTest, LoadsCollapsedAndStartExpandsNewSearchCollapses) {
  F_SONDRL& w = Window();
  EXPECT_EQ(w.windowTitle(), "Suchen nach :");
  EXPECT_FALSE(w.ResultsShown());
  EXPECT_EQ(w.height(), CollapsedHeight(w));
  EXPECT_EQ(w.C1()->frameShape(), QFrame::NoFrame) << "frames lose their borders at load";
  EXPECT_EQ(w.C2()->frameShape(), QFrame::NoFrame);
  ExpectFramesFollow(w);

  w.ArrangeWindow(ArrangeMode::Expand);
  Settle();
  EXPECT_TRUE(w.ResultsShown());
  EXPECT_EQ(w.height(), PxY(6420));
  ExpectFramesFollow(w);
  // Results frame: list on top, status line 60 twips above the bottom, picture in the corner.
  QWidget* cont = w.Cont();
  EXPECT_EQ(w.lblStat()->y(), cont->height() - w.lblStat()->height() - PxY(60));
  EXPECT_EQ(w.lvErg()->geometry(), QRect(0, 0, cont->width(), w.lblStat()->y() - PxY(60)));
  EXPECT_EQ(w.imgE()->geometry().bottomRight(), QPoint(cont->width() - 1, cont->height() - 1));

  w.cmdNew()->click();
  Settle();
  EXPECT_FALSE(w.ResultsShown());
  EXPECT_EQ(w.height(), CollapsedHeight(w));
}

TEST_F(LayoutTest, SizesBelowTheMinimumSnapBackInBothForms) {
  F_SONDRL& w = Window();
  ASSERT_GE(w.MinimumWidthTwips(), 7488);
  const int minWidth = PxX(w.MinimumWidthTwips() - w.NonClientWidth());
  struct Case {
    ArrangeMode mode;
    double minHeight;
  } cases[] = {{ArrangeMode::Expand, 3912}, {ArrangeMode::Collapse, 2628}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    w.ArrangeWindow(c.mode);
    Settle();
    w.resize(100, 40);
    Settle();
    EXPECT_EQ(w.width(), minWidth);
    EXPECT_EQ(w.height(), PxY(c.minHeight - w.NonClientHeight()));
    ExpectFramesFollow(w);
  }
  // Wider than the design: the inputs grow with the window.
  w.ArrangeWindow(ArrangeMode::Expand);
  w.resize(minWidth + 300, PxY(6420));
  Settle();
  ExpectFramesFollow(w);
  EXPECT_EQ(w.width(), minWidth + 300);
}

TEST_F(LayoutTest, OnlyTheExpandedFormStaysMaximized) {
  F_SONDRL& w = Window();
  w.showMaximized();
  Settle();
  EXPECT_FALSE(w.isMaximized()) << "the collapsed form cannot be maximized";
  w.ArrangeWindow(ArrangeMode::Expand);
  w.showMaximized();
  Settle();
  EXPECT_TRUE(w.isMaximized());
  w.cmdNew()->click();  // New search first returns a maximized window to its normal state
  Settle();
  EXPECT_FALSE(w.isMaximized());
  EXPECT_FALSE(w.ResultsShown());
}

// Start in a maximized window shows the results in the room it has: it stays maximized, its size
// unchanged, and the frames fill it.
TEST_F(LayoutTest, StartKeepsAMaximizedWindowMaximized) {
  TestDir tree;
  tree.File("f/a.txt", "x");
  F_SONDRL& w = Window();
  Search("*.txt", tree.Path("f"));
  Settle();
  w.showMaximized();
  Settle();
  ASSERT_TRUE(w.isMaximized());
  const QSize maximized = w.size();
  ASSERT_GT(maximized.height(), PxY(6420)) << "the screen is higher than the expanded form";
  Search("*.txt", tree.Path("f"));
  Settle();
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(w.size(), maximized);
  EXPECT_EQ(Rows().size(), 1u);
  ExpectFramesFollow(w);
  // Not maximized, Start gives the window the expanded height as before.
  w.showNormal();
  Settle();
  w.resize(w.width(), PxY(5000));
  Settle();
  Search("*.txt", tree.Path("f"));
  Settle();
  EXPECT_EQ(w.height(), PxY(6420));
}

// New search from a maximized window gives back the place and width the window had before it was
// maximized, with the collapsed height.
TEST_F(LayoutTest, NewSearchFromMaximizedGivesBackTheNormalPlaceAndWidth) {
  F_SONDRL& w = Window();
  w.ArrangeWindow(ArrangeMode::Expand);
  Settle();
  w.setGeometry(QRect(QPoint(130, 90), QSize(w.width() + 200, w.height() + 40)));
  Settle();
  const QRect normal = w.geometry();
  w.showMaximized();
  Settle();
  ASSERT_TRUE(w.isMaximized());
  ASSERT_NE(w.geometry(), normal);
  w.cmdNew()->click();
  Settle();
  EXPECT_FALSE(w.isMaximized());
  EXPECT_EQ(w.geometry().topLeft(), normal.topLeft());
  EXPECT_EQ(w.width(), normal.width());
  EXPECT_EQ(w.height(), CollapsedHeight(w));
}

// The design size 7470 x 6645 is the outer size, frame included. The frame is measured once the
// window is shown (before, the window system has not told it) and the minimum sizes come from it.
TEST_F(LayoutTest, TheFrameIsMeasuredWhenShownAndTheMinimumSizesComeFromIt) {
  F_SONDRL& w = Window();
  const QRect outer = w.frameGeometry();
  ASSERT_GT(outer.height(), w.height()) << "the platform draws a frame";
  EXPECT_EQ(w.NonClientHeight(), std::lround(PixelsToTwipsY(outer.height() - w.height())));
  EXPECT_EQ(w.NonClientWidth(), std::lround(PixelsToTwipsX(outer.width() - w.width())));
  EXPECT_EQ(w.minimumWidth(), PxX(w.MinimumWidthTwips() - w.NonClientWidth()));
  EXPECT_EQ(w.minimumHeight(), PxY(2628 - w.NonClientHeight()));
  // The outer design width lies below the minimum: the loaded window has the minimum outer width.
  EXPECT_EQ(w.width(), PxX(w.MinimumWidthTwips() - w.NonClientWidth()));
  w.ArrangeWindow(ArrangeMode::Expand);
  Settle();
  EXPECT_EQ(w.minimumHeight(), PxY(3912 - w.NonClientHeight()));
  EXPECT_EQ(w.height(), PxY(6420)) << "expanded: the outer height is the frame plus 6420";
}

// The directory reader shows its 32 x 32 picture in the button frame and takes back the picture's
// size whatever it is resized to.
TEST_F(LayoutTest, TheDirectoryReaderShowsItsPictureAtItsOwnSize) {
  F_SONDRL& w = Window();
  QLabel* ad = w.ADView();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->parentWidget(), w.C2());
  EXPECT_TRUE(ad->isVisible());
  ASSERT_FALSE(ad->pixmap().isNull());
  EXPECT_EQ(ad->pixmap().size(), QSize(32, 32));
  const QSize own(PxX(480), PxY(480));
  EXPECT_EQ(ad->size(), own);
  for (QSize other : {QSize(5, 90), QSize(200, 200), QSize(0, 0)}) {
    ad->resize(other);
    Settle();
    EXPECT_EQ(ad->size(), own) << other.width() << "x" << other.height();
  }
}

// The small buttons that show or hide a pane sit in a row below the pictures of the button frame:
// each lies within the frame and covers no other control of it, and a pressed one looks pressed.
TEST_F(LayoutTest, ThePaneButtonsCoverNothingAndShowWhenTheyArePressed) {
  F_SONDRL& w = Window();
  for (QPushButton* button : {w.cmdPlaces(), w.cmdConditions()}) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_EQ(button->parentWidget(), w.C2());
    EXPECT_TRUE(w.C2()->rect().contains(button->geometry()));
    for (QWidget* other : w.C2()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == button || !other->isVisible()) continue;
      SCOPED_TRACE(other->objectName().toStdString());
      EXPECT_FALSE(other->geometry().intersects(button->geometry()));
    }
    EXPECT_FALSE(button->geometry().intersects(w.ADView()->geometry())) << "the reader's folder picture";
    EXPECT_FALSE(button->geometry().intersects(w.Image1()->geometry()));

    // Pressed, most of the button changes colour: the state shows at a glance, not as a shade.
    ASSERT_TRUE(button->isCheckable());
    button->setChecked(false);
    const QImage up = button->grab().toImage();
    button->setChecked(true);
    const QImage down = button->grab().toImage();
    ASSERT_EQ(up.size(), down.size());
    int changed = 0;
    for (int y = 0; y < up.height(); ++y)
      for (int x = 0; x < up.width(); ++x) {
        const QColor a = up.pixelColor(x, y), b = down.pixelColor(x, y);
        changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120;
      }
    EXPECT_GT(changed * 2, up.width() * up.height()) << changed << " of " << up.width() * up.height();
    button->setChecked(false);
  }
}

// The pane "Weitere Bedingungen" lies below the input and button frames and above the results
// frame, covering none of them nor any of their controls, with its own controls inside it and
// apart. Shown, it makes every height of the window 1548 twips more (pane 1500, gap 48): the
// collapsed form, the expanded form and both minimums; hidden, they are as before.
TEST_F(LayoutTest, TheConditionsPaneCoversNoControlAndEveryHeightGrowsByItsRoom) {
  F_SONDRL& w = Window();
  QWidget* pane = w.findChild<QWidget*>("Bedingungen");
  ASSERT_NE(pane, nullptr);
  const int room = PxY(1500) + PxY(48);
  ASSERT_GE(PxY(1500), pane->minimumSizeHint().height()) << "the window's font needs more than the design";
  struct Form {
    ArrangeMode mode;
    double minHeight;
  } forms[] = {{ArrangeMode::Collapse, 2628}, {ArrangeMode::Expand, 3912}};
  for (const Form& form : forms) {
    SCOPED_TRACE(static_cast<int>(form.mode));
    w.Conditions().SetWanted(false);
    w.ArrangeWindow(form.mode);
    Settle();
    const int height = w.height(), minimum = w.minimumHeight();
    EXPECT_EQ(minimum, PxY(form.minHeight - w.NonClientHeight()));
    w.Conditions().SetWanted(true);
    Settle();
    EXPECT_EQ(w.height(), height + room);
    EXPECT_EQ(w.minimumHeight(), minimum + room);
    w.ArrangeWindow(form.mode);  // Start and New search give the form its height with the pane
    Settle();
    EXPECT_EQ(w.height(), height + room);
    w.resize(100, 40);
    Settle();
    EXPECT_EQ(w.height(), minimum + room) << "the minimum holds";
    EXPECT_GE(pane->width(), pane->minimumSizeHint().width()) << "the narrowest window cuts no caption";
    w.ArrangeWindow(form.mode);
    Settle();
    ExpectFramesFollow(w);

    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->geometry(), QRect(w.Cont()->x(), PxY(2280), w.Cont()->width(), PxY(1500)));
    EXPECT_EQ(w.Cont()->y(), PxY(2280) + room);
    for (QWidget* frame : {static_cast<QWidget*>(w.C1()), static_cast<QWidget*>(w.C2()),
                           static_cast<QWidget*>(w.Cont())}) {
      SCOPED_TRACE(frame->objectName().toStdString());
      EXPECT_FALSE(frame->geometry().intersects(pane->geometry()));
    }
    const QList<QWidget*> own = pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(own.size(), 10) << "five captions and five fields";
    for (QWidget* control : own) {
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_TRUE(pane->rect().contains(control->geometry()));
      for (QWidget* other : own) {
        if (other != control) {
          EXPECT_FALSE(other->geometry().intersects(control->geometry()));
        }
      }
    }

    w.Conditions().SetWanted(false);
    Settle();
    EXPECT_EQ(w.height(), height);
    EXPECT_EQ(w.minimumHeight(), minimum);
    EXPECT_EQ(w.Cont()->y(), PxY(2280));
  }
}

// "Geändert am" shows its whole "DD-MM-YYYY  HH:NN:SS" within the column.
TEST_F(LayoutTest, TheTimeColumnIsWideEnoughForItsText) {
  TestDir tree;
  tree.File("f/a.txt", "x");
  Search("*.txt", tree.Path("f"));
  ASSERT_EQ(Rows().size(), 1u);
  F_SONDRL& w = Window();
  const QString time = w.lvErg()->ListItems().Item(1).SubItem(4);
  ASSERT_EQ(time.size(), 20) << time.toStdString();
  const int margins = 2 * (w.lvErg()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w.lvErg()) + 1);
  EXPECT_GE(w.lvErg()->header()->sectionSize(4),
            QFontMetrics(w.lvErg()->font()).horizontalAdvance(time) + margins);
}

// The status line ends before the picture in the corner and shows a long folder with its middle
// left out, the start and the end in sight, at every width; the whole text stays the label's.
TEST_F(LayoutTest, TheStatusLineEndsBeforeThePictureAndLeavesOutTheMiddleOfALongFolder) {
  F_SONDRL& w = Window();
  w.ArrangeWindow(ArrangeMode::Expand);
  QString folder = QStringLiteral("/home/anfang");
  for (int i = 0; i < 40; ++i) folder += QStringLiteral("/mitte") + QString::number(i);
  folder += QStringLiteral("/ende/");
  w.lblStat()->setText(folder);
  const int minWidth = w.width();
  int shownBefore = 0;
  for (int width : {minWidth, minWidth + 300, minWidth + 900}) {
    SCOPED_TRACE(width);
    w.resize(width, w.height());
    Settle();
    window::StatusLine* status = w.lblStat();
    EXPECT_LE(status->geometry().right(), w.imgE()->x()) << "the line runs under the picture";
    EXPECT_GE(status->width(), w.imgE()->x() - PxX(120)) << "the line takes the room up to the picture";
    const QString shown = status->ShownText();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/anfang/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/ende/"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_GT(shown.size(), shownBefore) << "a wider line shows more";
    shownBefore = static_cast<int>(shown.size());
    EXPECT_EQ(status->text(), folder);
  }
  // A text that fits is shown whole; a line break is shown as its mark.
  w.lblStat()->setText(QStringLiteral("12 Dateien gefunden"));
  EXPECT_EQ(w.lblStat()->ShownText(), QStringLiteral("12 Dateien gefunden"));
  w.lblStat()->setText(QStringLiteral("/tmp/zwei\nzeilen/"));
  EXPECT_EQ(w.lblStat()->ShownText(), QString::fromUtf8("/tmp/zwei⏎zeilen/"));
}

// A window wider than the columns need gives its room to the folder, name and type columns, the
// folder column the most; at the narrower width again they have their first widths.
TEST_F(LayoutTest, AWiderWindowGivesItsRoomToTheColumnsTheFolderColumnMost) {
  TestDir tree;
  tree.File("f/a.txt", "x");
  Search("*.txt", tree.Path("f"));
  F_SONDRL& w = Window();
  QHeaderView* header = w.lvErg()->header();
  auto widths = [&] {
    std::vector<int> sizes;
    for (int c = 0; c < header->count(); ++c) sizes.push_back(header->sectionSize(c));
    return sizes;
  };
  const std::vector<int> first = widths();
  ASSERT_EQ(first.size(), 6u);
  const int designWidth = w.width();
  const int columns = std::accumulate(first.begin(), first.end(), 0);
  ASSERT_GT(columns, w.lvErg()->viewport()->width()) << "at the design size the columns overflow";

  w.resize(designWidth + (columns - w.lvErg()->viewport()->width()) + 400, w.height());
  Settle();
  const std::vector<int> wide = widths();
  EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), w.lvErg()->viewport()->width()) << "no room left empty";
  const int name = wide[0] - first[0], folder = wide[1] - first[1], type = wide[3] - first[3];
  EXPECT_GT(name, 0);
  EXPECT_GT(type, 0);
  EXPECT_GT(folder, name);
  EXPECT_GT(folder, type);
  EXPECT_EQ(name + folder + type, 400);
  for (int c : {2, 4, 5}) EXPECT_EQ(wide[static_cast<size_t>(c)], first[static_cast<size_t>(c)]) << c;

  w.resize(designWidth, w.height());
  Settle();
  EXPECT_EQ(widths(), first);
}

}  // namespace

namespace {

// Every control carries its stored design: place and size in twips within its parent, caption,
// state and tool tip.
TEST_F(LayoutTest, ControlsCarryTheirStoredDesign) {
  F_SONDRL& w = Window();
  struct Case {
    QWidget* control;
    QWidget* parent;
    QRect twips;
    const char* caption;
  } cases[] = {
      {w.chkSubDir(), w.C1(), {60, 1200, 2952, 192}, "Untergeordnete Ordner einbeziehen"},
      {w.chkBin(), w.C1(), {3300, 1200, 2172, 192}, "Gross/Kleinschreibung"},
      {w.optA(0), w.C1(), {60, 1500, 1572, 192}, "normaler Text"},
      {w.optA(1), w.C1(), {1740, 1500, 1152, 192}, "Unicode"},
      {w.optA(2), w.C1(), {3000, 1500, 1152, 192}, "HEX-Wert"},
      {w.optA(3), w.C1(), {4260, 1500, 1212, 192}, "Ascii-Wert"},
      {w.chkDocuments(), w.C1(), {60, 1800, 2952, 192}, "In Dokumenten"},
      {w.chkArchives(), w.C1(), {3300, 1800, 2172, 192}, "In Archiven"},
      // The input frame has a row for the two boxes below the text options; the results frame
      // starts that much lower. Their widths (and its height) follow the window.
      {w.C1(), &w, {60, 60, -1, 2172}, nullptr},
      {w.Cont(), &w, {60, 2280, -1, -1}, nullptr},
      {w.cmdStart(), w.C2(), {60, 60, 1452, 372}, "&Starten"},
      {w.cmdStop(), w.C2(), {60, 480, 1452, 372}, "&Anhalten"},
      {w.cmdNew(), w.C2(), {60, 900, 1452, 372}, "&Neue Suche"},
      {w.cmdS(), w.C2(), {1140, 1440, 375, 315}, "S"},
      {w.cmdPlaces(), w.C2(), {60, 1860, 255, 255}, "F"},
      {w.cmdConditions(), w.C2(), {375, 1860, 255, 255}, "B"},
      {w.Image1(), w.C2(), {540, 1320, 480, 480}, nullptr},
      {w.txtFnam(), w.C1(), {60, 60, -1, -1}, nullptr},
      {w.txtpat(), w.C1(), {60, 420, -1, -1}, nullptr},
      {w.txtsfor(), w.C1(), {60, 780, -1, -1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    EXPECT_EQ(c.control->parentWidget(), c.parent);
    // Check boxes and option buttons may grow to show their caption in a wider font, and move
    // right where the one to their left grew.
    if (c.control->inherits("QCheckBox") || c.control->inherits("QRadioButton")) {
      EXPECT_GE(c.control->x(), PxX(c.twips.x()));
      EXPECT_EQ(c.control->y(), PxY(c.twips.y()));
    } else {
      EXPECT_EQ(c.control->pos(), QPoint(PxX(c.twips.x()), PxY(c.twips.y())));
    }
    if (c.twips.width() > 0) {
      EXPECT_GE(c.control->width(), PxX(c.twips.width()));
    }
    if (c.twips.height() > 0) {
      EXPECT_EQ(c.control->height(), PxY(c.twips.height()));
    }
    if (c.caption) {
      EXPECT_EQ(qobject_cast<QAbstractButton*>(c.control)->text(), c.caption);
    }
  }
  EXPECT_TRUE(w.chkSubDir()->isChecked());
  EXPECT_FALSE(w.chkBin()->isChecked());
  EXPECT_TRUE(w.optA(0)->isChecked());
  EXPECT_TRUE(w.chkDocuments()->isChecked());
  EXPECT_FALSE(w.chkArchives()->isChecked());
  EXPECT_EQ(w.C2()->y(), PxY(60));
  EXPECT_EQ(w.C2()->height(), PxY(2172)) << "the button frame is as high as the input frame";
  EXPECT_FALSE(w.cmdStop()->isEnabled());
  EXPECT_EQ(w.cmdS()->toolTip(), "Dateiliste speichern...");
  EXPECT_FALSE(w.Image1()->pixmap().isNull());
  EXPECT_FALSE(w.imgE()->pixmap().isNull());
  EXPECT_FALSE(w.windowIcon().isNull());
  const std::pair<CBLineIn*, const char*> lines[] = {
      {w.txtFnam(), "Name :"}, {w.txtpat(), "Suchen in :"}, {w.txtsfor(), "Enthaltener Text :"}};
  for (const auto& [line, caption] : lines) EXPECT_EQ(line->Caption(), caption);
  // Label, text and button of all three lines in the window's 8.25 font; the text history's editor
  // too.
  for (const auto& [line, caption] : lines) {
    SCOPED_TRACE(caption);
    QWidget* editor = Editor(line);
    for (QWidget* part : {editor, static_cast<QWidget*>(editor->findChild<QLineEdit*>())}) {
      if (!part) continue;
      EXPECT_EQ(part->font().family(), w.font().family()) << part->metaObject()->className();
      EXPECT_DOUBLE_EQ(part->font().pointSizeF(), 8.25);
    }
    EXPECT_DOUBLE_EQ(line->LabelFont().pointSizeF(), 8.25);
    EXPECT_DOUBLE_EQ(line->ButtonFont().pointSizeF(), 8.25);
  }
  EXPECT_EQ(w.txtFnam()->CommandStyle(), 4);
  EXPECT_EQ(w.txtpat()->CommandStyle(), 3);
  EXPECT_EQ(w.txtpat()->DlgPathCaption(),
            "Wählen Sie den Ordner in dem der gewählte Begriff gesucht werden soll :");
  EXPECT_EQ(w.txtsfor()->ControlStyle(), 1);
  EXPECT_EQ(w.txtsfor()->ComboLines(), 32);
  EXPECT_FALSE(w.txtsfor()->ButtonShow());
  EXPECT_TRUE(w.AD().IncludeSubDirs());
  EXPECT_EQ(w.AD().ReadType(), 0);
  EXPECT_TRUE(w.AD().ShowStatus());
  // The popup's first element is "@" in the design; the recent-folders object redraws it at load.
  EXPECT_EQ(window::LoadWindowDesign().Get("mnuPat(1).Caption"), "@");
  EXPECT_EQ(w.mnuPat().Caption(1), "&1: ");
}

// Check boxes, option buttons and the history lists (the text history and the recent folders)
// have the font of the other controls. A caption that needs more room than the design gave it
// shows whole: its control grows, the ones to its right move along, and the window is never so
// narrow that the input frame cuts one off.
TEST_F(LayoutTest, OptionsAndHistoryListsHaveTheFontOfTheOtherControls) {
  F_SONDRL& w = Window();
  const QFont font = Editor(w.txtFnam())->font();
  ASSERT_DOUBLE_EQ(font.pointSizeF(), 8.25);
  const std::vector<QWidget*> rows[] = {{w.chkSubDir(), w.chkBin()},
                                        {w.optA(0), w.optA(1), w.optA(2), w.optA(3)},
                                        {w.chkDocuments(), w.chkArchives()}};
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      QWidget* control = row[i];
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_EQ(control->font(), font);
      EXPECT_GE(control->width(), control->sizeHint().width()) << "the caption is cut";
      EXPECT_LE(control->geometry().right(), w.C1()->width() - 1) << "the frame cuts the caption";
      if (i > 0) {
        EXPECT_GT(control->x(), row[i - 1]->geometry().right()) << "covers its left neighbour";
      }
    }
  }
  EXPECT_EQ(w.txtsfor()->ComboControl()->view()->font(), font);
  EXPECT_EQ(w.mnuPOP()->font(), font);
}

TEST(WindowDesignTest, AMissingDesignGivesEmptyValues) {
  EXPECT_TRUE(window::LoadWindowDesign("/no/such/design").Values().empty());
}

}  // namespace
