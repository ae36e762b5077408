// dateisuche-cli --long: the cells of the window's result list, and the records of a list file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include <QLocale>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "tests/common/TestDir.h"

namespace {

class CliLongTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // UTC makes the printed times independent of the machine's zone; it is set once for the whole
    // suite.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The German locale gives the "." thousands separator expected in "1.205 KB".
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Runs the program's work in this process; the lines it printed, each split at its tabs.
  std::vector<std::vector<std::string>> Run(const std::vector<std::string>& args, int* status = nullptr) {
    // Runs ParseCliOptions and RunCli in this process, sending output to temporary files; stderr
    // is thrown away. The lines are sorted so the order of the walk does not matter.
    CliParseResult parsed = ParseCliOptions(args);
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int s = RunCli(parsed.options, out, err);
    if (status) *status = s;
    std::rewind(out);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    std::fclose(out);
    std::fclose(err);
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      size_t start = 0;
      // Splits at every tab. A line without a tab gives one field, and a trailing tab gives an
      // empty last field, as the folder's empty attribute cell shows.
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
      fields.push_back(line.substr(start));
      lines.push_back(fields);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  TestDir dir;
};

TEST_F(CliLongTest, OptionGoesWithFoldersAndWithListFiles) {
  EXPECT_TRUE(ParseCliOptions({"-l", "x"}).options.longFormat);
  EXPECT_TRUE(ParseCliOptions({"--long", "x"}).options.longFormat);
  CliParseResult list = ParseCliOptions({"--load-list", "f.lst", "--long"});
  EXPECT_TRUE(list.Ok()) << list.error;
  EXPECT_TRUE(list.options.longFormat);
  // With a list file, --long takes no name pattern.
  EXPECT_FALSE(ParseCliOptions({"--load-list", "f.lst", "--long", "-n", "*.txt"}).Ok());
  // --long takes no value.
  EXPECT_FALSE(ParseCliOptions({"--long=yes", "x"}).Ok());
}

TEST_F(CliLongTest, WalkPrintsTheSixCellsOfEachRow) {
  dir.SparseFile("a.txt", 1234567);
  dir.SetTime("a.txt", 1104537599);
  dir.Folder("Unter");
  dir.SetTime("Unter", 1078185600);
  // The tab in this name is printed as "?" so it cannot shift the cells.
  dir.File(".b\tc.xyz", "x");
  dir.SetTime(".b\tc.xyz", 1000000000);
  int status = -1;
  auto lines = Run({"--long", "--no-subfolders", dir.Root()}, &status);
  EXPECT_EQ(status, 0);
  const std::string folder = dir.Root() + "/";
  ASSERT_EQ(lines.size(), 3u);
  // Cells: name, folder with a trailing slash, size, type, time as day-month-year with two spaces
  // before the clock, and attributes. 1 byte shows as "1 KB", the folder as "0 KB", and 1234567
  // bytes as "1.205 KB". The folder's type begins with a space.
  EXPECT_EQ(lines[0], (std::vector<std::string>{".b?c.xyz", folder, "1 KB", "XYZ Datei", "09-09-2001  01:46:40", "HA"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"Unter", folder, "0 KB", " Ordner", "02-03-2004  00:00:00", ""}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"a.txt", folder, "1.205 KB", "Einfaches Textdokument",
                                                "31-12-2004  23:59:59", "A"}));
}

TEST_F(CliLongTest, ListFilePrintsPathStoredTimeAndSize) {
  const std::string list = dir.Path("liste.lst");
  dir.SparseFile("daten/gross.bin", 5000000000LL);  // beyond the 32-bit size field
  dir.SetTime("daten/gross.bin", 1104537599);
  dir.File("daten/klein.txt", "12345");
  dir.SetTime("daten/klein.txt", 1078185600);
  int status = -1;
  // A list is saved first so that the load below has records to print.
  Run({"--save-list", list, dir.Path("daten")}, &status);
  ASSERT_EQ(status, 0);
  auto lines = Run({"--load-list", list, "--long"}, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 2u);
  // The stored size is capped at 2147483647, while the time comes back exactly as it was saved.
  EXPECT_EQ(lines[0], (std::vector<std::string>{dir.Path("daten/gross.bin"), "31-12-2004  23:59:59", "2147483647"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{dir.Path("daten/klein.txt"), "02-03-2004  00:00:00", "5"}));
}

}  // namespace
