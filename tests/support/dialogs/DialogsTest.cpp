// File dialogs and folder browser, answered through a backend that shows nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/dialogs/DialogBackend.h"
#include "support/dialogs/FileDialogs.h"
#include "support/dialogs/FolderBrowser.h"
#include "support/dialogs/QtDialogBackend.h"
#include "tests/common/TestDir.h"

namespace {

// A NUL as a QChar; appending it to a QString keeps it inside the text, where a NUL written inside
// a literal would end that literal.
const QChar kNul(u'\0');

// Keeps the last selection and status text set through the browser callback, so a test can read
// what the callback did.
struct FakeBrowserWindow : BrowseDialogWindow {
  QString selection, status;
  void SetSelection(const QString& path) override { selection = path; }
  void SetStatusText(const QString& text) override { status = text; }
};

// Records what a dialog was asked to show and answers as told.
class FakeBackend : public DialogBackend {
 public:
  FileDialogRecord last;
  int calls = 0;
  bool confirm = true;
  QString answer;
  // Folder browser
  BrowseRecord lastBrowse;
  std::optional<QString> folderAnswer;
  FakeBrowserWindow window;
  std::function<void(const BrowseRecord&)> duringBrowse;

  // Copies the record before writing the answer, so last.fileBuffer still holds the initial name;
  // 0 stands for a cancelled dialog, 1 for a chosen text.
  int GetFileName(FileDialogRecord& record) override {
    ++calls;
    last = record;
    if (!confirm) return 0;
    record.fileBuffer = answer;
    return 1;
  }
  // Sends kBffmInitialized to the record's callback before anything else, then lets duringBrowse
  // send more events through the same record; an empty folderAnswer comes back as a cancelled
  // browser.
  std::optional<QString> BrowseForFolder(const BrowseRecord& record) override {
    ++calls;
    lastBrowse = record;
    if (record.callback) record.callback(window, kBffmInitialized, QString(), record.data);
    if (duringBrowse) duringBrowse(record);
    return folderAnswer;
  }
};

class DialogsTest : public ::testing::Test {
 protected:
  // Every dialog function reaches the fake; TearDown puts back nullptr so the fake, which dies
  // with the fixture, is never left installed.
  void SetUp() override { SetDialogBackend(&fake); }
  void TearDown() override { SetDialogBackend(nullptr); }
  FakeBackend fake;
};

// The NUL after the last entry and the closing NUL leave empty trailing pieces after the split;
// popping them leaves only description and pattern pairs.
QStringList FilterParts(const QString& filter) {
  // The record's filter ends with an extra NUL after the last entry.
  EXPECT_TRUE(filter.endsWith(QString(2, kNul)));
  QStringList parts = filter.split(kNul);
  while (!parts.isEmpty() && parts.back().isEmpty()) parts.pop_back();
  return parts;
}

// Types and extensions pair by position after the all-files entry, which comes first; the
// preselection is 2, the first typed entry, or 1 when no pair is formed.
TEST_F(DialogsTest, FilterEntriesAndPreselection) {
  struct Case {
    QString types, exts;
    QStringList parts;
    int index;
  } cases[] = {
      {"Textdateien|Bilder", "txt|bmp",
       {"Alle Dateien (*.*)", "*.*", "Textdateien (*.txt)", "*.txt", "Bilder (*.bmp)", "*.bmp"}, 2},
      // Differing counts: only the first of each.
      {"Text|Bild", "txt|bmp|gif", {"Alle Dateien (*.*)", "*.*", "Text (*.txt)", "*.txt"}, 2},
      {"", "txt", {"Alle Dateien (*.*)", "*.*"}, 1},
      // Items are trimmed; a trailing "|" keeps an empty entry.
      {" Text | ", " txt |", {"Alle Dateien (*.*)", "*.*", "Text (*.txt)", "*.txt", " (*.)", "*."}, 2},
  };
  for (const Case& c : cases) {
    AskOpenFileTyped(nullptr, c.types, c.exts, "", "", "", 0);
    EXPECT_EQ(FilterParts(fake.last.filter), c.parts) << c.types.toStdString();
    EXPECT_EQ(fake.last.filterIndex, c.index) << c.types.toStdString();
  }
}

TEST_F(DialogsTest, CallerFilterIndexOnlyWithinTheEntries) {
  // With three entries, 1 and 3 are kept, while 0, the out-of-range 4 and -1 all fall back to 2,
  // the first typed entry.
  struct Case { int asked, used; } cases[] = {{0, 2}, {1, 1}, {3, 3}, {4, 2}, {-1, 2}};
  for (const Case& c : cases) {
    AskOpenFileTyped(nullptr, "A|B", "a|b", "", "", "", c.asked);
    EXPECT_EQ(fake.last.filterIndex, c.used) << c.asked;
  }
}

TEST_F(DialogsTest, OpenRecordAndAnswer) {
  fake.answer = "  /daten/brief.txt \t";
  // The answer comes back without its surrounding spaces and tab, while the initial folder and
  // name go into the record unchanged.
  QString got = AskOpenFileTyped(nullptr, "Textdatei", "txt", "", "/daten/te\\xte", "brief.txt", 0);
  EXPECT_EQ(got, "/daten/brief.txt");
  EXPECT_EQ(fake.last.structSize, 76);
  EXPECT_FALSE(fake.last.save);
  EXPECT_EQ(fake.last.flags, 0x81004u);
  EXPECT_EQ(fake.last.title, "Datei öffnen :");
  EXPECT_EQ(fake.last.initialFolder, "/daten/te\\xte");  // a backslash is a name character, kept as is
  EXPECT_EQ(fake.last.fileBuffer, "brief.txt");
  EXPECT_EQ(fake.last.bufferCapacity, kOpenBufferLength + 1);
  EXPECT_TRUE(fake.last.defaultExtension.isEmpty());

  // A cancelled dialog gives an empty result; AskOpenFile takes no type list, so its filter holds
  // only the all-files entry.
  fake.confirm = false;
  EXPECT_EQ(AskOpenFile(nullptr, "Wahl", "/x", "y"), "");
  EXPECT_EQ(fake.last.title, "Wahl");
  EXPECT_EQ(FilterParts(fake.last.filter), (QStringList{"Alle Dateien (*.*)", "*.*"}));
}

// A bare "." or ".." is passed on as an empty folder or name, in whichever argument it appears.
TEST_F(DialogsTest, DotNamesAreNotHandedOn) {
  AskSaveFile(nullptr, "", "", "", ".", "..");
  EXPECT_EQ(fake.last.initialFolder, "");
  EXPECT_EQ(fake.last.fileBuffer, "");
  AskOpenFileTyped(nullptr, "", "", "", "..", ".", 0);
  EXPECT_EQ(fake.last.initialFolder, "");
  EXPECT_EQ(fake.last.fileBuffer, "");
}

TEST_F(DialogsTest, SaveRecordDefaultExtensionAndCancel) {
  fake.answer = "/a/b.txt";
  // The default extension is the first item of the ';' list, "txt" from "txt;*.log"; without
  // extensions it stays empty.
  EXPECT_EQ(AskSaveFile(nullptr, "Text", "txt;*.log", "", "/a", "b"), "/a/b.txt");
  EXPECT_TRUE(fake.last.save);
  EXPECT_EQ(fake.last.flags, 0x806u);
  EXPECT_EQ(fake.last.title, "Datei speichern :");
  EXPECT_EQ(fake.last.defaultExtension, "txt");
  EXPECT_EQ(fake.last.bufferCapacity, kSaveBufferLength + 1);

  AskSaveFile(nullptr, "", "", "Sichern", "", "");
  EXPECT_EQ(fake.last.defaultExtension, "");
  EXPECT_EQ(fake.last.title, "Sichern");
  fake.confirm = false;
  EXPECT_EQ(AskSaveFile(nullptr, "", "", "", "", "x"), "");
}

TEST_F(DialogsTest, LongInitialNameIsCutAndOverlongAnswerFails) {
  // With a capacity of kOpenBufferLength + 1, the initial name is cut to kOpenBufferLength
  // characters.
  QString longName(kOpenBufferLength + 10, u'n');
  fake.answer = "/ok";
  AskOpenFile(nullptr, "", "", longName);
  EXPECT_EQ(fake.last.fileBuffer.size(), kOpenBufferLength);
  // An answer that does not fit the buffer is a failed dialog, never a cut path.
  fake.answer = "/" + QString(kOpenBufferLength + 1, u'x');
  EXPECT_EQ(AskOpenFile(nullptr, "", "", ""), "");
}

TEST_F(DialogsTest, MultiSelection) {
  QStringList files{"untouched"};
  // The answer is the folder, then each name, each ended by NUL, with a double NUL closing the
  // list; "junk" after it is ignored and each name is joined to the folder with "/".
  fake.answer = QString("/daten") + kNul + "a.txt" + kNul + "b.txt" + kNul + kNul + "junk";
  EXPECT_EQ(AskOpenFiles(nullptr, files, "Text", "txt", "", "/daten"), 2);
  EXPECT_EQ(files, (QStringList{"/daten/a.txt", "/daten/b.txt"}));
  EXPECT_EQ(fake.last.flags, 0x81204u);
  EXPECT_EQ(fake.last.title, "Dateien wählen :");
  EXPECT_EQ(fake.last.initialFolder, "/daten");
  EXPECT_EQ(fake.last.fileBuffer, "");

  // A single full path before the closing double NUL is taken as one file, not as a folder.
  fake.answer = QString("/daten/one.txt") + kNul + kNul;
  EXPECT_EQ(AskOpenFiles(nullptr, files, "", "", "", ""), 1);
  EXPECT_EQ(files, QStringList{"/daten/one.txt"});

  files = QStringList{"kept"};
  fake.confirm = false;
  EXPECT_EQ(AskOpenFiles(nullptr, files, "", "", "", ""), 0);
  EXPECT_EQ(files, QStringList{"kept"});
}

TEST(SplitMultiSelectionTest, Parts) {
  struct Case {
    QString text;
    QStringList files;
  } cases[] = {
      {QString("/d/") + kNul + "a" + kNul + ";b" + kNul + kNul + "c", {"/d/a", "/d/c"}},
      {QString("/d/x.txt"), {"/d/x.txt"}},
      {QString(";only"), {}},
  };
  // SplitMultiSelection does not stop at a double NUL: the empty piece is skipped and "c" still
  // joins the folder. A piece starting with ';' is dropped, and "/d/" gets no second separator.
  // The return value is the number of files.
  for (const Case& c : cases) {
    QStringList files;
    EXPECT_EQ(SplitMultiSelection(c.text, files), c.files.size());
    EXPECT_EQ(files, c.files);
  }
}

TEST(TextOperationsTest, ReplaceAll) {
  struct Case {
    QString text, search, repl;
    int mode;
    QString result;
    int count;
  } cases[] = {
      {"a/b//c", "/", "\\", 0, "a\\b\\\\c", 3},
      {"aaa", "a", "aa", 0, "aaaaaa", 3},
      {"AbAB", "ab", "x", 1, "xx", 2},
      {"AbAB", "ab", "x", 0, "AbAB", 0},
      {"abc", "", "x", 0, "abc", 0},
      {"Äpfel äpfel", "ä", "ae", 1, "aepfel aepfel", 2},
  };
  // Inserted text is not searched again, so "aaa" with "a" replaced by "aa" counts 3; mode 1
  // matches without case, umlauts included, and an empty search replaces nothing.
  for (const Case& c : cases) {
    QString text = c.text;
    EXPECT_EQ(ReplaceAll(text, c.search, c.repl, c.mode), c.count) << c.text.toStdString();
    EXPECT_EQ(text, c.result);
  }
}

TEST(TextOperationsTest, FirstListItemTrimDialogTextAppendFilterEntry) {
  // FirstListItem trims spaces and cuts at the first ';'; TrimDialogText strips spaces, tabs and
  // NULs at both ends only; AppendFilterEntry adds description, NUL, pattern, NUL;
  // BuildFilterLists forms no entry without types.
  EXPECT_EQ(FirstListItem(" txt ;*.log"), "txt");
  EXPECT_EQ(FirstListItem(" bmp "), "bmp");
  EXPECT_EQ(TrimDialogText(QString(" \t") + kNul + "x y" + kNul + "\t "), "x y");
  EXPECT_EQ(AppendFilterEntry("A", "B", "C"), QString("AB") + kNul + "C" + kNul);
  QStringList d, e;
  EXPECT_EQ(BuildFilterLists("", "txt", d, e), 0);
  EXPECT_TRUE(d.isEmpty());
}

TEST(QtBackendTest, NameFiltersAndSuffix) {
  // A "*.*" pattern becomes "*" for Qt, and a description already naming its pattern stays.
  // Otherwise the ';' list is appended with spaces. The suffix is the first '|' item without "*.",
  // and a bare "*" gives none.
  EXPECT_EQ(QtDialogBackend::QtNameFilter("Alle Dateien (*.*)", "*.*"), "Alle Dateien (*)");
  EXPECT_EQ(QtDialogBackend::QtNameFilter("Text (*.txt)", "*.txt"), "Text (*.txt)");
  EXPECT_EQ(QtDialogBackend::QtNameFilter("Bilder", "*.png;*.bmp"), "Bilder (*.png *.bmp)");
  EXPECT_EQ(QtDialogBackend::QtDefaultSuffix("txt"), "txt");
  EXPECT_EQ(QtDialogBackend::QtDefaultSuffix("txt|bmp"), "txt");
  EXPECT_EQ(QtDialogBackend::QtDefaultSuffix("*.log"), "log");
  EXPECT_EQ(QtDialogBackend::QtDefaultSuffix("*"), "");
}

TEST_F(DialogsTest, BrowseSelectsStartFolderAndShowsStatus) {
  TestDir dir;
  QString daten = QString::fromStdString(dir.Folder("Daten"));
  QString start = daten + "/";
  // The first event shows a path as status; the second, with an empty path, leaves that status in
  // place.
  fake.duringBrowse = [&](const BrowseRecord& r) {
    r.callback(fake.window, kBffmSelChanged, daten + "/Sub", r.data);
    r.callback(fake.window, kBffmSelChanged, QString(), r.data);  // no file-system folder
  };
  fake.folderAnswer = daten;
  // The init event selects the start folder without its trailing separator and stores it NUL-ended
  // for BrowseStartFolder; the title is trimmed and the result gains one separator.
  QString got = BrowseForFolder(nullptr, "  Wählen : ", start, 1, true, true);
  EXPECT_EQ(start, daten);  // one trailing separator removed in the caller's variable
  EXPECT_EQ(fake.window.selection, daten);
  EXPECT_EQ(BrowseStartFolder(), daten + kNul);
  EXPECT_EQ(fake.window.status, daten + "/Sub");
  EXPECT_EQ(fake.lastBrowse.title, "Wählen :");
  EXPECT_EQ(fake.lastBrowse.root, 0);
  EXPECT_EQ(got, daten + "/");
}

TEST_F(DialogsTest, BrowseResults) {
  TestDir dir;
  QString daten = QString::fromStdString(dir.Folder("Daten"));
  struct Case {
    std::optional<QString> answer;
    bool asIs;
    QString result;
  } cases[] = {
      {daten, true, daten + "/"},
      // Upper case would name a folder that does not exist: the chosen name stays.
      {daten, false, daten + "/"},
      {QString("/"), false, "/"},
      {daten + "/", true, daten + "/"},
      {std::nullopt, false, ""},
      {std::nullopt, true, ""},
      {QString(""), false, ""},
  };
  // In each case the result ends in one separator, "/" stays "/", and a cancelled browser or an
  // empty answer gives "" whatever asIs says.
  for (const Case& c : cases) {
    fake.folderAnswer = c.answer;
    QString start = "/";
    EXPECT_EQ(BrowseForFolder(nullptr, "", start, 0, c.asIs, false), c.result);
  }
}

TEST(FolderBrowserTest, FlagsAndCaseChange) {
  // The first argument gives 1 for 0 but 5 for both 7 and -1; true as the second argument adds
  // 0x40.
  EXPECT_EQ(BrowseFlags(0, false), 1u);
  EXPECT_EQ(BrowseFlags(0, true), 0x41u);
  EXPECT_EQ(BrowseFlags(7, false), 5u);
  EXPECT_EQ(BrowseFlags(-1, true), 0x45u);

  TestDir dir;
  std::string real = dir.Folder("Real");
  std::filesystem::create_directory_symlink(real, dir.Path("REAL"));
  QString q = QString::fromStdString(real);
  // Another spelling that names the same folder is taken; one that names nothing is not.
  EXPECT_EQ(FolderWithCase(q, QString::fromStdString(dir.Path("REAL"))),
            QString::fromStdString(dir.Path("REAL")));
  EXPECT_EQ(FolderWithCase(q, q.toUpper()), q);
  EXPECT_EQ(FolderWithCase("", ""), "");
}

}  // namespace
