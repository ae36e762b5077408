// Properties: a new instance, loading, the round trip through the property store, bad stored
// values, change notifications and the host's ambient font and colours.
#include "lineinput/OleColor.h"
#include "platform/core/Hooks.h"
#include "platform/core/PropertyStore.h"
#include "tests/lineinput/cblinein/LineInputFixture.h"

namespace {

using platform::MemoryPropertyStore;

// These are all the keys WriteProperties is expected to write once every property differs from its
// default. The round-trip test checks both that each key is present and that the total count
// matches, so an added stored property must also be listed here.
const char* const kAllKeys[] = {
    "ControlStyle", "ComboStyle", "ComboLines", "LabelWidth", "FixedBlockWidth", "ButtonWidth",
    "ControlDistance", "TopDistance", "LeftOffset", "ButtonShow", "CheckboxShow", "GreyControl",
    "ShowImage", "LinePicture", "Caption", "LabelFont", "LabelForeColor", "LabelAlignment",
    "LabelToolTip", "BackColor", "ForeColor", "Value", "Text", "Font", "TextForeColor",
    "TextBackColor", "TextToolTip", "Locked", "PasswordChar", "MaxLength", "TextBoxStyle",
    "TextMask", "Alignment", "UseMnemonic", "Enabled", "ButtonCaption", "ButtonBackColor",
    "ButtonFont", "ButtonToolTip", "ButtonPicture", "PictureType", "ButtonMaskColor",
    "ButtonUseMaskColor", "CommandStyle", "ButtonClickOnEnter", "DlgFileType", "DlgFileExtension",
    "DlgOpenCaption", "DlgSaveCaption", "DlgPathCaption", "DlgFolderStyle", "DlgFolderNamesAsis",
    "DefaultFilename", "AutoAmbientChanges", "AppendOleDDFiles", "AllowDDMultiFiles", "CTLUseLng",
};

class PropertiesTest : public LineInputTest {
 protected:
  // The copy is parented to host but owned by the unique_ptr. Deleting a QObject removes it from
  // its parent, so host never deletes it a second time.
  std::unique_ptr<CBLineIn> Loaded(const MemoryPropertyStore& store) {
    auto other = std::make_unique<CBLineIn>(host.get());
    other->ReadProperties(store);
    return other;
  }
};

// A small solid picture, so both its size and a pixel colour can be compared after a round trip.
QPixmap Picture(Qt::GlobalColor color) {
  QPixmap p(6, 5);
  p.fill(color);
  return p;
}

// A control built directly and one read from an empty store must agree on every default checked in
// the loop. ButtonWidth is the exception.
TEST_F(PropertiesTest, NewInstanceAndLoadedInstance) {
  platform::SetTwipsPerPixel(15, 15);
  CBLineIn fresh(host.get());
  MemoryPropertyStore empty;
  auto loaded = Loaded(empty);
  for (CBLineIn* c : {&fresh, loaded.get()}) {
    EXPECT_EQ(c->LabelWidth(), 125);
    EXPECT_EQ(c->ControlDistance(), 4);
    EXPECT_EQ(c->TopDistance(), 2);
    EXPECT_EQ(c->ComboLines(), 8);
    EXPECT_EQ(c->ComboStyle(), 2);
    EXPECT_EQ(c->DlgFolderStyle(), 1);
    EXPECT_EQ(c->TextMask(), "*");
    EXPECT_EQ(c->Caption(), "Label : ");
    EXPECT_EQ(c->LabelAlignment(), 0);
    EXPECT_TRUE(c->Value());
    EXPECT_TRUE(c->ButtonShow());
    EXPECT_TRUE(c->Enabled());
    EXPECT_EQ(c->TextBackColor(), CBLineIn::SystemColor(5));
    EXPECT_EQ(c->ButtonMaskColor(), 0xC0C0C0u);
    EXPECT_EQ(c->DlgFileType(), "Textdatei");
    EXPECT_EQ(c->DlgFileExtension(), "txt");
    EXPECT_EQ(c->DlgOpenCaption(), "Datei öffnen : ");
    EXPECT_EQ(c->DlgSaveCaption(), "Datei speichern : ");
    EXPECT_EQ(c->DlgPathCaption(), "Wählen Sie ein Verzeichnis : ");
    EXPECT_EQ(c->CTLClassName(), "CBLineIn");
    EXPECT_EQ(c->CTLGetLngPropertyType(), 2);
  }
  // 384 twips for a new one, the stored default for a loaded one.
  EXPECT_EQ(fresh.ButtonWidth(), 26);
  // Reading from a store falls back to the stored default of 32, not the new-instance width of 26
  // that 384 twips gives at 15 twips per pixel.
  EXPECT_EQ(loaded->ButtonWidth(), 32);
  // A new one has a combo in use; a loaded one in style 0 has none.
  fresh.AddItem("a");
  EXPECT_EQ(fresh.ListCount(), 1);
  // The loaded control in style 0 has no combo in use, so AddItem is ignored. Every list read then
  // returns 0 or an empty string.
  loaded->AddItem("a");
  EXPECT_EQ(loaded->ListCount(), 0);
  EXPECT_EQ(loaded->ItemData(0), 0);
  EXPECT_EQ(loaded->List(0), "");
  EXPECT_EQ(loaded->ListIndex(), 0);

  // A new instance stores ButtonWidth (26 differs from the stored default 32).
  MemoryPropertyStore store;
  // Only values that differ from their stored default are written. Hence ButtonWidth 26 appears.
  fresh.WriteProperties(store);
  EXPECT_EQ(store.Get("ButtonWidth"), "26");
  EXPECT_EQ(store.Get("LabelAlignment"), "0");  // the empty default never equals a number
  EXPECT_EQ(store.Get("Caption"), "Label :");    // saved right-trimmed
}

// Every property is set to a non-default value, so WriteProperties has to emit every key in
// kAllKeys.
TEST_F(PropertiesTest, RoundTripRestoresEveryKey) {
  li->SetControlStyle(4);
  li->SetComboStyle(0);
  li->SetComboLines(12);
  li->SetLabelWidth(90);
  li->SetFixedBlockWidth(1500);
  li->SetButtonWidth(30);
  li->SetControlDistance(6);
  li->SetTopDistance(4);
  li->SetLeftOffset(18);
  li->SetButtonShow(false);
  li->SetCheckboxShow(true);
  li->SetGreyControl(true);
  li->SetShowImage(true);
  li->SetLinePicture(Picture(Qt::red));
  li->SetCaption("Name :");
  li->SetLabelFont(QFont("DejaVu Serif", 13));
  li->SetLabelForeColor(0x112233);
  li->SetLabelAlignment(2);
  li->SetLabelToolTip("Beschriftung");
  li->SetBackColor(0x445566);
  li->SetForeColor(CBLineIn::SystemColor(8));
  li->SetValue(false);
  li->SetText("Hallo");
  li->SetFont(QFont("DejaVu Sans Mono", 11));
  li->SetTextForeColor(0x0000FF);
  li->SetTextBackColor(0xF0F0F0);
  li->SetTextToolTip("Eingabe");
  li->SetLocked(true);
  li->SetPasswordChar("*");
  li->SetMaxLength(40);
  li->SetTextBoxStyle(9);
  li->SetTextMask("ABC");
  li->SetAlignment(1);
  li->SetUseMnemonic(true);
  li->SetEnabled(false);
  li->SetButtonCaption("...");
  li->SetButtonBackColor(0x00FF00);
  li->SetButtonFont(QFont("DejaVu Sans", 7));
  li->SetButtonToolTip("Wählen");
  li->SetButtonPicture(Picture(Qt::blue));
  li->SetPictureType(7);
  li->SetButtonMaskColor(0xFF00FF);
  li->SetButtonUseMaskColor(false);
  li->SetCommandStyle(3);
  li->SetButtonClickOnEnter(true);
  li->SetDlgFileType("Bilder");
  li->SetDlgFileExtension("png");
  li->SetDlgOpenCaption("Öffnen");
  li->SetDlgSaveCaption("Sichern");
  li->SetDlgPathCaption("Ordner");
  li->SetDlgFolderStyle(2);
  li->SetDlgFolderNamesAsis(true);
  li->SetDefaultFilename("/tmp/neu.txt");
  li->SetAutoAmbientChanges(false);
  li->SetAppendOleDDFiles(true);
  li->SetAllowDDMultiFiles(true);
  li->SetCTLUseLng(7);

  MemoryPropertyStore first;
  li->WriteProperties(first);
  for (const char* key : kAllKeys) EXPECT_TRUE(first.Has(key)) << key;
  // The equal count rules out extra keys beyond those listed.
  EXPECT_EQ(first.Values().size(), std::size(kAllKeys));

  // Through the text form the window ships its design in.
  auto copy = Loaded(MemoryPropertyStore::Parse(first.Serialize()));
  // Writing the copy again must reproduce the first store exactly. Any key that reads back
  // differently shows up here.
  MemoryPropertyStore second;
  copy->WriteProperties(second);
  EXPECT_EQ(second.Values(), first.Values());
  EXPECT_EQ(copy->LabelFont().family(), "DejaVu Serif");
  EXPECT_EQ(copy->LinePicture().size(), QSize(6, 5));
  EXPECT_EQ(copy->ButtonPicture().toImage().pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_FALSE(copy->Value());
  EXPECT_EQ(copy->Caption(), "Name :");
}

// Runtime-only state is set here: items, edited flag, grey flag and tags. None of it should reach
// a copy loaded from a store holding only Text and the two styles.
TEST_F(PropertiesTest, TextComesBackIntoTheEditorsButNotIntoTheCombos) {
  li->SetComboStyle(0);
  li->SetControlStyle(1);
  li->AddItem("eins");
  li->SetText("zwei");
  li->SetEdited(true);
  li->SetMultiStringGrey(true);
  li->SetTagUser("x");
  li->SetTagPos(3);
  li->SetItemTag(0, "t");
  MemoryPropertyStore store;
  store.WriteText("Text", "gespeichert", "");
  store.WriteInt("ControlStyle", 1, 0);
  store.WriteInt("ComboStyle", 0, 2);
  auto copy = Loaded(store);
  EXPECT_EQ(copy->findChild<QLineEdit*>("txt")->text(), "gespeichert");
  EXPECT_EQ(copy->findChild<QLineEdit*>("txi")->text(), "gespeichert");
  EXPECT_EQ(copy->findChild<QPlainTextEdit*>("mem")->toPlainText(), "gespeichert");
  EXPECT_EQ(copy->findChild<QLabel*>("anz")->text(), "gespeichert");
  // The copy is in style 1 with combo style 0, and Text() reports empty there. The stored text is
  // placed in the editors, not the combos.
  EXPECT_EQ(copy->Text(), "");
  EXPECT_EQ(copy->ListCount(), 0);
  EXPECT_FALSE(copy->Edited());
  EXPECT_FALSE(copy->MultiStringGrey());
  EXPECT_FALSE(copy->TagUser().isValid());
  EXPECT_EQ(copy->TagPos(), 0);
}

// Each unreadable or out-of-range value falls back to its default. For example, 99999999999
// exceeds int and gives 125, -5 gives a MaxLength of 0, and an empty TextMask gives "*".
TEST_F(PropertiesTest, BadStoredValuesReadAsDefaults) {
  MemoryPropertyStore store;
  store.Put("ButtonWidth", "abc");
  store.Put("LabelWidth", "99999999999");
  store.Put("ControlStyle", "vier");
  store.Put("Font", "no font at all,,,");
  store.Put("LinePicture", "!!not base64!!");
  store.Put("ButtonPicture", "aGVsbG8=");  // base64, but no picture
  store.Put("LabelAlignment", "rechts");
  store.Put("MaxLength", "-5");
  store.Put("Value", "vielleicht");
  store.Put("TextMask", "");
  auto copy = Loaded(store);
  EXPECT_EQ(copy->ButtonWidth(), 32);
  EXPECT_EQ(copy->LabelWidth(), 125);
  EXPECT_EQ(copy->ControlStyle(), 0);
  EXPECT_EQ(copy->Font().family(), host->font().family());
  EXPECT_TRUE(copy->LinePicture().isNull());
  EXPECT_TRUE(copy->ButtonPicture().isNull());
  EXPECT_EQ(copy->LabelAlignment(), 0);
  EXPECT_EQ(copy->MaxLength(), 0);
  EXPECT_TRUE(copy->Value());
  EXPECT_EQ(copy->TextMask(), "*");
}

// Style numbers with no layout of their own are neither clamped nor replaced. They are written and
// read back unchanged.
TEST_F(PropertiesTest, UnknownStylesAreKeptAsTheyAre) {
  li->SetControlStyle(7);
  li->SetCommandStyle(-3);
  EXPECT_EQ(li->ControlStyle(), 7);
  EXPECT_EQ(li->CommandStyle(), -3);
  MemoryPropertyStore store;
  li->WriteProperties(store);
  EXPECT_EQ(store.Get("ControlStyle"), "7");
  EXPECT_EQ(store.Get("CommandStyle"), "-3");
  auto copy = Loaded(store);
  EXPECT_EQ(copy->ControlStyle(), 7);
  EXPECT_EQ(copy->CommandStyle(), -3);
}

// These setters normalise their input. An empty mask becomes "*". Trailing spaces are trimmed from
// the caption, the checkbox text and the stored value. Only the first password character is kept.
// A MaxLength of 3 cuts "abcdef" to "abc", and 0 is kept as 0.
TEST_F(PropertiesTest, SetsThatAdjustTheirValue) {
  li->SetTextMask("");
  EXPECT_EQ(li->TextMask(), "*");
  li->SetCaption("Name :   ");
  EXPECT_EQ(li->Caption(), "Name :");
  EXPECT_EQ(lbl()->text(), "Name :");
  EXPECT_EQ(chk()->text(), "Name :");
  MemoryPropertyStore store;
  li->WriteProperties(store);
  EXPECT_EQ(store.Get("Caption"), "Name :");
  li->SetPasswordChar("#x");
  EXPECT_EQ(li->PasswordChar(), "#");
  EXPECT_EQ(txt()->echoMode(), QLineEdit::Password);
  li->SetMaxLength(3);
  li->SetText("abcdef");
  EXPECT_EQ(li->Text(), "abc");
  li->SetMaxLength(0);
  EXPECT_EQ(li->MaxLength(), 0);
}

// SetTextSilent still notifies, under its own name. SetEdited is the only call here that does not
// notify.
TEST_F(PropertiesTest, SetsNotifyUnderTheirName) {
  std::vector<QString> names;
  QObject::connect(li, &CBLineIn::PropertyChanged, [&](const QString& n) { names.push_back(n); });
  li->SetCaption("x");
  li->SetText("y");
  li->SetTextSilent("z");
  li->SetEdited(true);  // kept for the host without a notification
  li->SetListIndex(0);
  EXPECT_EQ(names, (std::vector<QString>{"Caption", "Text", "TextSilent", "ListIndex"}));
}

TEST_F(PropertiesTest, ForeColorLeavesTheCaptionsAlone) {
  MemoryPropertyStore empty;
  auto loaded = Loaded(empty);
  // The check runs for both the fixture's control and a loaded one, so the defaults from both
  // construction paths are covered.
  for (CBLineIn* c : {li, loaded.get()}) {
    const QColor caption = ResolveOleColor(c->LabelForeColor());
    c->SetForeColor(0x00FF00);
    for (const char* name : {"lbl", "chk"}) {
      QWidget* w = c->findChild<QWidget*>(name);
      // The captions keep the colour from LabelForeColor after ForeColor is changed.
      EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::WindowText), caption) << name;
    }
  }
}

// With automatic ambient changes on, a host font change reaches all three fonts and the layout
// height follows. The host's background-role colour becomes BackColor.
TEST_F(PropertiesTest, AmbientFontAndColoursFollowTheHost) {
  QFont bigger = host->font();
  bigger.setPointSize(bigger.pointSize() + 5);
  host->setFont(bigger);
  EXPECT_EQ(li->Font(), bigger);
  EXPECT_EQ(li->ButtonFont(), bigger);
  EXPECT_EQ(li->LabelFont(), bigger);
  EXPECT_EQ(li->height(), txt()->minimumSizeHint().height() + 2);  // the layout followed

  QPalette palette = host->palette();
  palette.setColor(host->backgroundRole(), QColor(10, 20, 30));
  host->setPalette(palette);
  EXPECT_EQ(li->BackColor(), OleColorFromQColor(QColor(10, 20, 30)));

  // With automatic changes off, the host's smaller font is ignored. Switching them back on does
  // not catch up by itself. An unknown ambient name changes nothing, and only "Font" applies the
  // host's current font.
  li->SetAutoAmbientChanges(false);
  QFont smaller = host->font();
  smaller.setPointSize(smaller.pointSize() - 3);
  host->setFont(smaller);
  EXPECT_EQ(li->Font(), bigger);
  li->SetAutoAmbientChanges(true);
  li->AmbientChanged("Unbekannt");
  EXPECT_EQ(li->Font(), bigger);
  li->AmbientChanged("Font");
  EXPECT_EQ(li->Font(), smaller);
}

TEST_F(PropertiesTest, AboutBox) {
  std::string title, text;
  // The hook captures title and text by reference. It is cleared right after AboutBox, before
  // those locals go out of scope.
  platform::SetMessageBoxHook([&](const std::string& t, const std::string& m) {
    title = t;
    text = m;
  });
  // The twips figures appear in the message text, so they are fixed here at 15.
  platform::SetTwipsPerPixel(15, 15);
  li->AboutBox();
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EQ(title, "CBLineIn");
  EXPECT_EQ(text,
            "CBLineIn - Eingabezeile für Konfigurationen und Suche !\n\n"
            "15 Twips per Pixel X\n15 Twips per Pixel Y");
}

}  // namespace
