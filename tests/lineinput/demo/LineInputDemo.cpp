// One line input of each style in a window, for looking at them.
#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <cstdio>

#include "lineinput/CBLineIn.h"
#include "resources/ButtonPictures.h"

namespace {

// One demo row: caption, control style and the height passed to resize.
struct Line {
  const char* caption;
  int style;
  int height;  // for the styles that take the host's height
};

// The next row's top is advanced by the height the control actually has after the resize, plus 6.
// Styles that keep their own height still stack without overlap.
CBLineIn* AddLine(QWidget* window, int& top, const Line& line) {
  auto* li = new CBLineIn(window);
  li->SetCaption(QString::fromUtf8(line.caption));
  li->SetControlStyle(line.style);
  li->move(10, top);
  li->resize(500, line.height);
  top += li->height() + 6;
  return li;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  QWidget window;
  window.setWindowTitle(QStringLiteral("CBLineIn"));
  int top = 10;

  CBLineIn* name = AddLine(&window, top, {"0 Name :", 0, 0});
  name->SetText("*.txt");
  name->SetPictureType(4);
  name->SetCommandStyle(1);

  CBLineIn* text = AddLine(&window, top, {"1 Enthaltener Text :", 1, 0});
  text->SetComboStyle(0);
  for (const char* item : {"Rechnung", "Angebot", "Lieferschein"}) text->AddItem(item);
  text->SetText("Rechnung");
  text->SetButtonShow(false);

  CBLineIn* choice = AddLine(&window, top, {"1 Auswahl :", 1, 0});
  for (const char* item : {"normaler Text", "Unicode", "Hexadezimal", "Dezimal"})
    choice->AddItem(item);
  choice->SetListIndex(2);
  choice->SetPictureType(2);

  CBLineIn* memo = AddLine(&window, top, {"2 Notizen :", 2, 64});
  memo->SetText("Erste Zeile\nZweite Zeile\nDritte Zeile");
  memo->SetPictureType(5);

  CBLineIn* display = AddLine(&window, top, {"3 Anzeige :", 3, 0});
  display->SetText("/home/benutzer/Dokumente");
  display->SetPictureType(10);

  CBLineIn* folder = AddLine(&window, top, {"4 Suchen in :", 4, 0});
  folder->SetButtonWidth(26);
  folder->SetPictureType(1);
  folder->SetCommandStyle(3);
  folder->SetText("/home/benutzer/");

  AddLine(&window, top, {"5 Rahmen :", 5, 40});
  AddLine(&window, top, {"7 nur Beschriftung :", 7, 24});

  CBLineIn* grey = AddLine(&window, top, {"0 Gesperrt :", 0, 0});
  grey->SetText("nicht erreichbar");
  grey->SetPictureType(9);
  // Deactivating shows this row in its grey state.
  grey->SetActive(false);

  CBLineIn* checked = AddLine(&window, top, {"0 Mit Häkchen :", 0, 0});
  checked->SetCheckboxShow(true);
  checked->SetLinePicture(LoadButtonPicture(112));
  checked->SetShowImage(true);
  checked->SetLeftOffset(20);
  checked->SetPictureType(12);
  checked->SetText("ä wird Ä");
  checked->SetTextBoxStyle(2);

  window.resize(520, top + 4);
  window.show();

  // --pictures FILE: the fifteen button pictures, four times enlarged, on a white sheet.
  int sheet = args.indexOf(QStringLiteral("--pictures"));
  if (sheet >= 0 && sheet + 1 < args.size()) {
    // Each picture is scaled to 64 pixels and gets a 72-pixel slot, with an 8-pixel margin. That
    // gives 15 * 72 + 8 wide and 64 + 2 * 8 high.
    QPixmap out(15 * 72 + 8, 80);
    out.fill(Qt::white);
    QPainter painter(&out);
    for (int id = 101; id <= 115; ++id) {
      QPixmap p = LoadButtonPicture(id);
      // The light grey (192,192,192) is the same value as the default ButtonMaskColor 0xC0C0C0, so
      // it becomes transparent as it does on the button.
      p.setMask(p.createMaskFromColor(QColor(192, 192, 192)));
      painter.drawPixmap(8 + (id - 101) * 72, 8, p.scaled(64, 64));
    }
    painter.end();
    // The sheet is written without entering the event loop. The exit code is 0 only if saving
    // worked.
    return out.save(args[sheet + 1], "PNG") ? 0 : 1;
  }

  int shot = args.indexOf(QStringLiteral("--screenshot"));
  if (shot >= 0 && shot + 1 < args.size()) {
    // Pending events are processed first, so the window's layout and painting are done before it
    // is grabbed.
    QApplication::processEvents();
    bool saved = window.grab().save(args[shot + 1], "PNG");
    std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(args[shot + 1]));
    return saved ? 0 : 1;
  }
  // Without either option the window stays open until closed.
  return app.exec();
}
