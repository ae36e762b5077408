// The button: the click sequence around each command, the dialogs answered without showing them,
// the combo variant, clicks from code and the dialogs' owner.
#include <QClipboard>

#include "support/dialogs/DialogBackend.h"
#include "tests/common/TestDir.h"
#include "tests/lineinput/cblinein/LineInputFixture.h"

namespace {

// Separator for a multi-file answer. The answer holds the folder, then each file name, each ended
// by a NUL, and one more NUL closes the list.
const QChar kNul(u'\0');

// Answers every dialog as told and records what it was asked.
class FakeDialogs : public DialogBackend {
 public:
  // Counts how often each dialog was requested. Tests that expect no dialog check that their sum
  // stays 0.
  int fileCalls = 0, folderCalls = 0;
  // Copy of the record as the control filled it. It is taken before the answer is written back, so
  // it shows the initial folder, file name, title and save flag that the control asked with.
  FileDialogRecord last;
  // When false, GetFileName returns 0 and leaves the record as it was, which the control treats as
  // a cancel.
  bool confirm = false;
  QString answer;
  QString browseStart;
  QWidget* browseOwner = nullptr;
  // Returned as is by BrowseForFolder; an empty optional stands for a cancelled browser.
  std::optional<QString> folder;

  // The record is copied into last before fileBuffer is overwritten, so last reflects the request
  // and not the answer.
  int GetFileName(FileDialogRecord& record) override {
    ++fileCalls;
    last = record;
    if (!confirm) return 0;
    record.fileBuffer = answer;
    return 1;
  }
  // Calls the control's callback once with kBffmInitialized on a local window. Whatever folder the
  // callback passes to SetSelection is kept as browseStart, and status text is dropped.
  std::optional<QString> BrowseForFolder(const BrowseRecord& record) override {
    struct Window : BrowseDialogWindow {
      QString selection;
      void SetSelection(const QString& p) override { selection = p; }
      void SetStatusText(const QString&) override {}
    } window;
    ++folderCalls;
    // Kept so the owner test can compare it with the host or with the form supplied by a
    // RequestMainForm handler.
    browseOwner = record.owner;
    record.callback(window, kBffmInitialized, QString(), record.data);
    browseStart = window.selection;
    return folder;
  }
};

class CommandsTest : public LineInputTest {
 protected:
  void SetUp() override {
    LineInputTest::SetUp();
    // Installed after the base SetUp so the control created there sends its dialogs here. TearDown
    // resets it to nullptr so no later test reaches this fixture's destroyed member.
    SetDialogBackend(&dialogs);
  }
  void TearDown() override { SetDialogBackend(nullptr); }
  void Click() { cmd()->click(); }
  FakeDialogs dialogs;
};

// The sequence when a dialog command ends without an answer: RequestMainForm is asked inside the
// click events and no Change is raised.
const Events kCancelled{"BeforeButtonClicked", "RequestMainForm", "AfterButtonClicked",
                        "AfterButtonClickedFinished"};

TEST_F(CommandsTest, OpenStartsAtTheTextAndCancelKeepsIt) {
  li->SetCommandStyle(1);
  li->SetText("/daten/brief.txt");
  EventLog log(li);
  Click();
  EXPECT_EQ(log.Take(), kCancelled);
  // The text is split at its last slash: the part before it becomes the initial folder and the
  // rest the proposed file name.
  EXPECT_EQ(dialogs.last.initialFolder, "/daten");
  EXPECT_EQ(dialogs.last.fileBuffer, "brief.txt");
  EXPECT_EQ(dialogs.last.title, "Datei öffnen : ");
  EXPECT_FALSE(dialogs.last.save);
  EXPECT_EQ(li->Text(), "/daten/brief.txt");

  dialogs.confirm = true;
  dialogs.answer = "/daten/andere.txt";
  Click();
  EXPECT_EQ(li->Text(), "/daten/andere.txt");
  // The editor's own Change, then the sequence's: a host may hear two.
  EXPECT_EQ(log.Count("Change"), 2u);
}

TEST_F(CommandsTest, SaveCancelledOnAnEmptyLineTakesTheDefaultName) {
  li->SetCommandStyle(2);
  li->SetDefaultFilename("/vorlagen/neu.txt");
  EventLog log(li);
  Click();
  EXPECT_TRUE(dialogs.last.save);
  EXPECT_EQ(dialogs.last.initialFolder, "/vorlagen");
  // On an empty line the default filename supplies the folder and the extension ("txt" from
  // "neu.txt"). A cancelled save still writes the default into the text.
  EXPECT_EQ(dialogs.last.defaultExtension, "txt");
  EXPECT_EQ(li->Text(), "/vorlagen/neu.txt");
  EXPECT_GE(log.Count("Change"), 1u);
}

TEST_F(CommandsTest, SeveralFilesAreJoined) {
  li->SetCommandStyle(6);
  li->SetText("/daten/x.txt");
  dialogs.confirm = true;
  dialogs.answer = QString("/daten") + kNul + "a.txt" + kNul + "b.txt" + kNul + kNul;
  Click();
  // Each name is joined to the folder, and the entries are separated by "; ".
  EXPECT_EQ(li->Text(), "/daten/a.txt; /daten/b.txt");
  EXPECT_EQ(dialogs.last.initialFolder, "/daten");
  // In this multi-select style the proposed file name stays empty even though the text names a
  // file.
  EXPECT_EQ(dialogs.last.fileBuffer, "");
  dialogs.answer = "/daten/c.txt";
  Click();
  EXPECT_EQ(li->Text(), "/daten/c.txt");
  dialogs.confirm = false;
  Click();
  // A cancel keeps the last answer.
  EXPECT_EQ(li->Text(), "/daten/c.txt");
}

TEST_F(CommandsTest, BrowseForAFolder) {
  TestDir dir;
  const QString daten = QString::fromStdString(dir.Folder("Daten"));
  const QString test = QString::fromStdString(dir.Folder("Programme/Test"));
  li->SetCommandStyle(3);
  li->SetDlgFolderStyle(2);

  li->SetText(daten + "/");
  dialogs.folder = test;
  Click();
  // The trailing slash of the text is dropped before the browser starts.
  EXPECT_EQ(dialogs.browseStart, daten);
  // The chosen folder keeps its spelling: another one would name no folder here.
  EXPECT_EQ(li->Text(), test + "/");

  dialogs.folder.reset();
  li->SetText(daten + "/");
  Click();
  // With no folder chosen, the text becomes the start folder without its trailing slash.
  EXPECT_EQ(li->Text(), daten);

  // "\\" is an ordinary name character: the browser starts in the folder the text names.
  li->SetText("/gibt/es\\nicht/");
  Click();
  EXPECT_EQ(dialogs.browseStart, "/gibt/es\\nicht");
  EXPECT_EQ(li->Text(), "/gibt/es\\nicht");
}

TEST_F(CommandsTest, CommandStyle4OnlyTellsTheHost) {
  li->SetCommandStyle(4);
  EventLog log(li);
  Click();
  EXPECT_EQ(log.Take(), (Events{"BeforeButtonClicked", "ButtonClicked", "AfterButtonClicked",
                                "AfterButtonClickedFinished"}));
  QObject::connect(li, &CBLineIn::ButtonClicked, [this] { txt()->setText("vom Host"); });
  Click();
  // A host handler that edits the editor raises Change at once, and the sequence raises a second
  // Change after AfterButtonClicked.
  EXPECT_EQ(log.Take(), (Events{"BeforeButtonClicked", "ButtonClicked", "Change",
                                "AfterButtonClicked", "Change", "AfterButtonClickedFinished"}));
  EXPECT_EQ(dialogs.fileCalls + dialogs.folderCalls, 0);
}

TEST_F(CommandsTest, ClearAndClipboard) {
  li->SetText("etwas");
  li->SetCommandStyle(0);
  Click();
  EXPECT_EQ(li->Text(), "");
  li->SetText("kopiert");
  li->SetCommandStyle(5);
  Click();
  // Style 5 copies the text to the system clipboard and leaves the text unchanged.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kopiert");
  EXPECT_EQ(li->Text(), "kopiert");
}

TEST_F(CommandsTest, ComboStyleRunsTheReducedCommands) {
  li->SetComboStyle(0);
  li->SetControlStyle(1);
  li->AddItem("eins");
  li->SetListIndex(0);
  li->SetCommandStyle(2);
  EventLog log(li);
  Click();
  // In the combo editor the save style opens no dialog and raises ButtonClicked instead. Style 0
  // there clears both the selection and the text.
  EXPECT_EQ(dialogs.fileCalls, 0);
  EXPECT_EQ(log.Count("ButtonClicked"), 1u);
  li->SetCommandStyle(0);
  Click();
  EXPECT_EQ(li->ListIndex(), -1);
  EXPECT_EQ(li->Text(), "");
}

TEST_F(CommandsTest, OtherStylesRaiseTheEventsOnly) {
  li->SetControlStyle(5);
  li->SetCommandStyle(1);
  li->SetButtonShow(true);
  EventLog log(li);
  Click();
  // Control style 5 runs no command even with the button shown; only the three framing events are
  // raised.
  EXPECT_EQ(log.Take(), (Events{"BeforeButtonClicked", "AfterButtonClicked",
                                "AfterButtonClickedFinished"}));
  EXPECT_EQ(dialogs.fileCalls, 0);
}

TEST_F(CommandsTest, UnknownCommandStylesRunNoCommand) {
  li->SetComboStyle(0);
  EventLog log(li);
  for (int editorStyle : {0, 1}) {
    for (int command : {7, -1}) {
      li->SetControlStyle(editorStyle);
      li->SetCommandStyle(command);
      li->SetText("bleibt");
      log.Take();
      Click();
      EXPECT_EQ(log.Count("ButtonClicked") + log.Count("Change"), 0u)
          << editorStyle << " " << command;
      EXPECT_EQ(log.Count("AfterButtonClickedFinished"), 1u);
      log.Take();
      EXPECT_EQ(li->Text(), "bleibt");
      // Unknown styles are stored as given, yet both the text editor and the combo raise only the
      // framing events.
      EXPECT_EQ(li->CommandStyle(), command);
    }
  }
  EXPECT_EQ(dialogs.fileCalls + dialogs.folderCalls, 0);
}

TEST_F(CommandsTest, ClicksFromCode) {
  li->SetCommandStyle(4);
  EventLog log(li);
  li->SetButtonShow(false);
  li->DoButtonClick(true);
  // DoButtonClick does nothing while the button is hidden or when its argument is false.
  EXPECT_EQ(log.Take(), Events{});
  li->SetButtonShow(true);
  li->DoButtonClick(false);
  EXPECT_EQ(log.Take(), Events{});
  li->DoButtonClick(true);
  EXPECT_EQ(log.Count("ButtonClicked"), 1u);
  log.Take();
  // A disabled or greyed button runs its click from code all the same.
  li->SetEnabled(false);
  li->DoButtonClick(true);
  EXPECT_EQ(log.Count("ButtonClicked"), 1u);
  log.Take();
  li->SetEnabled(true);
  li->SetGreyControl(true);
  li->DoButtonClick(true);
  EXPECT_EQ(log.Count("ButtonClicked"), 1u);
  li->SetGreyControl(false);
  log.Take();

  // Ignored while no check box is shown. Once shown, false sets Value and raises CheckBoxChanged.
  li->DoCheckBoxClick(false);  // no check box shown
  EXPECT_TRUE(li->Value());
  li->SetCheckboxShow(true);
  li->DoCheckBoxClick(false);
  EXPECT_FALSE(li->Value());
  EXPECT_EQ(log.Take(), Events{"CheckBoxChanged"});
}

TEST_F(CommandsTest, FocusMovesToTheEditorUnlessMultiStringGrey) {
  // The host must be the active window, otherwise no child reports focus.
  QApplication::setActiveWindow(host.get());
  li->SetCommandStyle(4);
  cmd()->setFocus();
  Click();
  EXPECT_TRUE(txt()->hasFocus());
  cmd()->setFocus();
  li->SetMultiStringGrey(true);
  Click();
  // With MultiStringGrey on, the click leaves the focus on the button.
  EXPECT_TRUE(cmd()->hasFocus());
}

TEST_F(CommandsTest, DialogOwnerIsTheHostsFormOrTheControlsWindow) {
  li->SetCommandStyle(3);
  Click();
  // Without a RequestMainForm handler the owner is the host window. A handler that sets the
  // reference takes precedence.
  EXPECT_EQ(dialogs.browseOwner, host.get());
  QWidget form;
  QObject::connect(li, &CBLineIn::RequestMainForm, [&](QWidget*& f) { f = &form; });
  Click();
  EXPECT_EQ(dialogs.browseOwner, &form);
}

}  // namespace
