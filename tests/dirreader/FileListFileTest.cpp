/*
 * Checks the list file that SaveFileList writes and that LoadFileList and CheckFileList read,
 * along with CBApiDir's save and load of its file array. As built here, a list starts with a
 * 268-byte header: "ADFL", a little-endian int32 path width W, an int32 record count N and the
 * base folder padded with spaces to 256 bytes. N records of W + 12 bytes follow: the path
 * zero-filled to W, an 8-byte date value and a 4-byte size. The cases cover the exact bytes, round
 * trips, how damaged or sparse files are refused, replacement of the old list and the trim, size
 * and date helpers.
 */
#include "dirreader/FileListFile.h"

#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <set>
#include <sstream>

#include "dirreader/CBApiDir.h"
#include "platform/core/AtomicFile.h"
#include "tests/common/TestDir.h"

namespace {

using dirreader::CBApiDir;

// A file that cannot be opened inserts nothing, so the result is empty.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates first, so a shorter damaged list never keeps bytes of the one before.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds bytes from their values, so embedded zeros and values above 127 stay in the string.
std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// Local time is UTC while a test runs, so date values are exact.
class FileListTest : public ::testing::Test {
 protected:
  // Keeps the caller's TZ so TearDown can put it back; tzset makes the new zone apply at once.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    m_hadTz = tz != nullptr;
    if (tz) m_tz = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  // Restores the saved zone, or removes TZ when there was none, so later cases see the old
  // setting.
  void TearDown() override {
    if (m_hadTz) setenv("TZ", m_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  TestDir dir;

 private:
  bool m_hadTz = false;
  std::string m_tz;
};

TEST_F(FileListTest, EmptyListIsExactlyTheHeader) {
  // One element: only slot 0, which is never saved, because paths are counted from slot 1.
  std::vector<std::string> none(1);
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("e.adfl"), none, "/base/", 0));
  // W and N are both 0; "/base/" is 6 bytes, and 250 spaces fill it to 256.
  std::string expected = Bytes({'A', 'D', 'F', 'L', 0, 0, 0, 0, 0, 0, 0, 0}) + "/base/" +
                         std::string(250, ' ');
  EXPECT_EQ(ReadBytes(dir.Path("e.adfl")), expected);
}

TEST_F(FileListTest, ThreeRecordsByteForByte) {
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The names are relative, so saving and stat-ing work in the test folder.
  ASSERT_EQ(chdir(dir.Root().c_str()), 0);
  dir.File("zeta-file-number.txt", "12345");  // 20 bytes: the longest path
  dir.SetTime("zeta-file-number.txt", 0);     // 1 Jan 1970 00:00 = day 25569
  dir.File("Alpha.txt", "");
  dir.SetTime("Alpha.txt", 86400 + 43200);    // 2 Jan 1970 12:00 = 25570.5
  std::vector<std::string> paths = {"", "zeta-file-number.txt", "missing.dat", "Alpha.txt"};
  bool saved = dirreader::SaveFileList("list.adfl", paths, "/base/", 3);
  std::string bytes = ReadBytes("list.adfl");
  // The old folder comes back before any ASSERT can return early, so a failure cannot leave the
  // cwd changed.
  ASSERT_EQ(chdir(old), 0);
  ASSERT_TRUE(saved);

  // W is 20, the length of the longest path; N is the count argument, 3.
  std::string expected = Bytes({'A', 'D', 'F', 'L', 20, 0, 0, 0, 3, 0, 0, 0}) + "/base/" +
                         std::string(250, ' ');
  // In ascending order of the upper-case forms; a file that is gone keeps zero time and size.
  expected += "Alpha.txt" + std::string(11, '\0') +
              Bytes({0x00, 0x00, 0x00, 0x00, 0xA0, 0xF8, 0xD8, 0x40}) + Bytes({0, 0, 0, 0});
  // The 11-byte name plus 9 zeros fills the 20-byte field; a file that cannot be found gets an
  // all-zero date and size.
  expected += "missing.dat" + std::string(9, '\0') + std::string(8, '\0') + std::string(4, '\0');
  expected += "zeta-file-number.txt" + Bytes({0x00, 0x00, 0x00, 0x00, 0x40, 0xF8, 0xD8, 0x40}) +
              Bytes({5, 0, 0, 0});
  // 268 + 3 × (20 + 12) = 364.
  ASSERT_EQ(bytes.size(), 364u);
  EXPECT_EQ(bytes, expected);
  // The caller's array is sorted in place.
  EXPECT_EQ(paths, (std::vector<std::string>{"", "Alpha.txt", "missing.dat", "zeta-file-number.txt"}));
}

TEST_F(FileListTest, SavedListLoadsBackIntoTheReader) {
  dir.File("data/b.txt", "bb");
  dir.File("data/A.txt", "a");
  dir.File("data/c.txt", "ccc");
  dir.SetTime("data/c.txt", 0);
  CBApiDir ad;
  ad.SetPath(dir.Path("data"));
  ad.ReadContens();
  ad.SaveFileArrayToFile(dir.Path("l.adfl"));
  // Slot 1 holds A.txt because the save sorted the reader's own array by the upper-case forms: A,
  // b, c.
  EXPECT_EQ(ad.file(1), dir.Path("data/A.txt"));  // sorted by the save

  CBApiDir back;
  back.SetFileListName(dir.Path("l.adfl"));
  // Setting a pattern first shows that ReadFileArrayFromFile resets it.
  back.SetPattern("*.md");
  back.ReadFileArrayFromFile();
  EXPECT_EQ(back.FileCount(), 3);
  // The base folder comes back with a trailing "/".
  EXPECT_EQ(back.Path(), dir.Path("data") + "/");
  EXPECT_EQ(back.pattern(), "*.*");  // the reader was cleared first
  EXPECT_EQ(back.file(3), dir.Path("data/c.txt"));
  EXPECT_EQ(back.FileSiz(2), 2);
  // c.txt was given time 0, which is day 25569 in UTC.
  EXPECT_EQ(back.FileDat(3), 25569.0);
  // A slot beyond the count gives 0.
  EXPECT_EQ(back.FileDat(4), 0);
  // The lookup ignores case and returns the slot number, 2 for b.txt.
  EXPECT_EQ(back.IsInDir(dir.Path("DATA/B.TXT")), 2);
  // Outside file-list mode the stored dates and sizes are not used, and both getters give -1.
  back.SetIsFileList(false);
  EXPECT_EQ(back.FileDat(3), -1);
  EXPECT_EQ(back.FileSiz(3), -1);
}

// A deliberate choice: a path comes back with the blanks and control characters at its ends (the
// format's own trimming would drop them). On Linux they are part of a file's name, and a trimmed
// path would name another file or none; only the zero fill after the path goes.
TEST_F(FileListTest, PathsComeBackByteForByte) {
  // Blanks at the ends, a tab, a newline, bytes that are no UTF-8 and a backslash: each must
  // survive unchanged.
  std::vector<std::string> paths = {"", "  lead", "trail \t", "new\nline", "\xff\xfe",
                                    "back\\slash"};
  std::vector<std::string> original = paths;
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("n.adfl"), paths, "  /base/  ", 5));
  std::vector<std::string> loaded;
  std::vector<double> dates;
  std::vector<int32_t> sizes;
  std::string base;
  // The return value is the number of records loaded.
  ASSERT_EQ(dirreader::LoadFileList(dir.Path("n.adfl"), loaded, dates, sizes, base), 5);
  EXPECT_EQ(base, "/base/");  // the space fill (and blanks at the ends) of the folder go
  // Compared as multisets, leaving out slot 0, because saving sorts the vector.
  std::multiset<std::string> a(loaded.begin() + 1, loaded.end()), b(original.begin() + 1, original.end());
  EXPECT_EQ(a, b);
}

TEST_F(FileListTest, LongBaseFolderIsCutTo256Bytes) {
  // 1 + 300 + 1 = 302 bytes, longer than the 256-byte field.
  std::string longFolder = "/" + std::string(300, 'x') + "/";
  std::vector<std::string> none(1);
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("b.adfl"), none, longFolder, 0));
  // Only the header is written: 268 bytes.
  EXPECT_EQ(ReadBytes(dir.Path("b.adfl")).size(), 268u);
  std::vector<std::string> p;
  std::vector<double> d;
  std::vector<int32_t> s;
  std::string base;
  EXPECT_EQ(dirreader::LoadFileList(dir.Path("b.adfl"), p, d, s, base), 0);
  // The first 256 bytes come back; the cut drops the trailing "/".
  EXPECT_EQ(base, longFolder.substr(0, 256));
}

TEST_F(FileListTest, IsInDirFindsEveryListedPathOfAThousand) {
  std::vector<std::string> paths(1);
  // 919 and 1000 have no common factor, so i × 7919 mod 1000 takes each value once and all 1000
  // paths differ; every third path has a two-byte non-ASCII suffix.
  for (int i = 0; i < 1000; ++i)
    paths.push_back("/srv/Ordner" + std::to_string(i % 37) + "/Datei-" + std::to_string(i * 7919 % 1000) +
                    (i % 3 ? ".txt" : ".\xc3\xa4rger"));
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("k.adfl"), paths, "/srv/", 1000));
  CBApiDir ad;
  ad.SetFileListName(dir.Path("k.adfl"));
  ad.ReadFileArrayFromFile();
  ASSERT_EQ(ad.FileCount(), 1000);
  for (int i = 1; i <= 1000; ++i) {
    std::string p = ad.file(i);
    // IsInDir returns the 1-based slot of the path.
    ASSERT_EQ(ad.IsInDir(p), i);
    std::string upper = p, lower = p;
    // toupper and tolower work on single bytes, so only ASCII letters change and multi-byte
    // sequences stay as they are.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(ad.IsInDir(upper), i);
    EXPECT_EQ(ad.IsInDir(lower), i);
  }
  // A path that is not in the list gives 0.
  EXPECT_EQ(ad.IsInDir("/srv/Ordner1/Datei-x.txt"), 0);
  EXPECT_EQ(ad.IsInDir("/srv/\xc3\x84rger"), 0);
  // Two spellings of one path in different case must find the same slot.
  EXPECT_EQ(ad.IsInDir("/srv/ORDNER5/DATEI-5.\xc3\x84RGER"), ad.IsInDir("/srv/Ordner5/Datei-5.\xc3\xa4rger"));
}

TEST_F(FileListTest, DamagedFilesLoadNothing) {
  std::vector<std::string> two = {"", "/a/one.txt", "/a/two.txt"};
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("good.adfl"), two, "/a/", 2));
  const std::string good = ReadBytes(dir.Path("good.adfl"));
  // W is 10, the length of "/a/one.txt", so each record takes 22 bytes.
  ASSERT_EQ(good.size(), 268u + 2 * (10 + 12));
  // Copies the good list and overwrites bytes at an offset: 4 is W, 8 is N, 268 is the first
  // record and 268 + 22 the second.
  auto with = [&](size_t at, std::string bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  std::string garbage = "ADFL";
  // The magic is followed by 1000 bytes from a simple formula, so the header fields are nonsense.
  for (int i = 0; i < 1000; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  using Check = dirreader::FileListCheck;
  struct Case {
    const char* name;
    std::string bytes;
    Check check;
  };
  const Case cases[] = {
      {"magic in lower case", with(0, "adfl"), Check::NotAList},
      {"empty file", "", Check::NotAList},
      {"three bytes", "ADF", Check::NotAList},
      {"header cut short", good.substr(0, 100), Check::Malformed},
      {"negative W", with(4, Bytes({0xFF, 0xFF, 0xFF, 0xFF})), Check::Malformed},
      {"negative N", with(8, Bytes({0xFF, 0xFF, 0xFF, 0xFF})), Check::Malformed},
      {"huge N", with(8, Bytes({0xFF, 0xFF, 0xFF, 0x7F})), Check::Malformed},
      {"huge W", with(4, Bytes({0xFF, 0xFF, 0xFF, 0x7F})), Check::Malformed},
      {"N one too many", with(8, Bytes({3, 0, 0, 0})), Check::Malformed},
      {"W one too small", with(4, Bytes({9, 0, 0, 0})), Check::Malformed},
      {"last byte missing", good.substr(0, good.size() - 1), Check::Malformed},
      {"a byte too many", good + "x", Check::Malformed},
      {"garbage after the magic", garbage, Check::Malformed},
      {"records without a path", Bytes({'A', 'D', 'F', 'L', 0, 0, 0, 0, 2, 0, 0, 0}) +
                                     std::string(256 + 24, ' '),
       Check::Malformed},
      {"second record with an empty path", with(268 + 22, std::string(10, '\0')), Check::Malformed},
      {"first path starting with its zero fill", with(268, std::string(1, '\0')), Check::Malformed},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.Path("bad.adfl"), c.bytes);
    // A wrong magic or a file shorter than the magic is NotAList; anything else with the magic
    // that does not add up is Malformed.
    EXPECT_EQ(dirreader::CheckFileList(dir.Path("bad.adfl")), c.check) << c.name;
    std::vector<std::string> paths = {"", "keep"};
    std::vector<double> dates = {0, 1.5};
    std::vector<int32_t> sizes = {0, 9};
    std::string base = "unchanged";
    // Each failure returns 0 and leaves all four outputs as they were.
    EXPECT_EQ(dirreader::LoadFileList(dir.Path("bad.adfl"), paths, dates, sizes, base), 0) << c.name;
    EXPECT_EQ(paths, (std::vector<std::string>{"", "keep"})) << c.name;
    EXPECT_EQ(dates.size(), 2u);
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(base, "unchanged");
    // Through the reader, after a good list: a file that is no list clears it, a damaged one
    // changes nothing.
    CBApiDir ad;
    ad.SetFileListName(dir.Path("good.adfl"));
    ad.ReadFileArrayFromFile();
    ASSERT_EQ(ad.FileCount(), 2);
    ad.SetFileListName(dir.Path("bad.adfl"));
    ad.ReadFileArrayFromFile();
    // A reader that held a good list keeps it for a Malformed file and is emptied for one that is
    // NotAList.
    const bool kept = c.check == Check::Malformed;
    EXPECT_EQ(ad.FileCount(), kept ? 2 : 0) << c.name;
    EXPECT_EQ(ad.file(1), kept ? "/a/one.txt" : "") << c.name;
    EXPECT_EQ(ad.Path(), kept ? "/a/" : "") << c.name;
  }
  // Missing is kept apart from NotAList for a path that does not exist.
  EXPECT_EQ(dirreader::CheckFileList(dir.Path("good.adfl")), Check::Ok);
  EXPECT_EQ(dirreader::CheckFileList(dir.Path("none.adfl")), Check::Missing);
}

// Headers that agree with the size of a sparse file: loading reads only what the file holds and
// stops at the first record without a path, or refuses the count outright.
TEST_F(FileListTest, CraftedSparseListsLoadNothingInBoundedMemory) {
  struct Case {
    const char* name;
    int32_t width;
    int32_t count;
    std::string firstRecords;  // written after the header, the rest is a hole
  };
  const Case cases[] = {
      {"W 1, N 2^31-1", 1, INT32_MAX, ""},
      {"N twenty million", 1, 20'000'000, ""},
      {"N one beyond the maximum", 1, dirreader::kMaxFileListRecords + 1, ""},
      {"N at the maximum, all holes", 1, dirreader::kMaxFileListRecords, ""},
      {"W beyond the maximum", dirreader::kMaxFileListPathBytes + 1, 1, ""},
      {"two real records, then holes", 4, 5'000'000,
       "/a/b" + std::string(12, '\x01') + "/a/c" + std::string(12, '\x01')},
  };
  for (const Case& c : cases) {
    std::string header = Bytes({'A', 'D', 'F', 'L'});
    for (int32_t v : {c.width, c.count})
      for (int k = 0; k < 4; ++k) header.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    header += "/base/" + std::string(250, ' ');
    const std::string path = dir.Path("sparse.adfl");
    WriteBytes(path, header + c.firstRecords);
    // Extends the file with a hole, so its size agrees with the header: 268 + (W + 12) × N. For W
    // 1 and N INT32_MAX that is 27917287679 bytes, and the long long arithmetic keeps it from
    // overflowing int. The hole reads as zeros, so a record there has an empty path.
    ASSERT_EQ(truncate(path.c_str(), 268LL + (static_cast<long long>(c.width) + 12) * c.count), 0) << c.name;
    EXPECT_EQ(dirreader::CheckFileList(path), dirreader::FileListCheck::Malformed) << c.name;
    std::vector<std::string> paths = {"", "keep"};
    std::vector<double> dates = {0, 1};
    std::vector<int32_t> sizes = {0, 2};
    std::string base = "keep";
    // No case loads a record, and the outputs stay unchanged.
    EXPECT_EQ(dirreader::LoadFileList(path, paths, dates, sizes, base), 0) << c.name;
    EXPECT_EQ(paths.size(), 2u) << c.name;
    EXPECT_EQ(base, "keep") << c.name;
  }
}

TEST_F(FileListTest, NeverReadsAFifoOrAFolder) {
  // Opening a FIFO to read blocks until a writer appears, so this only finishes if the FIFO is
  // never opened that way.
  dir.Fifo("pipe.adfl");  // opening it for reading would block
  dir.Folder("folder.adfl");
  std::vector<std::string> p;
  std::vector<double> d;
  std::vector<int32_t> s;
  std::string base;
  EXPECT_EQ(dirreader::LoadFileList(dir.Path("pipe.adfl"), p, d, s, base), 0);
  EXPECT_EQ(dirreader::CheckFileList(dir.Path("pipe.adfl")), dirreader::FileListCheck::NotAList);
  EXPECT_EQ(dirreader::LoadFileList(dir.Path("folder.adfl"), p, d, s, base), 0);
}

TEST_F(FileListTest, SizesBeyondTheFieldAreClamped) {
  // Three GiB, more than an int32 can hold; a sparse file takes no disk space.
  dir.SparseFile("huge.bin", 3LL << 30);
  std::vector<std::string> paths = {"", dir.Path("huge.bin")};
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("h.adfl"), paths, "/", 1));
  std::string bytes = ReadBytes(dir.Path("h.adfl"));
  // The last four bytes are the only record's size field, clamped to INT32_MAX.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(dirreader::SizeFieldOf(3LL << 30), 2147483647);
  EXPECT_EQ(dirreader::SizeFieldOf(2147483647), 2147483647);
  EXPECT_EQ(dirreader::SizeFieldOf(12), 12);
  // A negative size is stored as 0.
  EXPECT_EQ(dirreader::SizeFieldOf(-1), 0);
}

TEST_F(FileListTest, SavingReplacesOnlyWhenWrittenWhole) {
  std::vector<std::string> one = {"", "/x"};
  WriteBytes(dir.Path("old.adfl"), "old content");
  EXPECT_TRUE(dirreader::SaveFileList(dir.Path("old.adfl"), one, "/", 1));
  // "/x" gives W 2: 268 + 2 + 12.
  EXPECT_EQ(ReadBytes(dir.Path("old.adfl")).size(), 268u + 14);
  // A folder in the way, a missing folder, a name ending in "/": false, and nothing changed.
  dir.File("taken/inside.txt", "keep");
  // The target is a folder: the save fails and what the folder holds stays.
  EXPECT_FALSE(dirreader::SaveFileList(dir.Path("taken"), one, "/", 1));
  EXPECT_EQ(ReadBytes(dir.Path("taken/inside.txt")), "keep");
  EXPECT_FALSE(dirreader::SaveFileList(dir.Path("nosuch/l.adfl"), one, "/", 1));
  EXPECT_FALSE(dirreader::SaveFileList(dir.Path("x") + "/", one, "/", 1));
  // No temporary file is left behind.
  int entries = 0;
  // Counting the entries shows that neither the good save nor the failed ones left a file behind.
  for (auto& e : std::filesystem::directory_iterator(dir.Root())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // old.adfl, taken
}

// A save killed just before the new list takes the old one's place leaves a hidden file. File
// lists have no lock, so a later save removes it only once its process has ended and it is older
// than a minute (a writer on another machine sharing the folder may still be renaming it).
TEST_F(FileListTest, ALeftoverOfAKilledSaveGoesOnceItsWriterCannotOwnIt) {
  std::vector<std::string> one = {"", "/x"};
  const std::string list = dir.Path("l.adfl");
  ASSERT_TRUE(dirreader::SaveFileList(list, one, "/", 1));
  // The child's save is killed at the replace step, so the parent can look at what it left behind.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The hook runs just before the new file takes the old one's place; SIGKILL stops the child
    // there.
    platform::SetBeforeReplaceHook([] { raise(SIGKILL); });
    dirreader::SaveFileList(list, one, "/", 1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::set<std::string> names = EntryNames(dir.Root());
  ASSERT_EQ(names.size(), 2u);
  // A leading "." sorts before "l", so the leftover is the first name.
  const std::string leftover = *names.begin();  // "." sorts before "l"
  // The leftover's name starts with "." + the list's name + "." + the writer's pid + ".".
  EXPECT_EQ(leftover.rfind(".l.adfl." + std::to_string(pid) + ".", 0), 0u) << leftover;

  // The writer is gone but the file is younger than a minute, so it stays.
  ASSERT_TRUE(dirreader::SaveFileList(list, one, "/", 1));
  EXPECT_EQ(EntryNames(dir.Root()), names) << "too young to be taken for an orphan";
  // Dated 120 s back, it is now old enough to be removed by the next save.
  dir.SetTime(leftover, time(nullptr) - 120);
  ASSERT_TRUE(dirreader::SaveFileList(list, one, "/", 1));
  EXPECT_EQ(EntryNames(dir.Root()), std::set<std::string>{"l.adfl"});
}

TEST_F(FileListTest, ACountBeyondTheArrayWritesOnlyTheArraysEntries) {
  std::vector<std::string> one = {"", "/only"};
  // The count 50 is cut to the one real entry: W is 5 for "/only", giving 268 + 17 bytes.
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("c.adfl"), one, "/", 50));
  EXPECT_EQ(ReadBytes(dir.Path("c.adfl")).size(), 268u + 5 + 12);
  std::vector<std::string> none;  // not even slot 0
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("n.adfl"), none, "/", 5));
  EXPECT_EQ(ReadBytes(dir.Path("n.adfl")).size(), 268u);
  // Empty slots name no file: they are left out, so the list loads back.
  std::vector<std::string> gaps = {"", "/b", "", "/a"};
  // Slot 2 is empty and is skipped: two records of W 2.
  ASSERT_TRUE(dirreader::SaveFileList(dir.Path("g.adfl"), gaps, "/", 3));
  EXPECT_EQ(ReadBytes(dir.Path("g.adfl")).size(), 268u + 2 * (2 + 12));
  EXPECT_EQ(dirreader::CheckFileList(dir.Path("g.adfl")), dirreader::FileListCheck::Ok);
  // After an event read FileArray is empty: the saved list is empty too.
  dir.File("d/a.txt");
  CBApiDir ad;
  // With events as the delivery, FileCount counts the file but FileArray stays empty.
  ad.SetReadType(dirreader::Delivery::Events);
  ad.SetPath(dir.Path("d"));
  ad.ReadContens();
  ASSERT_EQ(ad.FileCount(), 1);
  ad.SaveFileArrayToFile(dir.Path("e.adfl"));
  EXPECT_EQ(ReadBytes(dir.Path("e.adfl")).size(), 268u);
}

// sides is a bit mask: 1 trims the start, 2 the end, 3 both, 0 neither. Bytes 0 through 32 are
// trimmed; 33 and 127 are not.
TEST_F(FileListTest, TrimControlChars) {
  struct Case {
    std::string text;
    int sides;
    std::string out;
  };
  const Case cases[] = {
      {std::string("\0 \tab c\n\0", 9), 3, "ab c"},
      {std::string("\0 \tab c\n\0", 9), 1, std::string("ab c\n\0", 6)},
      {std::string("\0 \tab c\n\0", 9), 2, std::string("\0 \tab c", 7)},
      {"  x  ", 0, "  x  "},
      {"\x01\x1f\x20", 3, ""},
      {"\x7f" "a\x21", 3, "\x7f" "a\x21"},  // 127 and 33 are no control characters here
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dirreader::TrimControlChars(c.text, c.sides), c.out);
}

TEST_F(FileListTest, DateValues) {
  struct Case {
    long long seconds;
    double value;
  };
  const Case cases[] = {
      {0, 25569.0},                                  // 1 Jan 1970
      {86400 + 43200, 25570.5},
      {-25569LL * 86400, 0.0},                       // 30 Dec 1899 00:00
      {-25569LL * 86400 + 43200, 0.5},
      {-25570LL * 86400 + 6 * 3600, -1.25},          // 29 Dec 1899 06:00
      {1704067200, 45292.0},                         // 1 Jan 2024
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(dirreader::DateValueOf(c.seconds), c.value) << c.seconds;
  // In POSIX TZ syntax "XXX-1" is one hour east of UTC, so time 0 is 01:00 local and adds 1/24.
  setenv("TZ", "XXX-1", 1);  // one hour east of UTC, no summer time
  tzset();
  EXPECT_DOUBLE_EQ(dirreader::DateValueOf(0), 25569.0 + 1.0 / 24);
}

}  // namespace
