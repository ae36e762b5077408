// The Qt dialogs themselves, driven headless: a timer answers the modal dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "support/dialogs/FileDialogs.h"
#include "support/dialogs/FolderBrowser.h"
#include "support/dialogs/QtDialogBackend.h"
#include "tests/common/TestDir.h"

namespace {

// Runs `answer` on the dialog once it is shown.
void AnswerNextDialog(std::function<void(QFileDialog*)> answer) {
  // A zero-delay single shot runs only when an event loop turns, which the modal dialog's own loop
  // does, so by then activeModalWidget is that dialog; a failed ASSERT leaves only this lambda.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(dialog);
  });
}

TEST(QtDialogs, OpenSaveAndMultiSelection) {
  TestDir dir;
  dir.File("a.txt", "a");
  dir.File("b.txt", "b");
  dir.File("Makefile", "m");
  QString root = QString::fromStdString(dir.Root());

  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Datei öffnen :");
    EXPECT_EQ(d->selectedNameFilter(), "Textdatei (*.txt)");
    EXPECT_EQ(d->nameFilters().front(), "Alle Dateien (*)");
    EXPECT_EQ(d->directory().absolutePath(), root);
    d->selectFile("a.txt");
    // QFileDialog declares accept() protected; called through QDialog it is allowed and still
    // dispatches to the file dialog's override.
    static_cast<QDialog*>(d)->accept();
  });
  // The named type is preselected behind the all-files entry, and the chosen name comes back
  // joined to the start folder.
  EXPECT_EQ(AskOpenFileTyped(nullptr, "Textdatei", "txt", "", root, "", 0), root + "/a.txt");

  AnswerNextDialog([&](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(AskOpenFile(nullptr, "", root, "a.txt"), "");

  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
    // Quoted names select two files at once; Makefile has no extension and is still taken.
    d->selectFile("\"a.txt\" \"Makefile\"");
    static_cast<QDialog*>(d)->accept();
  });
  QStringList files;
  EXPECT_EQ(AskOpenFiles(nullptr, files, "", "", "", root), 2);
  EXPECT_EQ(files, (QStringList{root + "/a.txt", root + "/Makefile"}));

  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->defaultSuffix(), "txt");
    d->selectFile("neu");
    static_cast<QDialog*>(d)->accept();
  });
  // The default suffix is added to a name typed without one, so "neu" becomes "neu.txt".
  EXPECT_EQ(AskSaveFile(nullptr, "Text", "txt", "", root, ""), root + "/neu.txt");
}

TEST(QtDialogs, FolderBrowserPreselectsAndShowsStatus) {
  TestDir dir;
  QString sub = QString::fromStdString(dir.Folder("Daten/Sub"));
  QString start = QString::fromStdString(dir.Path("Daten")) + "/";
  AnswerNextDialog([&](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(d->directory().absolutePath(), QString::fromStdString(dir.Root()));
    EXPECT_EQ(d->selectedFiles().value(0), QString::fromStdString(dir.Path("Daten")));
    auto labels = d->findChildren<QLabel*>();
    bool statusShown = false;
    for (QLabel* l : labels) statusShown |= l->text() == QString::fromStdString(dir.Path("Daten"));
    EXPECT_TRUE(statusShown);
    static_cast<QDialog*>(d)->accept();
  });
  // The browser opens in the start folder's parent with the start folder selected and its path
  // shown in a label; the result gains one separator.
  QString got = BrowseForFolder(nullptr, "Ordner", start, 1, true, true);
  EXPECT_EQ(got, QString::fromStdString(dir.Path("Daten")) + "/");
  (void)sub;
}

}  // namespace

int main(int argc, char** argv) {
  // Overwrite 0 keeps a platform the caller set; offscreen lets widgets exist without a display,
  // and QApplication must exist before any test builds a dialog.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
