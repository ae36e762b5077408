// CBLineIn: the button's click sequence and its commands, the clicks from code.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/FolderNameCase.h"
#include "support/Paths.h"
#include "support/dialogs/FileDialogs.h"
#include "support/dialogs/FolderBrowser.h"

// The text is read before BeforeButtonClicked, so the later comparison also counts changes made by
// any handler. The editor style then picks which runner performs the command.
void CBLineInPrivate::OnButtonClicked() {
  const QString before = q->Text();
  emit q->BeforeButtonClicked();

  switch (controlStyle) {
    case EditorStyle::TextBox:
    case EditorStyle::MultiLine:
    case EditorStyle::Display:
    case EditorStyle::FramedTextBox: RunCommand(); break;
    case EditorStyle::Combo: RunComboCommand(); break;
    default: break;  // no editor for a command
  }

  // With MultiStringGrey set, the focus stays wherever the command or dialog left it.
  if (!multiStringGrey) {
    if (QWidget* editor = FocusEditor()) editor->setFocus();
  }
  // Pending window messages run here, before AfterButtonClicked, so handlers of that signal see
  // the dialog already closed.
  QCoreApplication::processEvents();
  emit q->AfterButtonClicked();
  // Change is raised only when the text differs from the one read at the start. For example, Clear
  // on "abc" leaves "" and raises it, while a cancelled dialog leaves the start text and does not.
  if (q->Text() != before) emit q->Change();
  emit q->AfterButtonClickedFinished();
}

void CBLineInPrivate::RunCommand() {
  using enum ButtonCommand;
  switch (commandStyle) {
    case Clear: q->SetText(QString()); break;
    // Each dialog command returns the start text when nothing is chosen, so SetText then writes
    // back the same text.
    case OpenFile: q->SetText(OpenFileCommand()); break;
    case SaveFile: q->SetText(SaveFileCommand()); break;
    case BrowseFolder: q->SetText(BrowseFolderCommand()); break;
    case NotifyOnly: emit q->ButtonClicked(); break;
    case Copy:
      // Copy never alters the text, so this branch alone cannot lead to Change.
      if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(q->Text());
      }
      break;
    case OpenFiles: q->SetText(OpenFilesCommand()); break;
    default: break;
  }
}

// A combo runs no dialog: it clears itself, and leaves every other command to the host.
void CBLineInPrivate::RunComboCommand() {
  using enum ButtonCommand;
  switch (commandStyle) {
    case Clear:
      if (combo) {
        // The index is reset first, so no list item stays selected once the typed text is emptied.
        combo->setCurrentIndex(-1);
        SetComboText(combo, QString());
      }
      break;
    case OpenFile:
    case SaveFile:
    case BrowseFolder:
    case NotifyOnly:
    case Copy:
    case OpenFiles: emit q->ButtonClicked(); break;
    default: break;
  }
}

// DefaultFilename is used only while the editor is empty. For example, an empty text with
// DefaultFilename "a.txt" starts every dialog at "a.txt".
QString CBLineInPrivate::StartText() const {
  QString text = q->Text();
  return text.isEmpty() ? defaultFilename : text;
}

QWidget* CBLineInPrivate::DialogOwner() {
  QWidget* form = nullptr;
  emit q->RequestMainForm(form);
  // If no RequestMainForm handler sets a form, the control's top-level window owns the dialog.
  return form ? form : q->window();
}

QString CBLineInPrivate::OpenFileCommand() {
  const QString start = StartText();
  const QString chosen =
      AskOpenFileTyped(DialogOwner(), dlgFileType, dlgFileExtension, dlgOpenCaption,
                       Qs(FolderPart(Std(start))), Qs(FileNamePart(Std(start))), 0);
  return chosen.isEmpty() ? start : chosen;
}

QString CBLineInPrivate::SaveFileCommand() {
  const QString start = StartText();
  const QString chosen = AskSaveFile(DialogOwner(), dlgFileType, dlgFileExtension, dlgSaveCaption,
                                     Qs(FolderPart(Std(start))), Qs(FileNamePart(Std(start))));
  return chosen.isEmpty() ? start : chosen;
}

QString CBLineInPrivate::OpenFilesCommand() {
  const QString start = StartText();
  QStringList files;
  const int count = AskOpenFiles(DialogOwner(), files, dlgFileType, dlgFileExtension,
                                 dlgOpenCaption, Qs(FolderPart(Std(start))));
  // A cancelled or empty pick keeps the start text. Otherwise the files are joined, so "a" and "b"
  // become "a; b".
  if (count <= 0 || files.isEmpty()) return start;
  return files.join(QStringLiteral("; "));
}

QString CBLineInPrivate::BrowseFolderCommand() {
  QString start = StartText();
  const bool newStyle = dlgFolderStyle == 2;
  // "\\" is an ordinary name character here: the start folder is passed on as it is written.
  QString result =
      BrowseForFolder(DialogOwner(), dlgPathCaption, start, 0, dlgFolderNamesAsis, newStyle);
  if (!dlgFolderNamesAsis) result = FolderNameCase(result);
  // A chosen folder gets a trailing backslash through AddBackslash. A cancel returns the start
  // text untouched.
  return result.isEmpty() ? start : Qs(AddBackslash(Std(result)));
}

void CBLineIn::DoButtonClick(bool doit) {
  // A hidden button or doit false makes the call do nothing.
  if (!d->buttonShow || !doit) return;
  // Pressed from code, the button clicks whether or not it is enabled (a disabled button
  // ignores click()).
  if (d->cmd->isEnabled()) d->cmd->click();
  else emit d->cmd->clicked(false);
}

void CBLineIn::DoCheckBoxClick(bool doit) {
  // doit sets the box to checked or unchecked rather than toggling it, and only while the check
  // box is shown.
  if (d->checkboxShow) d->chk->setCheckState(doit ? Qt::Checked : Qt::Unchecked);
}
