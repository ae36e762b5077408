/*
 * Checks the texts that fill a result row's cells: size in whole kilobytes, attribute letters,
 * display name and type with their fallbacks, the modification time, the folder cell and stored
 * day-count dates. Each test builds real files, folders, pipes and links in its own TestDir and
 * compares the output of the single-cell helpers with fixed strings. The fixture fixes the time
 * zone and the locale, so grouping marks, type names and times come out the same on every machine.
 * The row test then requires MakeResultCells to give exactly what those helpers give for the same
 * path, so they are the reference for a whole row.
 */
#include "search/results/ResultCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <QCoreApplication>
#include <QLocale>

#include "support/Paths.h"
#include "tests/common/TestDir.h"

namespace {

class ResultCellsTest : public ::testing::Test {
 protected:
  // UTC is set once for the whole suite, so every expected time below is a UTC wall-clock time.
  // tzset is needed so the C library rereads TZ after setenv.
  static void SetUpTestSuite() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The locale is set before every test because some tests switch to another one, and that switch
  // would otherwise carry over into the next test.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  TestDir dir;
};

TEST_F(ResultCellsTest, SizeIsWholeKilobytesGroupedByTheLocale) {
  struct Case {
    long long bytes;
    const char* text;
  } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {2047, "1 KB"}, {2048, "2 KB"}, {1234567, "1.205 KB"}};
  for (const Case& c : cases) {
    // Each case gets its own file, named after its byte count (for example "f2047"), so the cases
    // do not overwrite each other.
    std::string path = dir.SparseFile(std::string("f").append(std::to_string(c.bytes)), c.bytes);
    EXPECT_EQ(FileSizeText(path).toStdString(), c.text) << c.bytes;
  }
  // Above 4 GiB (sparse: no disk space used).
  EXPECT_EQ(FileSizeText(dir.SparseFile("gross", 5LL << 30)).toStdString(), "5.242.880 KB");
  // KiloByteText takes the byte count directly, with no file: 10 << 30 bytes / 1024 = 10485760.
  EXPECT_EQ(KiloByteText(10LL << 30).toStdString(), "10.485.760 KB");
  // Folders, pipes and vanished files have no length.
  EXPECT_EQ(FileSizeText(dir.Folder("ordner")).toStdString(), "0 KB");
  EXPECT_EQ(FileSizeText(dir.Fifo("pipe")).toStdString(), "0 KB");
  EXPECT_EQ(FileSizeText(dir.Path("weg")).toStdString(), "0 KB");
  // There is no need to restore the locale afterwards, because SetUp sets it again for the next
  // test.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(KiloByteText(1234567).toStdString(), "1,205 KB");
}

// The letters come in the fixed order R, H, A. A dot name gives H and a write-protected mode gives
// R. A regular file gets A and a pipe gets S. A folder, a link and a missing path get no A.
TEST_F(ResultCellsTest, AttributeLettersInTheirOrder) {
  std::string readOnlyHidden = dir.File(".geheim", "x");
  // Mode 0444 removes every write bit, and that is what the R letter depends on here.
  dir.SetMode(".geheim", 0444);
  struct Case {
    std::string path;
    const char* letters;
  } cases[] = {
      {readOnlyHidden, "RHA"},
      {dir.File("normal.txt", "x"), "A"},
      {dir.Folder("ordner"), ""},
      {dir.Folder(".versteckt"), "H"},
      {dir.Fifo("pipe"), "S"},
      {dir.Symlink("normal.txt", "verweis"), ""},
      {dir.Path("weg"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AttributeLetters(c.path).toStdString(), c.letters) << c.path;
}

// A missing path cannot be asked about, so its name comes back in proper case and its type comes
// from the upper-cased extension, even for ".txt". Files that exist and have an unknown extension
// or none fall back to "XYZ Datei" or "Datei".
TEST_F(ResultCellsTest, TypeAndNameFallBackWhenTheShellGivesNone) {
  struct Case {
    std::string path;
    const char* name;
    const char* type;
  } cases[] = {
      {dir.File("brief.txt", "x"), "brief.txt", "Einfaches Textdokument"},
      {dir.File("daten.xyz", "x"), "daten.xyz", "XYZ Datei"},
      {dir.File("ohne", "x"), "ohne", "Datei"},
      {dir.Path("mein bericht.TXT"), "Mein Bericht.txt", "TXT Datei"},  // vanished: name in proper case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileDisplayName(c.path).toStdString(), c.name) << c.path;
    EXPECT_EQ(FileTypeText(c.path).toStdString(), c.type) << c.path;
  }
}

TEST_F(ResultCellsTest, TimeCellIsDayFirstWithTwoBlanks) {
  std::string f = dir.File("a.txt", "x");
  dir.SetTime("a.txt", 1104537599);  // 31.12.2004 23:59:59 UTC
  EXPECT_EQ(ModifiedText(f).toStdString(), "31-12-2004  23:59:59");
  dir.SetTime("a.txt", 1078185600);  // 02.03.2004 00:00:00 UTC
  EXPECT_EQ(ModifiedText(f).toStdString(), "02-03-2004  00:00:00");
  // A vanished file must give a null QString, not merely an empty one; the comparison with
  // QString() checks exactly that.
  EXPECT_EQ(ModifiedText(dir.Path("weg")), QString());
  std::string broken = dir.Symlink(dir.Path("nirgends"), "kaputt");
  // A broken link still has a time of its own, so the cell reads the link itself rather than its
  // missing target.
  EXPECT_FALSE(ModifiedText(broken).isEmpty());  // the link's own time
}

// The year is padded to at least four digits (999 becomes "0999") and five-digit years are kept
// whole. An invalid QDateTime gives an empty text.
TEST_F(ResultCellsTest, TimeCellFormAtTheEdgesOfFourDigitYearsAndInOtherLocales) {
  struct Case {
    QDateTime local;
    const char* text;
  } cases[] = {
      {QDateTime(QDate(1000, 1, 1), QTime(0, 0)), "01-01-1000  00:00:00"},
      {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), "31-12-9999  23:59:59"},
      {QDateTime(QDate(999, 12, 31), QTime(7, 8, 9)), "31-12-0999  07:08:09"},
      {QDateTime(QDate(10000, 1, 2), QTime(1, 2, 3)), "02-01-10000  01:02:03"},
      {QDateTime(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeCellText(c.local).toStdString(), c.text) << c.text;
  // The separator follows the locale, also after it has been used once.
  const QDateTime t(QDate(2004, 12, 31), QTime(23, 59, 59));
  // The Finnish time separator is a dot. Switching back to German afterwards shows that the
  // separator is looked up again on every call and not kept from the first use.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
  EXPECT_EQ(TimeCellText(t).toStdString(), "31-12-2004  23.59.59");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TimeCellText(t).toStdString(), "31-12-2004  23:59:59");
}

// Typ 1 marks a folder, which is handed in with a trailing "/". The optional entry is filled with
// the row's lstat when the path exists, and that includes pipes and broken links.
TEST_F(ResultCellsTest, RowCellsAreTheCellsAskedForOneByOne) {
  dir.File("ziel.txt", std::string(5000, 'x'));
  dir.SetTime("ziel.txt", 1104537599);
  std::string hidden = dir.File(".geheim.md", "x");
  dir.SetMode(".geheim.md", 0444);
  struct Case {
    std::string path;
    int typ;
    bool seen;  // the row's lstat is handed on
  } cases[] = {
      {dir.File("brief.txt", "abc"), 0, true},
      {dir.Folder("ordner.d") + "/", 1, true},
      {dir.Symlink(dir.Path("ziel.txt"), "verweis.txt"), 0, true},
      {dir.Symlink(dir.Path("ordner.d"), "ordnerverweis") + "/", 1, true},
      {dir.Symlink(dir.Path("nirgends"), "kaputt.txt"), 0, true},
      {dir.Fifo("pipe.txt"), 0, true},
      {hidden, 0, true},
      {dir.Path("weg.txt"), 0, false},
      {std::string(), 0, false},
  };
  for (const Case& c : cases) {
    // The optional is created fresh in each pass, so a value left over from an earlier case cannot
    // make has_value() true.
    std::optional<struct stat> entry;
    const ResultCells cells = MakeResultCells(dirreader::FoundEntry::FromTyp(c.path, c.typ), entry);
    const std::string p = c.typ == 1 ? RemoveBackslash(c.path) : c.path;
    EXPECT_EQ(cells.path, p);
    EXPECT_EQ(cells.name, FileDisplayName(p)) << p;
    EXPECT_EQ(cells.folder, FolderText(p)) << p;
    EXPECT_EQ(cells.size, FileSizeText(p)) << p;
    // A folder row's type cell is the folder type text with one blank in front of it; file rows
    // get no blank.
    EXPECT_EQ(cells.type, (c.typ == 1 ? QStringLiteral(" ") : QString()) + FileTypeText(p)) << p;
    EXPECT_EQ(cells.time, ModifiedText(p)) << p;
    EXPECT_EQ(cells.attributes, AttributeLetters(p)) << p;
    EXPECT_EQ(entry.has_value(), c.seen) << p;
  }
  // A link shows the size and time of its target.
  const ResultCells link = MakeResultCells(dirreader::FoundEntry::FromTyp(dir.Path("verweis.txt"), 0));
  // The link points at ziel.txt, which holds 5000 bytes: 5000 / 1024 = 4.88, shown as "4 KB". The
  // time expected on the next line is the target's time as well.
  EXPECT_EQ(link.size.toStdString(), "4 KB");
  EXPECT_EQ(link.time.toStdString(), "31-12-2004  23:59:59");
}

// The value counts days from 30-12-1899 00:00, and the fraction is the part of the day. The
// fraction of 38352.9999999 is 86399.991 seconds, which rounds up to the next midnight, so the
// value is rounded to the nearest second rather than cut. A negative value such as -1.25 counts
// straight backwards, 30 hours before the start. NaN and 1e300 give an empty text.
TEST_F(ResultCellsTest, StoredDateValuesUseTheTimeCellForm) {
  struct Case {
    double days;
    const char* text;
  } cases[] = {
      {0, "30-12-1899  00:00:00"},      {1.5, "31-12-1899  12:00:00"},
      {38352.99998842593, "31-12-2004  23:59:59"}, {38352.9999999, "01-01-2005  00:00:00"},
      {-1.25, "28-12-1899  18:00:00"},  {std::nan(""), ""}, {1e300, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DateValueText(c.days).toStdString(), c.text) << c.days;
}

TEST_F(ResultCellsTest, FolderRowHasNoTrailingSeparatorAndABlankBeforeItsType) {
  std::string folder = dir.Folder("eltern/kind");
  ResultCells c = MakeResultCells(dirreader::FoundEntry::FromTyp(folder + "/", 1));
  EXPECT_EQ(c.path, folder);
  EXPECT_EQ(c.name.toStdString(), "kind");
  EXPECT_EQ(c.folder.toStdString(), dir.Path("eltern/"));
  EXPECT_EQ(c.size.toStdString(), "0 KB");
  EXPECT_EQ(c.type.toStdString(), " Ordner");
  ResultCells f = MakeResultCells(dirreader::FoundEntry::FromTyp(dir.File("eltern/a.txt", "abc"), 0));
  EXPECT_EQ(f.type.toStdString(), "Einfaches Textdokument");
  EXPECT_EQ(f.attributes.toStdString(), "A");
}

// The folder cell is the folder as its bytes are, with one separator: "/" for an entry of the
// root, a blank that ends a folder's name kept, "\" a character of a name.
TEST_F(ResultCellsTest, FolderCellIsTheExactFolder) {
  // The folder name ends in a blank, to show that the folder cell keeps the blank.
  const std::string blank = dir.Folder("ende ");
  struct Case {
    std::string path;
    int typ;
    std::string folder;
  } cases[] = {
      {"/etc", 1, "/"},
      {"/etc/", 1, "/"},
      {"/weg-im-wurzelordner", 0, "/"},
      {dir.File("ende /a.txt", "x"), 0, blank + "/"},
      {blank + "/", 1, dir.Root() + "/"},
      {dir.File("sub\\f", "x"), 0, dir.Root() + "/"},
      {dir.File("sub/g", "x"), 0, dir.Path("sub/")},
      {dir.File(" lead/b", "x"), 0, dir.Path(" lead/")},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    // The path is printed between quotes so that leading or trailing blanks show up in a failure
    // message.
    EXPECT_EQ(MakeResultCells(dirreader::FoundEntry::FromTyp(c.path, c.typ)).folder.toStdString(), c.folder) << "'" << c.path << "'";
  }
}

// The file name's bytes are not valid UTF-8. The path cell must still hold those exact bytes, and
// the size and type must still be found: 3072 / 1024 = 3 KB.
TEST_F(ResultCellsTest, NamesThatAreNotUtf8KeepTheirBytes) {
  const std::string odd = dir.File(std::string("r\xe9sum\xe9.txt", 10), std::string(3072, 'x'));
  ResultCells c = MakeResultCells(dirreader::FoundEntry::FromTyp(odd, 0));
  EXPECT_EQ(c.path, odd);
  EXPECT_FALSE(c.name.isEmpty());
  EXPECT_EQ(c.size.toStdString(), "3 KB");
  EXPECT_EQ(c.type.toStdString(), "Einfaches Textdokument");
}

// TextBeforeNull cuts at the first NUL, keeps blanks and leaves a null string null. WordProperCase
// raises the first letter after a blank or a tab and lowers the rest, including the extension and
// non-ASCII letters.
TEST(ResultText, TextBeforeNullAndWordProperCase) {
  EXPECT_EQ(TextBeforeNull(QString::fromLatin1("abc\0def", 7)), QStringLiteral("abc"));
  EXPECT_EQ(TextBeforeNull(QStringLiteral(" a b ")), QStringLiteral(" a b "));
  EXPECT_EQ(TextBeforeNull(QString()), QString());
  EXPECT_EQ(WordProperCase(QStringLiteral("hALLO wELT\tzWEI")), QStringLiteral("Hallo Welt\tZwei"));
  EXPECT_EQ(WordProperCase(QStringLiteral("ärger.DOC")), QStringLiteral("Ärger.doc"));
}

}  // namespace
