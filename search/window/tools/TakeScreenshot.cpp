// Takes the README's picture of the window: a small tree of example files is searched headless
// and the window is grabbed into a PNG. Settings and histories go to a temporary folder.
//   window-screenshot OUTPUT.png [--places]
// With --places the preview pane "Fundstellen" is shown for the letter with two hits.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "lineinput/CBLineIn.h"
#include "platform/core/Hooks.h"
#include "platform/gui/ListView.h"
#include "search/window/F_SONDRL.h"
#include "search/window/PlacesPane.h"
#include "search/window/PlacesPreview.h"
#include "search/window/QtHooks.h"
#include "search/window/Twips.h"

namespace {

// Creates any missing parent folders first; true only when the file opened and every byte of
// content was written.
bool WriteFile(const QDir& root, const QString& rel, const QByteArray& content) {
  const QString path = root.filePath(rel);
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Example files; the ones that mention "Rechnung" are what the search shows.
bool MakeTree(const QDir& root) {
  // The filler and padding give the hits different sizes: 3000 and 6000 bytes of filler, 150000
  // and 40000 bytes of padding.
  const QByteArray filler(3000, 'x');
  bool ok = true;
  ok &= WriteFile(root, "Briefe/Rechnung 2024-03.txt", "Rechnung Nr. 2024-03\n" + filler);
  ok &= WriteFile(root, "Briefe/Mahnung.txt",
                  "Sehr geehrte Damen und Herren,\n\nleider haben wir zu unserer Rechnung vom 12. Mai noch\n"
                  "keinen Zahlungseingang feststellen können. Dies ist die zweite Mahnung.\n\n"
                  "Bitte überweisen Sie den offenen Betrag der Rechnung Nr. 2024-03 bis zum 30. Juni.\n\n"
                  "Mit freundlichen Grüßen\n");
  ok &= WriteFile(root, "Briefe/Urlaub.txt", "Urlaubsantrag\n");
  ok &= WriteFile(root, "Projekte/Angebot/angebot.md", "# Angebot\nRechnung folgt.\n" + filler + filler);
  ok &= WriteFile(root, "Projekte/Angebot/notizen.txt", "Kein Treffer hier.\n");
  ok &= WriteFile(root, "Projekte/Buchhaltung/rechnungen.csv",
                  "Datum;Rechnung;Betrag\n" + QByteArray(150000, '1'));
  ok &= WriteFile(root, "Projekte/Buchhaltung/2023/Jahresabschluss.txt",
                  "Abschluss mit jeder Rechnung des Jahres\n" + QByteArray(40000, 'y'));
  // belege.log matches neither the search text nor the name patterns that main sets.
  ok &= WriteFile(root, "Projekte/Buchhaltung/2023/belege.log", "Beleg 1\nBeleg 2\n");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // A platform already chosen in the environment is kept; otherwise the window runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Exactly one argument, or two when the second is --places; any other count prints the usage and
  // ends with 2.
  const bool places = argc == 3 && QString::fromLocal8Bit(argv[2]) == "--places";
  if (argc != 2 && !places) {
    std::fprintf(stderr, "usage: window-screenshot OUTPUT.png [--places]\n");
    return 2;
  }
  // QTemporaryDir fills in the X's and removes the folder with all example files when temp is
  // destroyed at the end of main.
  QTemporaryDir temp(QDir::tempPath() + "/Beispiel-XXXXXX");
  if (!temp.isValid()) return 1;
  QDir root(temp.path());
  if (!root.mkpath("config") || !MakeTree(QDir(root.filePath("Dokumente")))) return 1;
  // Set before the window is built, so the settings it reads and writes stay in the temporary
  // folder.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));

  SetTwipsFromScreen(QGuiApplication::primaryScreen());
  window::InstallQtHooks();
  platform::SetMessageBoxHook(nullptr);

  WindowOptions options;
  options.historyIniFile = QFile::encodeName(root.filePath("history.ini")).toStdString();
  F_SONDRL window(options);
  window.show();
  window.resize(820, window.height());  // wide enough for every column
  window.Places().SetWanted(places);
  window.txtFnam()->SetText("*.txt;*.md;*.csv");
  window.txtpat()->SetText(root.filePath("Dokumente"));
  window.txtsfor()->SetText("rechnung");
  window.optA(0)->setChecked(true);
  window.cmdStart_Click();
  // Handles the queued events so the results are in the list and painted before the grab.
  QApplication::processEvents();
  if (places) {
    window.resize(820, 560);
    platform::ListView* list = window.lvErg();
    auto rows = list->ListItems();
    for (int i = 1; i <= rows.Count(); ++i)
      if (rows.Item(i).Tag().ends_with("/Mahnung.txt")) list->setCurrentIndex(list->model()->index(i - 1, 0));
    QElapsedTimer waited;
    waited.start();
    while (window.Places().Pane()->PlaceCount() < 2 && waited.elapsed() < 5000) QApplication::processEvents();
    QApplication::processEvents();
  }
  // Ends with 0 only when the grabbed window was written as PNG to the first argument's path.
  return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
