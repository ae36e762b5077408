// Events: typed keys with their order and by-reference codes, mouse on editors, caption and
// button, focus colours, dropped files.
#include <QAbstractItemView>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "lineinput/OleColor.h"
#include "tests/lineinput/cblinein/LineInputFixture.h"

namespace {

// Delivers synthetic key, input-method, focus and drop events straight to a child with sendEvent,
// so the tests need no real window system. It also reads back the active palette's text and base
// colours.
class EventsTest : public LineInputTest {
 protected:
  // A key typed into a child: press with its text, then release.
  void Type(QWidget* w, int key, const QString& text,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // An empty text models a key such as an arrow that produces no character.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  // Text an input method commits (a dead key, compose, IBus or fcitx), with an optional preedit.
  void Commit(QWidget* w, const QString& text, const QString& preedit = QString()) {
    // A preedit with an empty commit models a composition still in progress.
    QInputMethodEvent ev(preedit, {});
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
  }
  void Focus(QWidget* w, QEvent::Type type) {
    QFocusEvent ev(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &ev);
  }
  void Drop(QWidget* target, const QStringList& files, const QString& text = QString()) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    // URLs are set only when files are given and text only when text is given, so a text-only drop
    // carries no URLs.
    if (!urls.isEmpty()) mime.setUrls(urls);
    if (!text.isEmpty()) mime.setText(text);
    // Enter comes first so the target's drag acceptance runs before the drop, which reuses the
    // same mime data.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  QColor TextColor(QWidget* w) const { return w->palette().color(QPalette::Active, QPalette::Text); }
  QColor BaseColor(QWidget* w) const { return w->palette().color(QPalette::Active, QPalette::Base); }
};

TEST_F(EventsTest, OrderOfATypedKey) {
  EventLog log(li);
  Type(txt(), Qt::Key_A, "a");
  // Change from the edit falls between KeyPress and KeyUp.
  EXPECT_EQ(log.Take(), (Events{"KeyDown", "KeyPressBeforeCheck", "KeyPress", "Change", "KeyUp"}));
  EXPECT_EQ(li->Text(), "a");
  Type(txt(), Qt::Key_Left, "");  // no character: no KeyPress
  EXPECT_EQ(log.Take(), (Events{"KeyDown", "KeyUp"}));
}

TEST_F(EventsTest, CodesPassedByReference) {
  li->SetTextBoxStyle(1);
  std::vector<short> seen;
  QObject::connect(li, &CBLineIn::KeyPressBeforeCheck, [](short& k) { if (k == 'x') k = 'a'; });
  QObject::connect(li, &CBLineIn::KeyPress, [&](short& k) {
    seen.push_back(k);
    if (k == 'Q') k = 0;  // the host drops it
  });
  Type(txt(), Qt::Key_X, "x");
  Type(txt(), Qt::Key_Q, "q");
  Type(txt(), Qt::Key_Adiaeresis, "ä");
  // With text box style 1: the first handler turns x into a, which is uppercased, so KeyPress sees
  // 'A'. q arrives as 'Q' and is zeroed, so nothing is inserted. ä reaches KeyPress as 196 (Ä).
  EXPECT_EQ(seen, (std::vector<short>{'A', 'Q', 196}));
  EXPECT_EQ(li->Text(), "AÄ");
  // Committed text goes the same way, character by character.
  Commit(txt(), "xqü");
  // The commit "xqü" repeats that trace character by character, with ü arriving as 220.
  EXPECT_EQ(seen, (std::vector<short>{'A', 'Q', 196, 'A', 'Q', 220}));
  EXPECT_EQ(li->Text(), "AÄAÜ");
}

TEST_F(EventsTest, EveryTextEditorFiltersKeysAndCommittedText) {
  std::vector<short> codes;
  QObject::connect(li, &CBLineIn::KeyPress, [&](short& k) { codes.push_back(k); });
  li->SetTextBoxStyle(2);
  struct Case { int style; QWidget* editor; } cases[] = {{0, txt()}, {4, txi()}, {2, mem()}};
  for (const Case& c : cases) {
    li->SetControlStyle(c.style);
    li->SetText("");
    codes.clear();
    Type(c.editor, Qt::Key_A, "a");
    Type(c.editor, Qt::Key_1, "1");
    Commit(c.editor, "ä-b");
    EXPECT_EQ(li->Text(), "AÄB") << c.style;
    // Style 2 uppercases letters and turns any other character into 0 before KeyPress, so '1' and
    // '-' reach the host as 0 and are not inserted. This holds in txt, txi and mem alike.
    EXPECT_EQ(codes, (std::vector<short>{'A', 0, 196, 0, 'B'})) << c.style;
  }
}

TEST_F(EventsTest, CommittedTextRaisesTheKeyPressEventsOnly) {
  EventLog log(li);
  Commit(txt(), "", "´");  // a dead key waiting for its letter
  EXPECT_EQ(log.Take(), Events{});
  Commit(txt(), "éa");
  // A preedit alone raises nothing. A commit raises both KeyPress stages for each character and a
  // single Change for the whole string.
  EXPECT_EQ(log.Take(), (Events{"KeyPressBeforeCheck", "KeyPress", "KeyPressBeforeCheck",
                                "KeyPress", "Change"}));
  EXPECT_EQ(li->Text(), "éa");
}

TEST_F(EventsTest, AHeldKeyGivesOneKeyUp) {
  EventLog log(li);
  auto send = [&](QEvent::Type type, bool autoRepeat) {
    QKeyEvent ev(type, Qt::Key_A, Qt::NoModifier, "a", autoRepeat);
    QApplication::sendEvent(txt(), &ev);
  };
  // The window system repeats a held key as release and press pairs marked as repeats.
  send(QEvent::KeyPress, false);
  for (int i = 0; i < 2; ++i) {
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
  }
  send(QEvent::KeyRelease, false);
  // Every press, repeated or not, raises KeyDown and KeyPress, but repeated releases raise no
  // KeyUp. Three presses therefore give one KeyUp, at the end.
  EXPECT_EQ(log.Count("KeyDown"), 3u);
  EXPECT_EQ(log.Count("KeyPress"), 3u);
  EXPECT_EQ(log.Count("KeyUp"), 1u);
  EXPECT_EQ(log.Take().back(), "KeyUp");
  EXPECT_EQ(li->Text(), "aaa");
}

TEST_F(EventsTest, FilterReplacesAndRefusesTypedCharacters) {
  struct Case { int style; const char* mask; QString keys, text; } cases[] = {
      {7, "*", "1.5e3", "1,5e3"}, {2, "*", "a1-ä", "AÄ"}, {9, "AB", "AaBc", "AB"},
  };
  for (const Case& c : cases) {
    li->SetText("");
    li->SetTextBoxStyle(c.style);
    li->SetTextMask(c.mask);
    // The key code is the uppercase character's code, while the text keeps the case as typed.
    for (QChar ch : c.keys) Type(txt(), QChar(ch).toUpper().unicode(), QString(ch));
    // Style 7 replaces "." with ",". Style 9 with mask "AB" refuses the lowercase letters, so
    // "AaBc" leaves "AB".
    EXPECT_EQ(li->Text(), c.text) << c.style;
  }
  // Backspace passes every filter.
  Type(txt(), Qt::Key_Backspace, "\b");
  // After the style-9 case the text is "AB", so one backspace leaves "A".
  EXPECT_EQ(li->Text(), "A");
}

TEST_F(EventsTest, EnterPressesTheButtonInStyle0Only) {
  li->SetButtonClickOnEnter(true);
  li->SetCommandStyle(4);
  std::vector<short> codes;
  QObject::connect(li, &CBLineIn::KeyPress, [&](short& k) { codes.push_back(k); });
  EventLog log(li);
  Type(txt(), Qt::Key_Return, "\r");
  EXPECT_EQ(log.Take(), (Events{"KeyDown", "KeyPressBeforeCheck", "BeforeButtonClicked",
                                "ButtonClicked", "AfterButtonClicked",
                                "AfterButtonClickedFinished", "KeyPress", "KeyUp"}));
  // The click sequence runs between KeyPressBeforeCheck and KeyPress, and KeyPress still receives
  // 13.
  EXPECT_EQ(codes.back(), 13);

  li->SetButtonShow(false);
  Type(txt(), Qt::Key_Return, "\r");
  // With the button hidden, or in the style-4 editor txi, Enter raises only the key events.
  EXPECT_EQ(log.Take(), (Events{"KeyDown", "KeyPressBeforeCheck", "KeyPress", "KeyUp"}));

  li->SetButtonShow(true);
  li->SetControlStyle(4);
  Type(txi(), Qt::Key_Return, "\r");
  EXPECT_EQ(log.Take(), (Events{"KeyDown", "KeyPressBeforeCheck", "KeyPress", "KeyUp"}));
}

TEST_F(EventsTest, ComboKeysAreNotFiltered) {
  li->SetComboStyle(0);
  li->SetControlStyle(1);
  li->SetTextBoxStyle(11);  // digits only, for the text editors
  std::vector<short> codes;
  QObject::connect(li, &CBLineIn::ComboKeyPress, [&](short& k) {
    codes.push_back(k);
    if (k == 'z') k = 'y';
  });
  EventLog log(li);
  Type(cmb0(), Qt::Key_B, "b");
  Type(cmb0(), Qt::Key_Z, "z");
  EXPECT_EQ(codes, (std::vector<short>{'b', 'z'}));
  // Combo keys bypass text box style 11 and keep their case. The code the handler leaves is what
  // gets inserted, so z becomes y.
  EXPECT_EQ(li->Text(), "by");
  EXPECT_EQ(log.Take(), (Events{"ComboKeyPress", "Change", "ComboKeyPress", "Change"}));
  Commit(cmb0(), "äz");
  // Committed text takes the same path, with ä as 228.
  EXPECT_EQ(codes, (std::vector<short>{'b', 'z', 228, 'z'}));
  EXPECT_EQ(li->Text(), "byäy");
}

TEST_F(EventsTest, ComboItemPickedRaisesChangeThenClick) {
  li->SetComboStyle(2);
  li->SetControlStyle(1);
  li->AddItem("eins");
  li->SetMultiStringGrey(true);
  EventLog log(li);
  cmb2()->setCurrentIndex(0);
  // activated is emitted by hand because setCurrentIndex alone does not emit it.
  emit cmb2()->activated(0);
  EXPECT_EQ(log.Take(), (Events{"Change", "Click"}));
  // A pick from the list turns MultiStringGrey off.
  EXPECT_FALSE(li->MultiStringGrey());
}

TEST_F(EventsTest, BrowsingAClosedComboRaisesChangeButNoClick) {
  EventLog log(li);
  for (int comboStyle : {0, 2}) {
    li->SetComboStyle(comboStyle);
    li->SetControlStyle(1);
    for (const char* item : {"a", "b", "c", "d", "e"}) li->AddItem(item);
    QComboBox* combo = li->ComboControl();
    log.Take();
    for (int i = 0; i < 3; ++i) QTest::keyClick(combo, Qt::Key_Down);
    // Three downs from no selection land on "c".
    EXPECT_EQ(li->Text(), "c");
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(li->Text(), "b");
    // One wheel notch downward, with an angle delta of -120.
    QWheelEvent wheelDown(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheelDown);
    EXPECT_EQ(li->Text(), "c");
    EXPECT_EQ(log.Take(), Events(5, "Change")) << comboStyle;
    // Switching the combo style empties its list, so each pass counts its own five items.
    EXPECT_EQ(li->ListCount(), 5);
  }
}

TEST_F(EventsTest, APickFromTheOpenedComboListIsAClick) {
  li->SetComboStyle(0);
  li->SetControlStyle(1);
  for (const char* item : {"a", "b", "c"}) li->AddItem(item);
  QComboBox* combo = li->ComboControl();
  QAbstractItemView* list = combo->view();
  EventLog log(li);
  // Enter on an entry of the opened list, then a mouse click on one.
  combo->showPopup();
  list->setCurrentIndex(combo->model()->index(2, 0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  // Enter in the opened list closes it and raises Change and Click. A mouse click does the same.
  EXPECT_EQ(li->Text(), "c");
  combo->showPopup();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(combo->model()->index(0, 0)).center());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(li->Text(), "a");
  EXPECT_EQ(log.Count("Change"), 2u);
  EXPECT_EQ(log.Count("Click"), 2u);

  // Enter in the closed box confirms a typed entry's text, which Qt takes as that entry's pick.
  li->SetText("b");
  log.Take();
  QTest::keyClick(combo, Qt::Key_Return);
  // "b" is item 1 of a, b, c.
  EXPECT_EQ(li->ListIndex(), 1);
  EXPECT_EQ(log.Count("Click"), 1u);
}

TEST_F(EventsTest, MouseOnTheEditorCaptionAndButton) {
  EventLog log(li);
  QTest::mouseClick(txt(), Qt::LeftButton);
  EXPECT_EQ(log.Take(), (Events{"MouseDown", "MouseUp", "Click"}));
  QTest::mouseDClick(txt(), Qt::LeftButton);
  EXPECT_EQ(log.Count("DblClick"), 1u);
  log.Take();

  QTest::mouseClick(lbl(), Qt::RightButton, Qt::ShiftModifier);
  // A right click on the caption raises LabelPopMenu between down and up, and no LabelClick.
  EXPECT_EQ(log.Take(), (Events{"LabelMouseDown", "LabelPopMenu", "LabelMouseUp"}));
  QTest::mouseClick(lbl(), Qt::LeftButton);
  EXPECT_EQ(log.Take(), (Events{"LabelMouseDown", "LabelMouseUp", "LabelClick"}));

  short button = 0, shift = 0;
  QObject::connect(li, &CBLineIn::ButtonRightClick,
                   [&](short& b, short& s, float&, float&) { button = b, shift = s; });
  li->SetCommandStyle(4);
  QTest::mouseClick(cmd(), Qt::LeftButton, Qt::ControlModifier);
  // ButtonRightClick reports the codes for any button on cmd: left is 1 and Control is 2, and the
  // left click still runs the command.
  EXPECT_EQ(button, 1);
  EXPECT_EQ(shift, 2);
  EXPECT_EQ(log.Count("ButtonClicked"), 1u);
  QTest::mouseClick(cmd(), Qt::MiddleButton);
  // The middle button reports 4.
  EXPECT_EQ(button, 4);

  // Mouse values are the child's own pixels.
  float x = 0, y = 0;
  QObject::connect(li, &CBLineIn::MouseDown, [&](short&, short&, float& mx, float& my) { x = mx, y = my; });
  li->SetControlStyle(2);
  QTest::mousePress(mem()->viewport(), Qt::LeftButton, {}, QPoint(7, 9));
  // The press lands on the viewport, so its offset within mem is added.
  EXPECT_FLOAT_EQ(x, 7 + mem()->viewport()->x());
  EXPECT_FLOAT_EQ(y, 9 + mem()->viewport()->y());
}

TEST_F(EventsTest, FocusColoursWithMultiStringGrey) {
  li->SetTextForeColor(0x0000FF);
  li->SetTextBackColor(0xFFFFFF);
  li->SetBackColor(0x808000);
  li->SetText("Muster");
  li->SetMultiStringGrey(true);
  const QColor grey = ResolveOleColor(0x808000);
  // Under MultiStringGrey, an unfocused editor shows the control's back colour for both text and
  // base.
  EXPECT_EQ(TextColor(txt()), grey);  // the layout pass applied the not-focused colours
  EXPECT_EQ(BaseColor(txt()), grey);
  EventLog log(li);
  Focus(txt(), QEvent::FocusIn);
  EXPECT_EQ(TextColor(txt()), ResolveOleColor(0x0000FF));
  EXPECT_EQ(BaseColor(txt()), ResolveOleColor(0xFFFFFF));
  Focus(txt(), QEvent::FocusOut);
  EXPECT_EQ(TextColor(txt()), grey);
  EXPECT_EQ(log.Take(), (Events{"GotFocusText", "LostFocusText"}));
  Type(txt(), Qt::Key_X, "x");
  EXPECT_FALSE(li->MultiStringGrey());
  // Typing turns MultiStringGrey off, so the focused colours stay after focus is lost.
  EXPECT_EQ(TextColor(txt()), ResolveOleColor(0x0000FF));
}

TEST_F(EventsTest, FocusOperations) {
  // The host must be the active window, otherwise focusWidget does not report the children.
  QApplication::setActiveWindow(host.get());
  QLineEdit elsewhere(host.get());
  elsewhere.move(0, 200);
  elsewhere.show();
  li->SetComboStyle(0);
  struct Case { int style; QWidget* target; } cases[] = {
      {0, txt()}, {1, cmb0()}, {2, mem()}, {4, txi()}, {3, nullptr}, {5, nullptr},
  };
  for (const Case& c : cases) {
    li->SetControlStyle(c.style);
    elsewhere.setFocus();
    ASSERT_TRUE(elsewhere.hasFocus());
    li->SetTextFocus();
    // Styles without a text editor leave the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), c.target ? c.target : &elsewhere) << c.style;
  }
  // A layout pass leaves the focus where it is.
  li->SetControlStyle(0);
  li->SetTextFocus();
  li->SetTextSilent("x");
  li->resize(350, li->height());
  EXPECT_TRUE(txt()->hasFocus());

  EventLog log(li);
  li->FireEventChange();
  li->SendChangeMsg();
  // FireEventChange and SendChangeMsg each raise exactly one Change.
  EXPECT_EQ(log.Take(), (Events{"Change", "Change"}));
}

TEST_F(EventsTest, DroppedFiles) {
  const QStringList three{"/d/a.txt", "/d/b.txt", "/d/c.txt"};
  EventLog log(li);
  Drop(txt(), three);
  // Without AllowDDMultiFiles only the first file is taken.
  EXPECT_EQ(txt()->text(), "/d/a.txt");
  EXPECT_EQ(log.Take(), Events{"Change"});
  li->SetAllowDDMultiFiles(true);
  Drop(txt(), three);
  EXPECT_EQ(txt()->text(), "/d/a.txt; /d/b.txt; /d/c.txt");

  Drop(txt(), {}, "nur Text");
  // A text-only drop leaves the text unchanged.
  EXPECT_EQ(txt()->text(), "/d/a.txt; /d/b.txt; /d/c.txt");

  Drop(anz(), three);
  // The display field anz also takes only the first file.
  EXPECT_EQ(anz()->text(), "/d/a.txt");
  log.Take();

  li->SetControlStyle(2);
  li->SetAppendOleDDFiles(true);
  Drop(mem()->viewport(), {"/d/1", "/d/2"});
  Drop(mem()->viewport(), {"/d/3", "/d/4"});
  // In mem each file goes on its own line. With AppendOleDDFiles the lines are added to the
  // existing text.
  EXPECT_EQ(mem()->toPlainText(), "/d/1\n/d/2\n/d/3\n/d/4\n");
  EXPECT_EQ(log.Take(), (Events{"Change", "Change"}));
  li->SetAppendOleDDFiles(false);
  Drop(mem()->viewport(), {"/d/5"});
  // With appending off, a drop replaces the whole text.
  EXPECT_EQ(mem()->toPlainText(), "/d/5\n");
  // txi refuses drops.
  EXPECT_FALSE(txi()->acceptDrops());
}

TEST_F(EventsTest, CheckBoxClickReportsItsState) {
  li->SetCheckboxShow(true);
  std::vector<bool> states;
  QObject::connect(li, &CBLineIn::CheckBoxChanged, [&](bool& v) {
    states.push_back(v);
    v = !v;  // no effect
  });
  chk()->click();
  chk()->click();
  // Starting checked, two clicks report false and then true. The handler's write to v changes
  // nothing, so Value ends true.
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  EXPECT_TRUE(li->Value());
}

}  // namespace
