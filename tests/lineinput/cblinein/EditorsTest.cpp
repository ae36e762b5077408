// Text, selection and lists: which editor a get reads and a set writes, the combo list with item
// data and tags, the check box value, and the children handed to the host.
#include <QLocale>
#include <QTextCursor>

#include "tests/lineinput/cblinein/LineInputFixture.h"

namespace {

class EditorsTest : public LineInputTest {
 protected:
  void UseCombo(int comboStyle) {
    li->SetComboStyle(comboStyle);
    li->SetControlStyle(1);
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < li->ListCount(); ++i) items << li->List(i);
    return items;
  }
};

TEST_F(EditorsTest, TextGetReadsTheStyleEditorAndSetWritesAll) {
  li->SetText("abc");
  struct Case { int style; QString text; } cases[] = {
      {0, "abc"}, {2, "abc"}, {3, "abc"}, {4, "abc"}, {5, ""}, {6, ""},
  };
  for (const Case& c : cases) {
    li->SetControlStyle(c.style);
    EXPECT_EQ(li->Text(), c.text) << c.style;
  }
  // Typed into txi, the text of style 4 is txi's; TextBoxControl still hands out txt.
  li->SetControlStyle(4);
  txi()->setText("getippt");
  EXPECT_EQ(li->Text(), "getippt");
  EXPECT_EQ(li->TextBoxControl(), txt());
  EXPECT_EQ(txt()->text(), "abc");
}

TEST_F(EditorsTest, TextSetRaisesOneChangeOnlyWhenTheVisibleTextChanges) {
  EventLog log(li);
  li->SetText("");
  EXPECT_EQ(log.Take(), Events{});
  li->SetText("neu");
  EXPECT_EQ(log.Take(), Events{"Change"});
  li->SetText("neu");
  EXPECT_EQ(log.Take(), Events{});
  li->SetControlStyle(3);  // the display field raises none
  li->SetText("anders");
  EXPECT_EQ(log.Take(), Events{});
  li->SetControlStyle(2);
  li->SetText("mehr");
  EXPECT_EQ(log.Take(), Events{"Change"});
}

TEST_F(EditorsTest, TextSilentAndClearRaiseNothing) {
  UseCombo(0);
  li->SetText("kombi");
  EventLog log(li);
  li->SetTextSilent("still");
  EXPECT_EQ(li->Text(), "kombi");  // the combo is not written
  EXPECT_EQ(txt()->text(), "still");
  EXPECT_EQ(log.Take(), Events{});

  li->SetControlStyle(2);
  li->SetText("memo");
  log.Take();
  li->AddItem("x");
  li->SetEdited(true);
  li->Clear();
  EXPECT_EQ(log.Take(), Events{});
  EXPECT_EQ(mem()->toPlainText(), "");
  EXPECT_EQ(anz()->text(), "");
  EXPECT_EQ(cmb0()->count(), 0);
  EXPECT_EQ(cmb0()->currentText(), "");
  EXPECT_FALSE(li->Edited());
}

TEST_F(EditorsTest, SortedAddsAndInsertsLeaveTheSelection) {
  UseCombo(2);
  li->AddItem("b");
  li->AddItem("a");
  li->AddItem("C");
  EXPECT_EQ(Items(), (QStringList{"a", "b", "C"}));
  EXPECT_EQ(li->NewIndex(), 2);
  EXPECT_EQ(li->ListIndex(), -1);
  li->AddItem("z", 0);
  EXPECT_EQ(Items(), (QStringList{"z", "a", "b", "C"}));
  EXPECT_EQ(li->NewIndex(), 0);
  li->AddItem("weg", 9);  // beyond the end: refused
  EXPECT_EQ(li->ListCount(), 4);

  li->SetListIndex(2);
  EXPECT_EQ(li->Text(), "b");
  li->SetListIndex(4);  // outside the list: refused
  EXPECT_EQ(li->ListIndex(), 2);
  li->RemoveItem(-1);
  EXPECT_EQ(li->ListCount(), 4);
  li->RemoveItem(2);
  EXPECT_EQ(li->ListIndex(), -1);
  EXPECT_EQ(Items(), (QStringList{"z", "a", "C"}));

  // A list-only combo shows only texts of its items.
  li->SetText("a");
  EXPECT_EQ(li->ListIndex(), 1);
  li->SetText("fremd");
  EXPECT_EQ(li->Text(), "a");
}

TEST_F(EditorsTest, SortedAddsFollowTheLocalesAlphabet) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  UseCombo(0);
  for (const char* item : {"Zebra", "Äpfel", "Birne", "Öl", "apfel", "Ofen"})
    li->AddItem(QString::fromUtf8(item));
  EXPECT_EQ(Items(), (QStringList{"apfel", "Äpfel", "Birne", "Ofen", "Öl", "Zebra"}));
  // Swedish puts Ä and Ö after Z.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  UseCombo(2);
  for (const char* item : {"Äpple", "Zon", "Apa"}) li->AddItem(QString::fromUtf8(item));
  EXPECT_EQ(Items(), (QStringList{"Apa", "Zon", "Äpple"}));
  QLocale::setDefault(saved);
}

TEST_F(EditorsTest, ItemDataAndTagsShareOneField) {
  UseCombo(0);
  li->AddItem("eins");
  li->AddItem("zwei");
  li->SetItemTag(0, "x");
  li->SetItemTag(1, "y");
  EXPECT_EQ(li->ItemData(0), 1);
  EXPECT_EQ(li->ItemData(1), 2);
  li->SetItemData(1, 1);
  EXPECT_EQ(li->ItemTag(1).toString(), "x");
  EXPECT_FALSE(li->ItemTag(5).isValid());
  li->SetItemData(1, 99);  // a slot the store does not have
  EXPECT_FALSE(li->ItemTag(1).isValid());
  li->SetItemTag(1, "z");  // its data is not 0, so the slot is kept and nothing is stored
  EXPECT_EQ(li->ItemData(1), 99);
  li->SetListIndex(0);
  EXPECT_EQ(li->cid(), 1);
  li->SetControlStyle(0);
  EXPECT_EQ(li->cid(), 0);
}

TEST_F(EditorsTest, SelectingByTag) {
  UseCombo(2);
  for (const char* item : {"a", "b", "c", "d"}) li->AddItem(item);
  li->SetItemTag(1, " abc ");
  li->SetItemTag(3, "Ende");
  li->ListFocusItemTag("ABC");
  EXPECT_EQ(li->ListIndex(), -1);  // exact comparison
  li->SelectByItemTag("ABC");
  EXPECT_EQ(li->ListIndex(), 1);
  li->SelectByItemTag("ende");  // after items without a tag
  EXPECT_EQ(li->ListIndex(), 3);
  li->ListFocusItemTag(" abc ");
  EXPECT_EQ(li->ListIndex(), 1);
  li->SelectByItemTag("nichts");
  EXPECT_EQ(li->ListIndex(), 1);
}

TEST_F(EditorsTest, ValueOfAGreyedCheckBox) {
  chk()->setCheckState(Qt::PartiallyChecked);
  EXPECT_TRUE(li->Value());
  EXPECT_EQ(chk()->checkState(), Qt::Checked);
  li->SetValue(false);
  EXPECT_FALSE(li->Value());
}

TEST_F(EditorsTest, SelectionByStyle) {
  li->SetText("abcd");
  li->SetSelStart(1);
  li->SetSelLength(2);
  EXPECT_EQ(li->SelStart(), 1);
  EXPECT_EQ(li->SelLength(), 2);
  EXPECT_EQ(li->SelText(), "bc");
  li->SetSelText("X");
  EXPECT_EQ(li->Text(), "aXd");
  li->SetControlStyle(2);
  EXPECT_EQ(li->Text(), "aXd");  // mem got the same replacement
  li->SetControlStyle(3);
  EXPECT_EQ(li->SelStart(), 0);
  EXPECT_EQ(li->SelLength(), 0);
  EXPECT_EQ(li->SelText(), "");
}

TEST_F(EditorsTest, ChildrenForTheHost) {
  struct Case {
    int style;
    QWidget* textBox;
    QWidget* inner;
    QWidget* label;
  };
  li->SetComboStyle(0);
  const Case cases[] = {
      {0, txt(), txt(), nullptr}, {1, nullptr, cmb0(), nullptr}, {2, mem(), mem(), nullptr},
      {3, nullptr, lbl(), anz()}, {4, txt(), con(), nullptr},    {5, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    li->SetControlStyle(c.style);
    EXPECT_EQ(li->TextBoxControl(), c.textBox) << c.style;
    EXPECT_EQ(li->InnerControl(), c.inner) << c.style;
    EXPECT_EQ(li->LabelControl(), c.label) << c.style;
    EXPECT_EQ(li->ComboControl(), c.style == 1 ? cmb0() : nullptr) << c.style;
  }
  EXPECT_EQ(li->ButtonControl(), cmd());
}

TEST_F(EditorsTest, MaxLengthHoldsInTheMultiLineBoxToo) {
  li->SetControlStyle(2);
  li->SetMaxLength(5);
  EventLog log(li);
  li->SetText("abcdefgh");
  EXPECT_EQ(li->Text(), "abcde");
  EXPECT_EQ(log.Take(), Events{"Change"});
  QTextCursor c = mem()->textCursor();
  c.setPosition(2);
  mem()->setTextCursor(c);
  mem()->insertPlainText("XY");  // typed in the middle: what goes beyond is dropped there
  EXPECT_EQ(li->Text(), "abcde");
  EXPECT_EQ(log.Take(), Events{"Change"});
  li->SetMaxLength(3);
  EXPECT_EQ(li->Text(), "abc");
}

TEST_F(EditorsTest, StyleChangeEmptiesTheLists) {
  UseCombo(0);
  li->AddItem("x");
  li->SetComboStyle(2);
  EXPECT_EQ(li->ListCount(), 0);
  EXPECT_EQ(li->ComboControl(), cmb2());
  li->SetComboStyle(5);  // no such combo: the one in use stays
  EXPECT_EQ(li->ComboControl(), cmb2());
}

}  // namespace
