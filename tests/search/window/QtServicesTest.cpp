// The window-system services of the program: message boxes and Qt's own dialogs.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/core/Hooks.h"
#include "search/window/QtHooks.h"
#include "search/window/QtTranslations.h"
#include "tests/search/window/WindowTestApp.h"

namespace {

// A message box shows its text as it is: a file named "<b>x" in the "Eigenschaften" box is no
// markup (nor would an <img> be loaded).
TEST(QtHooks, MessageBoxShowsNamesAsPlainText) {
  WindowTestApp();
  window::InstallQtHooks();
  Qt::TextFormat format = Qt::RichText;
  QString shown;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      format = box->textFormat();
      shown = box->text();
      box->accept();
    }
  });
  platform::ShowMessage("Eigenschaften", "Name: <b>x<img src=\"/tmp/y.png\">");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, "Name: <b>x<img src=\"/tmp/y.png\">");
}

// Qt's own texts in German once the German translations are installed.
TEST(QtTranslations, StandardButtonsSpeakGerman) {
  WindowTestApp();
  ASSERT_TRUE(window::InstallQtTranslations(QLocale(QLocale::German, QLocale::Germany)))
      << "Qt's German translations (qt6-translations-l10n) are missing";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
}

// The test set-up, like the program, installs them for the system locale. Run with
// LANG=de_DE.UTF-8 (a test entry of its own).
TEST(QtTranslationsGerman, SetUpSpeaksTheSystemLocale) {
  WindowTestApp();
  ASSERT_EQ(QLocale::system().language(), QLocale::German) << "run under LANG=de_DE.UTF-8";
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject).remove('&'), "Abbrechen");
}

}  // namespace
