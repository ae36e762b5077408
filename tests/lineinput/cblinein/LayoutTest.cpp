// The layout pass: every figure is checked against the control's own line height H.
#include <QLine>

#include "lineinput/LineInputParts.h"
#include "lineinput/OleColor.h"
#include "platform/core/Hooks.h"
#include "tests/lineinput/cblinein/LineInputFixture.h"

namespace {

// Each test starts from the fixture's 400-pixel-wide control and a button width of 32. The figures
// below use a 125-pixel caption column, a 4-pixel gap and the button: for example 400 - 125 - 32 -
// 4 = 239 for the editor width, and 400 - 32 = 368 for the button's left edge.
class LayoutTest : public LineInputTest {
 protected:
  void SetUp() override {
    LineInputTest::SetUp();
    // Fixing the width here keeps every expected button and editor figure independent of the
    // default button width.
    li->SetButtonWidth(32);
  }
  int CaptionHeight() const { return lbl()->sizeHint().height(); }
  // The value is floored, not truncated. Half(-3) gives -2, not -1, so a caption taller than the
  // row is placed the same way the layout places it.
  static int Half(int v) { return static_cast<int>(std::floor(v / 2.0)); }
};

// In style 0 the control is h + 2 high. The editor sits one pixel down, with the button to its
// right. The caption is centred in the full row height.
TEST_F(LayoutTest, Style0InA400PixelControl) {
  const int h = H();
  EXPECT_EQ(li->height(), h + 2);
  EXPECT_EQ(txt()->geometry(), QRect(125, 1, 400 - 125 - 36, h));
  EXPECT_EQ(cmd()->geometry(), QRect(368, 1, 32, h));
  EXPECT_EQ(lbl()->geometry(), QRect(0, Half(h + 2 - CaptionHeight()), 124, CaptionHeight()));
  EXPECT_TRUE(Shown(txt()));
  EXPECT_TRUE(Shown(cmd()));
  EXPECT_TRUE(Shown(lbl()));
  EXPECT_FALSE(Shown(chk()));
  EXPECT_FALSE(Shown(gry()));
}

// Style 1 is one pixel taller than style 0 and puts the combo at top 0, not 1. The hidden text box
// keeps its style 0 geometry.
TEST_F(LayoutTest, Style1IsOnePixelHigherWithTheComboAtTopZero) {
  li->SetComboStyle(0);
  li->SetControlStyle(1);
  const int h = H();
  EXPECT_EQ(li->height(), h + 3);
  EXPECT_EQ(cmb0()->geometry(), QRect(125, 0, 239, h));
  EXPECT_TRUE(Shown(cmb0()));
  EXPECT_FALSE(Shown(cmb2()));
  EXPECT_FALSE(Shown(txt()));
  // The text box keeps its place: it is the column hosts measure.
  EXPECT_EQ(txt()->geometry(), QRect(125, 1, 239, h));
}

// Inside the style 4 frame the button is placed at border + 275 - 30, which is its width 26 plus 4
// from the right. The separator line is drawn at 275 - 31 = 244. The inner editor gets 275 - 26 -
// 6 = 243 pixels.
TEST_F(LayoutTest, Style4ButtonInsideTheFrameWithSeparator) {
  li->SetButtonWidth(26);
  li->SetControlStyle(4);
  const int h = H();
  auto* frame = static_cast<InnerFieldFrame*>(con());
  const int b = frame->Border();
  EXPECT_EQ(con()->geometry(), QRect(125, 1, 275, h));
  EXPECT_EQ(cmd()->parentWidget(), con());
  EXPECT_EQ(cmd()->geometry(), QRect(b + 275 - 30, b, 26, h - 4));
  EXPECT_EQ(txi()->geometry(), QRect(b + 1, b + 1, 275 - 26 - 6, h));
  // ASSERT stops the test before LastLine() is read on a frame that recorded no line.
  ASSERT_GE(frame->LineCount(), 1u);
  EXPECT_EQ(frame->LastLine(), QLine(275 - 31, 0, 275 - 31, h - 4));
  EXPECT_EQ(frame->LastLineColor(), ResolveOleColor(CBLineIn::SystemColor(22)));
  EXPECT_TRUE(Shown(con()));
  EXPECT_TRUE(Shown(cmd()));
  EXPECT_FALSE(Shown(txt()));

  // Back to style 0: the button leaves the frame.
  li->SetControlStyle(0);
  // Leaving style 4 must move the button back to the control itself, or it would vanish with the
  // hidden frame.
  EXPECT_EQ(cmd()->parentWidget(), li);
  EXPECT_TRUE(Shown(cmd()));
  EXPECT_FALSE(Shown(con()));
}

// Style 2 takes the height it is given. The memo spans 100 - 2 = 98 pixels, while the caption
// stays centred on a single-line row of H() + 2.
TEST_F(LayoutTest, Style2FillsTheHeightWithTheCaptionOnTheFirstLine) {
  li->SetControlStyle(2);
  li->resize(400, 100);
  EXPECT_EQ(li->height(), 100);
  EXPECT_EQ(mem()->geometry(), QRect(125, 1, 239, 98));
  EXPECT_EQ(lbl()->y(), Half(H() + 2 - CaptionHeight()));
  EXPECT_TRUE(Shown(mem()));
  // The row's top is half the distance, halves to the even neighbour.
  struct Case { int distance, top; } cases[] = {{2, 1}, {3, 2}, {5, 2}, {6, 3}};
  for (const Case& c : cases) {
    li->SetTopDistance(c.distance);
    EXPECT_EQ(mem()->geometry(), QRect(125, c.top, 239, 100 - c.distance)) << c.distance;
  }
}

// The outline spans the 275 pixels right of the caption column and is 57 high in a 60-pixel
// control, and the button is hidden.
TEST_F(LayoutTest, Style5DrawsAnOutlineAndHidesTheButton) {
  li->SetControlStyle(5);
  li->resize(400, 60);
  EXPECT_EQ(shp()->geometry(), QRect(125, 1, 275, 57));
  EXPECT_TRUE(Shown(shp()));
  EXPECT_FALSE(Shown(cmd()));
  // The outline is drawn in the button shadow colour.
  const QRgb shadow = ResolveOleColor(CBLineIn::SystemColor(16)).rgb();
  // If the shadow colour resolved to black, the pixel checks could not tell the outline from a
  // default pen.
  ASSERT_NE(shadow, QColor(Qt::black).rgb());
  const QImage drawn = shp()->grab().toImage();
  // (0,0) and (274,56) are the outline's opposite corners inside the 275 x 57 widget.
  EXPECT_EQ(drawn.pixel(0, 0), shadow);
  EXPECT_EQ(drawn.pixel(274, 56), shadow);
}

// At 15 twips per pixel, 3000 twips are 200 pixels. The editor lands at 199 and the caption is 198
// wide, so the LabelWidth of 50 set just before does not decide the column.
TEST_F(LayoutTest, FixedBlockWidthInTwips) {
  platform::SetTwipsPerPixel(15, 15);
  li->SetLabelWidth(50);
  li->SetFixedBlockWidth(3000);
  EXPECT_EQ(txt()->x(), 199);
  EXPECT_EQ(lbl()->width(), 198);
}

// Without a button the editor's right edge is 399, the last pixel of the 400-wide control. Measure
// 1 then reports the control's right edge instead of a button position.
TEST_F(LayoutTest, WithoutButtonTheEditorReachesTheRightEdge) {
  li->SetButtonShow(false);
  EXPECT_EQ(txt()->geometry().right(), 399);
  EXPECT_FALSE(Shown(cmd()));
  int w1 = 1;
  EXPECT_EQ(li->CtlLeft(w1), li->x() + 400);
  EXPECT_EQ(li->ButtonControl(), nullptr);
}

// The offset of 20 moves both the caption (to 20) and the editor (125 + 20 = 145). The
// 8-pixel-high picture is centred on the caption: Half(CaptionHeight() - 8) below the caption's
// top.
TEST_F(LayoutTest, LeftOffsetMakesRoomForThePicture) {
  QPixmap picture(10, 8);
  picture.fill(Qt::red);
  li->SetLinePicture(picture);
  li->SetShowImage(true);
  li->SetLeftOffset(20);
  EXPECT_EQ(lbl()->x(), 20);
  EXPECT_EQ(txt()->x(), 145);
  EXPECT_EQ(img()->x(), 0);
  EXPECT_EQ(img()->y(), Half(CaptionHeight() - 8) + lbl()->y());
  EXPECT_TRUE(Shown(img()));
}

// The grey box stands in for the editor and is one pixel taller (H() + 1). The caption stays
// visible but disabled, and so does the button.
TEST_F(LayoutTest, GreyStateShowsOnlyTheDisabledCaptionAndAGreyBox) {
  li->SetGreyControl(true);
  EXPECT_TRUE(Shown(gry()));
  EXPECT_EQ(gry()->geometry(), QRect(125, 1, 239, H() + 1));
  EXPECT_FALSE(Shown(txt()));
  EXPECT_FALSE(lbl()->isEnabled());
  EXPECT_FALSE(cmd()->isEnabled());
  EXPECT_TRUE(Shown(lbl()));

  // Activating clears the grey state, so the editor comes back and the button is enabled again.
  li->SetActive(true);  // Enabled, then not grey
  EXPECT_FALSE(Shown(gry()));
  EXPECT_TRUE(Shown(txt()));
  EXPECT_TRUE(cmd()->isEnabled());

  // In style 4 the grey box is moved into the frame and is 2 pixels wider than the inner editor it
  // covers.
  li->SetControlStyle(4);
  li->SetActive(false);
  EXPECT_TRUE(Shown(con()));
  EXPECT_EQ(gry()->parentWidget(), con());
  EXPECT_TRUE(Shown(gry()));
  EXPECT_EQ(gry()->width(), txi()->width() + 2);
}

// Style 7 hides every editor kind, the frame and the outline, but keeps the height it was given.
TEST_F(LayoutTest, OtherStylesShowNoEditorAndKeepTheHeight) {
  li->SetControlStyle(7);
  li->resize(400, 50);
  EXPECT_EQ(li->height(), 50);
  for (QWidget* w : {static_cast<QWidget*>(txt()), static_cast<QWidget*>(cmb0()),
                     static_cast<QWidget*>(cmb2()), static_cast<QWidget*>(mem()),
                     static_cast<QWidget*>(anz()), static_cast<QWidget*>(con()), shp()})
    EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
  // The caption stands on the first line, not half above the control.
  EXPECT_EQ(lbl()->y(), Half(H() + 2 - CaptionHeight()));
}

// AutoSizeLabel sets the caption width to the caption's size hint plus 8. The editor column starts
// exactly there.
TEST_F(LayoutTest, AutoSizeLabelAddsEight) {
  li->SetCaption("Enthaltener Text :");
  const int natural = lbl()->sizeHint().width();
  li->AutoSizeLabel();
  EXPECT_EQ(li->LabelWidth(), natural + 8);
  EXPECT_EQ(txt()->x(), natural + 8);
}

// Each measure code gives a left and a width in pixels. Code 0 gives the editor's left plus the
// control's x of 10, and a width of 275. Code 5 gives 0 and 0. Code 99 gives 125 and 239 without
// adding the x offset.
TEST_F(LayoutTest, MeasuresForHostsInPixelsAndTwips) {
  li->move(10, 5);
  struct Case { int wdtyp; double left, width; } pixels[] = {
      {0, 10 + 125, 400 - 125}, {1, 10 + 368, 239}, {2, 0, 125}, {3, 0, 364},
      {4, 0, 400}, {10, 135, 0}, {99, 125, 239}, {5, 0, 0},
  };
  for (const Case& c : pixels) {
    int w = c.wdtyp;
    EXPECT_DOUBLE_EQ(li->CtlLeft(w), c.left) << c.wdtyp;
    EXPECT_DOUBLE_EQ(li->CTLWidth(w), c.width) << c.wdtyp;
  }
  // A host measuring in twips gets twips (pixel measures of 99 stay pixels).
  platform::SetTwipsPerPixel(15, 15);
  host->setProperty("ScaleMode", 1);
  int w0 = 0, w99 = 99, w2 = 2;
  EXPECT_DOUBLE_EQ(li->CtlLeft(w0), (10 + 125) * 15.0);
  EXPECT_DOUBLE_EQ(li->CTLWidth(w2), 125 * 15.0);
  EXPECT_DOUBLE_EQ(li->CtlLeft(w99), 125);
  host->setProperty("ScaleMode", 0);  // user-defined: twips
  EXPECT_DOUBLE_EQ(li->CTLWidth(w2), 125 * 15.0);
}

// A resize raises both redraw events, then Resize. Refresh raises only the two redraw events.
TEST_F(LayoutTest, LayoutPassEventsAndResize) {
  EventLog log(li, true);
  li->resize(300, li->height());
  EXPECT_EQ(log.Take(), (Events{"BeforeRedraw", "AfterRedraw", "Resize"}));
  li->Refresh();
  EXPECT_EQ(log.Take(), (Events{"BeforeRedraw", "AfterRedraw"}));
}

// A width of 0 is not taken literally. In style 0 the width stays 32; in style 4 it becomes H() -
// 4, the height of the button inside the frame.
TEST_F(LayoutTest, ButtonWidthZero) {
  li->SetButtonWidth(0);
  EXPECT_EQ(li->ButtonWidth(), 32);
  li->SetControlStyle(4);
  li->SetButtonWidth(0);
  EXPECT_EQ(li->ButtonWidth(), H() - 4);
}

// Picture types 1 to 15 each give a non-null 16 x 16 icon whose top-left pixel is fully
// transparent.
TEST_F(LayoutTest, ButtonPictures) {
  for (int type = 1; type <= 15; ++type) {
    li->SetPictureType(type);
    QPixmap shown = cmd()->icon().pixmap(16, 16);
    ASSERT_FALSE(shown.isNull()) << type;
    EXPECT_EQ(cmd()->iconSize(), QSize(16, 16));
    // The light grey background is removed by the mask colour.
    EXPECT_EQ(shown.toImage().pixelColor(0, 0).alpha(), 0) << type;
  }
  li->SetPictureType(3);
  qint64 clip = cmd()->icon().cacheKey();
  // The cache key shows the icon object itself is unchanged, not just its look.
  li->SetPictureType(16);  // no such picture: the button keeps its own
  EXPECT_EQ(cmd()->icon().cacheKey(), clip);
  // Type 0 uses the custom button picture. The icon stays null until SetButtonPicture provides
  // one.
  li->SetPictureType(0);  // the custom picture, none here
  EXPECT_TRUE(cmd()->icon().isNull());
  QPixmap custom(8, 8);
  custom.fill(Qt::blue);
  li->SetButtonPicture(custom);
  EXPECT_FALSE(cmd()->icon().isNull());
}

}  // namespace
