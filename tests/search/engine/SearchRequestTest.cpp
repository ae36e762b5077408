// A search request handed to a reader: the walk lists what the request asks for, and the
// criteria carry its text, mode, case and content options.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dirreader/CBApiDir.h"
#include "search/engine/SearchRequest.h"
#include "tests/common/TestDir.h"
#include "tests/dirreader/Recorder.h"

namespace {

using Set = std::set<std::string>;

// Every field of the walk away from its default shows in what a reader, fresh (ReadType 3, no
// events), lists after ApplyRequest.
TEST(SearchRequest, TheReaderWalksAsTheRequestAsks) {
  // Every file except a.txt and sub/d.txt is shut out by exactly one setting below: .hidden.txt by
  // attrHidden, b.md by the pattern, big.txt (100 bytes) by maxSize 50, and skip/c.txt by the
  // skipped folder.
  TestDir dir;
  dir.File("a.txt", "x");
  dir.File(".hidden.txt", "x");
  dir.File("b.md", "x");
  dir.File("big.txt", std::string(100, 'x'));
  dir.File("skip/c.txt", "x");
  dir.File("sub/d.txt", "x");

  SearchRequest request;
  request.folder = dir.Root();
  request.patterns = "*.txt";
  request.attrHidden = false;
  request.filter.maxSize = 50;
  request.filter.SetSkipFolders("skip");
  struct Case {
    bool subfolders;
    Set listed;
  };
  const Case cases[] = {
      {true, {dir.Path("a.txt"), dir.Path("sub/d.txt")}},
      {false, {dir.Path("a.txt")}},
  };
  // Both cases share the request and only includeSubfolders changes, so sub/d.txt is missing from
  // the second list because of that field alone; skip/c.txt stays out in both cases.
  for (const Case& c : cases) {
    dirreader::CBApiDir reader;
    Recorder rec(reader);
    request.includeSubfolders = c.subfolders;
    ApplyRequest(request, reader);
    // The walk runs here, after ApplyRequest. The Recorder's "Enum" texts are the listed paths,
    // and exactly one "Done" must close each walk.
    reader.ReadContens();
    const std::vector<std::string> listed = rec.Texts("Enum");
    EXPECT_EQ(Set(listed.begin(), listed.end()), c.listed) << c.subfolders;
    EXPECT_EQ(rec.Count("Done"), 1u);
  }
}

TEST(SearchRequest, TheCriteriaCarryTextModeCaseAndContent) {
  // The checks below expect documents off, archives on and documentSeconds 7, passed through
  // unchanged whether or not the request has a text.
  const ContentOptions content{false, true, 7};
  struct Case {
    std::optional<std::string> text;
    TextMode mode;
    bool caseSensitive;
  };
  const Case cases[] = {
      {"Größe", TextMode::Normal, true},
      {"Größe", TextMode::Unicode, false},
      {"41;42", TextMode::Hex, false},
      {std::nullopt, TextMode::Normal, false},
  };
  for (const Case& c : cases) {
    SearchRequest request;
    request.text = c.text;
    request.textMode = c.mode;
    request.caseSensitive = c.caseSensitive;
    request.content = content;
    dirreader::CBApiDir reader;
    const SearchCriteria criteria = ApplyRequest(request, reader);
    const SearchCriteria expected =
        c.text ? SearchCriteria::FromUtf8Input(*c.text, c.mode, c.caseSensitive) : SearchCriteria();
    const std::string label = c.text.value_or("(none)");
    EXPECT_EQ(criteria.searchBytes, expected.searchBytes) << label;
    EXPECT_EQ(criteria.compareMode, expected.compareMode) << label;
    // The forms are compared only by how many there are.
    EXPECT_EQ(criteria.forms.size(), expected.forms.size()) << label;
    EXPECT_EQ(criteria.HasContentTest(), c.text.has_value()) << label;
    EXPECT_FALSE(criteria.content.documents) << label;
    EXPECT_TRUE(criteria.content.archives) << label;
    EXPECT_EQ(criteria.content.documentSeconds, 7u) << label;
  }
}

}  // namespace
