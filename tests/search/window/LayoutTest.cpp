// The window's two forms, its minimum sizes and the placement of the frames when the size changes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "search/window/F_SONDRL.h"
#include "platform/gui/ListView.h"
#include "search/window/PictureBox.h"
#include "tests/search/window/WindowFixture.h"

namespace {

int PxX(double twips) { return TwipsToPixelsX(twips); }
int PxY(double twips) { return TwipsToPixelsY(twips); }

class LayoutTest : public WindowFixture {};

// Where the frames and the result area go for a given inner size of the window.
void ExpectFramesFollow(F_SONDRL& w) {
  SCOPED_TRACE("inner size " + std::to_string(w.width()) + "x" + std::to_string(w.height()));
  EXPECT_EQ(w.C2()->x(), w.width() - PxX(60) - w.C2()->width()) << "button frame hugs the right edge";
  EXPECT_EQ(w.C1()->width(), w.C2()->x() - PxX(60) - w.C1()->x());
  EXPECT_EQ(w.Cont()->width(), w.width() - PxX(120));
  // A negative height (collapsed: the frame lies below the window) is refused and skipped.
  if (w.height() >= w.Cont()->y()) EXPECT_EQ(w.Cont()->height(), w.height() - w.Cont()->y());
  for (QWidget* line : w.InputLines()) EXPECT_EQ(line->width(), w.C1()->width() - PxX(180));
}

TEST_F(LayoutTest, LoadsCollapsedAndStartExpandsNewSearchCollapses) {
  F_SONDRL& w = Window();
  EXPECT_EQ(w.windowTitle(), "Suchen nach :");
  EXPECT_FALSE(w.ResultsShown());
  EXPECT_EQ(w.height(), w.C1()->y() + w.C1()->height() + PxY(60));
  EXPECT_EQ(w.C1()->frameShape(), QFrame::NoFrame) << "frames lose their borders at load";
  EXPECT_EQ(w.C2()->frameShape(), QFrame::NoFrame);
  ExpectFramesFollow(w);

  w.ArrangeWindow(1);
  Settle();
  EXPECT_TRUE(w.ResultsShown());
  EXPECT_EQ(w.height(), PxY(6120));
  ExpectFramesFollow(w);
  // Results frame: list on top, status line 60 twips above the bottom, picture in the corner.
  QWidget* cont = w.Cont();
  EXPECT_EQ(w.lblStat()->y(), cont->height() - w.lblStat()->height() - PxY(60));
  EXPECT_EQ(w.lvErg()->geometry(), QRect(0, 0, cont->width(), w.lblStat()->y() - PxY(60)));
  EXPECT_EQ(w.imgE()->geometry().bottomRight(), QPoint(cont->width() - 1, cont->height() - 1));

  w.cmdNew()->click();
  Settle();
  EXPECT_FALSE(w.ResultsShown());
  EXPECT_EQ(w.height(), w.C1()->y() + w.C1()->height() + PxY(60));
}

TEST_F(LayoutTest, SizesBelowTheMinimumSnapBackInBothForms) {
  F_SONDRL& w = Window();
  const int minWidth = PxX(7488 - w.NonClientWidth());
  struct Case {
    int mode;
    double minHeight;
  } cases[] = {{1, 3612}, {2, 2328}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    w.ArrangeWindow(c.mode);
    Settle();
    w.resize(100, 40);
    Settle();
    EXPECT_EQ(w.width(), minWidth);
    EXPECT_EQ(w.height(), PxY(c.minHeight - w.NonClientHeight()));
    ExpectFramesFollow(w);
  }
  // Wider than the design: the inputs grow with the window.
  w.ArrangeWindow(1);
  w.resize(minWidth + 300, PxY(6120));
  Settle();
  ExpectFramesFollow(w);
  EXPECT_EQ(w.width(), minWidth + 300);
}

TEST_F(LayoutTest, OnlyTheExpandedFormStaysMaximized) {
  F_SONDRL& w = Window();
  w.showMaximized();
  Settle();
  EXPECT_FALSE(w.isMaximized()) << "the collapsed form cannot be maximized";
  w.ArrangeWindow(1);
  w.showMaximized();
  Settle();
  EXPECT_TRUE(w.isMaximized());
  w.cmdNew()->click();  // New search first returns a maximized window to its normal state
  Settle();
  EXPECT_FALSE(w.isMaximized());
  EXPECT_FALSE(w.ResultsShown());
}

}  // namespace
