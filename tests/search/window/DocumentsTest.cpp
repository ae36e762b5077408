// The window's "In Dokumenten" and "In Archiven": what a run reads with them, what the status line
// says of documents that could not be read (and lists on a click), and that both are kept in the
// settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <map>
#include <set>

#include "dirreader/CBApiDir.h"
#include "search/window/UnreadableList.h"
#include "support/ini/IniStorage.h"
#include "tests/search/window/WindowFixture.h"

namespace {

// Stands in for the helper: a file "%PDF-1.4 KEY" has the text or the outcome given for KEY.
class ShelfReader : public extract::DocumentReader {
 public:
  explicit ShelfReader(const std::map<std::string, std::pair<std::string, extract::ReadOutcome>>& shelf)
      : m_shelf(shelf) {}
  extract::ReadOutcome ReadDocument(int fd, extract::Format, const extract::TextPlace& place,
                                    extract::ContentSink& sink) override {
    char head[32] = {};
    const ssize_t n = pread(fd, head, sizeof head - 1, 0);
    const auto found = m_shelf.find(std::string(head, n > 9 ? static_cast<size_t>(n) : 9).substr(9));
    if (found == m_shelf.end()) return extract::ReadOutcome::Damaged;
    if (sink.Begin(extract::StreamKind::Text, place) && sink.Data(found->second.first)) sink.End();
    return found->second.second;
  }

 private:
  const std::map<std::string, std::pair<std::string, extract::ReadOutcome>>& m_shelf;
};

// Stands in for the helper on a document without end: it streams text without the hit until the
// run's cancel flag is set, as the helper client does before it kills its helper.
class EndlessReader : public extract::DocumentReader {
 public:
  EndlessReader(const std::atomic<bool>* cancel, std::atomic<long>& pieces, std::atomic<int>& ended)
      : m_cancel(cancel), m_pieces(pieces), m_ended(ended) {}
  extract::ReadOutcome ReadDocument(int, extract::Format, const extract::TextPlace& place,
                                    extract::ContentSink& sink) override {
    extract::ReadOutcome outcome = extract::ReadOutcome::Cancelled;
    if (sink.Begin(extract::StreamKind::Text, place)) {
      while (!(m_cancel && m_cancel->load())) {
        ++m_pieces;
        if (!sink.Data("eine Seite ohne das gesuchte Wort\n")) break;
      }
    }
    ++m_ended;
    return outcome;
  }

 private:
  const std::atomic<bool>* m_cancel;
  std::atomic<long>& m_pieces;
  std::atomic<int>& m_ended;
};

class DocumentsTest : public WindowFixture {
 protected:
  void UseShelf() {
    Window().SetDocumentReaders([this](const std::atomic<bool>*) { return std::make_unique<ShelfReader>(m_shelf); });
  }
  std::map<std::string, std::pair<std::string, extract::ReadOutcome>> m_shelf = {
      {"brief", {"Ihre Rechnung", extract::ReadOutcome::Read}},
      {"geheim", {"", extract::ReadOutcome::Encrypted}},
      {"kaputt", {"", extract::ReadOutcome::Damaged}},
  };
};

TEST_F(DocumentsTest, DocumentsAreSearchedAndTheUnreadableOnesCountedInTheStatusLine) {
  TestDir tree;
  tree.File("brief.pdf", "%PDF-1.4 brief");
  tree.File("geheim.pdf", "%PDF-1.4 geheim");
  tree.File("kaputt.pdf", "%PDF-1.4 kaputt");
  tree.File("auch-kaputt.pdf", "%PDF-1.4 unbekannt");
  tree.File("notiz.txt", "Rechnung");
  UseShelf();
  F_SONDRL& w = Window();
  Search("*.*", tree.Root(), "rechnung");
  EXPECT_EQ(RowNamesUnder(tree.Root()), (std::set<std::string>{"brief.pdf", "notiz.txt"}));
  EXPECT_EQ(Status(), "2 Dateien gefunden, 3 nicht lesbar");
  EXPECT_EQ(w.lblStat()->toolTip().toStdString(), "2 beschädigt\n1 verschlüsselt");

  // Without documents only the bytes count, and the status line reads as it always did.
  w.chkDocuments()->setChecked(false);
  Search("*.*", tree.Root(), "rechnung");
  EXPECT_EQ(RowNamesUnder(tree.Root()), (std::set<std::string>{"notiz.txt"}));
  EXPECT_EQ(Status(), "1 Dateien gefunden");
  EXPECT_TRUE(w.lblStat()->toolTip().isEmpty());
}

// A click on the status line lists the files that could not be read, each path on one line with
// its reason in the tool tip's words; a run without such files, and New search, list nothing.
TEST_F(DocumentsTest, AClickOnTheStatusLineListsTheUnreadableFiles) {
  TestDir tree;
  tree.File("brief.pdf", "%PDF-1.4 brief");
  tree.File("lohn\nmärz.pdf", "%PDF-1.4 geheim");
  const std::string damaged = tree.File("kaputt.pdf", "%PDF-1.4 kaputt");
  UseShelf();
  F_SONDRL& w = Window();
  Search("*.*", tree.Root(), "rechnung");
  ASSERT_EQ(Status(), "1 Dateien gefunden, 2 nicht lesbar");
  EXPECT_EQ(w.findChild<window::UnreadableList*>(), nullptr);
  QTest::mouseClick(w.lblStat(), Qt::LeftButton);
  auto* list = w.findChild<window::UnreadableList*>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  std::set<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < list->Rows()->topLevelItemCount(); ++i)
    rows.emplace(list->Rows()->topLevelItem(i)->text(0).toStdString(), list->Rows()->topLevelItem(i)->text(1).toStdString());
  EXPECT_EQ(rows, (std::set<std::pair<std::string, std::string>>{
                      {tree.Root() + "/lohn\u23CEmärz.pdf", "verschlüsselt"}, {damaged, "beschädigt"}}));
  EXPECT_EQ(list->findChild<QLabel*>("lblUnreadableCut"), nullptr) << "all are there";

  // New search closes the list; a click then shows none.
  QTest::mouseClick(w.cmdNew(), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.findChild<window::UnreadableList*>(), nullptr);
  QTest::mouseClick(w.lblStat(), Qt::LeftButton);
  EXPECT_EQ(w.findChild<window::UnreadableList*>(), nullptr);

  // A run whose files were all read has nothing to list.
  w.chkDocuments()->setChecked(false);
  Search("*.*", tree.Root(), "rechnung");
  QTest::mouseClick(w.lblStat(), Qt::LeftButton);
  EXPECT_EQ(w.findChild<window::UnreadableList*>(), nullptr);
}

// Stop in the middle of a document ends its reading at once: the run ends, nothing is listed and
// nothing counted as unreadable.
TEST_F(DocumentsTest, StopEndsTheReadingOfADocument) {
  TestDir tree;
  tree.File("endlos.pdf", "%PDF-1.4 endlos");
  std::atomic<long> pieces{0};
  std::atomic<int> ended{0};
  F_SONDRL& w = Window();
  w.SetDocumentReaders([&](const std::atomic<bool>* cancel) {
    return std::make_unique<EndlessReader>(cancel, pieces, ended);
  });
  DuringWalk([&] { QTest::mouseClick(w.cmdStop(), Qt::LeftButton); }, [&] { return pieces > 1000; });
  Search("*.*", tree.Root(), "rechnung");
  EXPECT_TRUE(w.AD().Cancel());
  EXPECT_GT(pieces, 1000);
  EXPECT_EQ(ended, 1) << "the reading was ended";
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Status(), "0 Dateien gefunden");
  EXPECT_TRUE(w.lblStat()->toolTip().isEmpty());
  EXPECT_TRUE(w.cmdStart()->isEnabled());
}

TEST_F(DocumentsTest, BothBoxesAreKeptInTheSettingsFile) {
  F_SONDRL& w = Window();
  EXPECT_TRUE(w.chkDocuments()->isChecked());
  EXPECT_FALSE(w.chkArchives()->isChecked());
  w.chkDocuments()->setChecked(false);
  w.chkArchives()->setChecked(true);
  F_SONDRL& again = Reopen();
  EXPECT_FALSE(again.chkDocuments()->isChecked());
  EXPECT_TRUE(again.chkArchives()->isChecked());
  EXPECT_EQ(ReadIniValue(again.SettingsIniFile(), "Last", "Documents", ""), "0");
  EXPECT_EQ(ReadIniValue(again.SettingsIniFile(), "Last", "Archives", ""), "1");
  // A value that is neither keeps the default.
  again.close();
  Settle();
  WriteIniValue(again.SettingsIniFile(), "Last", "Documents", "ja");
  EXPECT_TRUE(Reopen().chkDocuments()->isChecked());
}

// The processor time a document may take: 30 s unless the settings file holds whole seconds from
// 1 to 3600; written back on closing.
TEST_F(DocumentsTest, DocumentTimeIsKeptInTheSettingsFile) {
  EXPECT_EQ(Window().DocumentSeconds(), 30u);
  const std::pair<const char*, uint32_t> cases[] = {{"5", 5}, {"3600", 3600}, {"0", 30}, {"3601", 30},
                                                    {"zehn", 30}, {"7s", 30}};
  for (const auto& [stored, seconds] : cases) {
    F_SONDRL& w = Window();
    w.close();
    Settle();
    WriteIniValue(w.SettingsIniFile(), "Last", "DocumentSeconds", stored);
    F_SONDRL& again = Reopen();
    EXPECT_EQ(again.DocumentSeconds(), seconds) << stored;
    again.close();
    Settle();
    EXPECT_EQ(ReadIniValue(again.SettingsIniFile(), "Last", "DocumentSeconds", ""), std::to_string(seconds)) << stored;
  }
}

}  // namespace
