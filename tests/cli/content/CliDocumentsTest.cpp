// dateisuche-cli over documents and archives made by real producers (the extraction tests'
// fixtures): which files each option lists, the line on standard error that counts the ones that
// could not be read, and that the exit status stays what the lines printed make it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

std::set<std::string> Names(const std::string& out) {
  std::set<std::string> names;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) names.insert(line.substr(line.rfind('/') + 1));
  return names;
}

class CliDocuments : public ::testing::Test {
 protected:
  CliDocuments() {
    const std::filesystem::path fixtures = EXTRACT_FIXTURES;
    for (const char* name : {"archive.tar", "archive.7z", "brief.txt.gz", "nested.zip", "encrypted.zip",
                             "bomb.zip", "random.docx", "pdf/two-pages.pdf", "pdf/encrypted.pdf"})
      std::filesystem::copy_file(fixtures / name, m_dir.Path(std::filesystem::path(name).filename()));
    // A document whose own bytes hold the text.
    m_dir.File("roh.pdf", "%PDF-1.4\n% Rechnung\n");
  }

  Result Run(std::vector<std::string> options) {
    options.push_back(m_dir.Root());
    return RunProgram(options);
  }

  TestDir m_dir;
};

TEST_F(CliDocuments, DocumentsAndArchivesAreListedOnlyWithTheirOptions) {
  // Listed by their bytes whatever the options: a plain tar and a document that holds the text.
  const std::set<std::string> bytes = {"archive.tar", "roh.pdf"};
  // The page text of a PDF; the members of a 7z, a gz, and a tar.gz inside a zip.
  const std::set<std::string> document = {"two-pages.pdf"};
  const std::set<std::string> archives = {"archive.7z", "brief.txt.gz", "nested.zip"};
  auto with = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const struct {
    std::vector<std::string> options;
    std::set<std::string> listed;
    const char* counts;  // the line on standard error, "" for none
  } cases[] = {
      {{}, with(bytes, document), "dateisuche-cli: 1 file could not be read: 1 encrypted\n"},
      {{"--no-documents"}, bytes, ""},
      {{"-z"}, with(with(bytes, document), archives),
       "dateisuche-cli: 3 files could not be read: 2 encrypted, 1 too large\n"},
      {{"--archives", "--no-documents"}, with(bytes, archives),
       "dateisuche-cli: 2 files could not be read: 1 encrypted, 1 too large\n"},
      // 16-bit text searches a document's text in UTF-8, the members' bytes in 16 bits only; the
      // made-up PDF has no byte hit now, so it is read, and found damaged.
      {{"-z", "-m", "unicode"}, document,
       "dateisuche-cli: 4 files could not be read: 2 encrypted, 1 damaged, 1 too large\n"},
  };
  for (const auto& c : cases) {
    for (const char* threads : {"1", "4"}) {
      std::vector<std::string> options = c.options;
      options.insert(options.end(), {"-j", threads, "-t", "rechnung"});
      const Result r = Run(options);
      const std::string name = (c.options.empty() ? "(defaults)" : c.options[0]) + std::string(" -j ") + threads;
      EXPECT_EQ(Names(r.out), c.listed) << name;
      EXPECT_EQ(r.err, c.counts) << name;
      EXPECT_EQ(r.status, 0) << name;
    }
  }
}

// Nothing listed and files not readable: still exit status 1, with the counts.
TEST_F(CliDocuments, CountsLeaveTheExitStatusAlone) {
  const Result r = Run({"-z", "-n", "encrypted.*", "-t", "nirgends"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "dateisuche-cli: 2 files could not be read: 2 encrypted\n");
  EXPECT_EQ(r.status, 1);
}

// --document-time bounds each document by its helper's processor time: a PDF of 2,000 heavy
// pages is given up as timed out, and the run goes on to the next file.
TEST_F(CliDocuments, DocumentTimeEndsAHeavyDocument) {
  std::filesystem::copy_file(std::filesystem::path(EXTRACT_FIXTURES) / "pdf/heavy-pages.pdf",
                             m_dir.Path("schwer.pdf"));
  const Result r = Run({"--document-time", "1", "-j", "1", "-n", "*.pdf", "-t", "rechnung"});
  EXPECT_EQ(Names(r.out), (std::set<std::string>{"two-pages.pdf", "roh.pdf"}));
  EXPECT_EQ(r.err, "dateisuche-cli: 2 files could not be read: 1 encrypted, 1 timed out\n");
  EXPECT_EQ(r.status, 0);
}

// Without a text nothing is opened: no archive is looked into, none is counted.
TEST_F(CliDocuments, ANameOnlySearchNeverOpensAnArchive) {
  const Result r = Run({"-z", "-n", "*.zip;*.pdf"});
  EXPECT_EQ(Names(r.out), (std::set<std::string>{"nested.zip", "encrypted.zip", "bomb.zip", "two-pages.pdf",
                                                 "encrypted.pdf", "roh.pdf"}));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Hex and decimal lists search bytes: the bytes of a member, never the text of a document.
TEST_F(CliDocuments, ByteListsSearchMembersButNotDocumentText) {
  // "Rechnung" as a list of bytes.
  const std::string rechnung = "52;65;63;68;6E;75;6E;67";
  EXPECT_EQ(Names(Run({"-m", "hex", "-t", rechnung}).out), (std::set<std::string>{"archive.tar", "roh.pdf"}));
  EXPECT_EQ(Names(Run({"-z", "-m", "hex", "-t", rechnung}).out),
            (std::set<std::string>{"archive.tar", "roh.pdf", "archive.7z", "brief.txt.gz", "nested.zip"}));
}

}  // namespace
