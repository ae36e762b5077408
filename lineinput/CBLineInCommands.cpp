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

void CBLineInPrivate::OnButtonClicked() {
  const QString before = q->Text();
  emit q->BeforeButtonClicked();

  const int style = controlStyle;
  if (style == 0 || style == 2 || style == 3 || style == 4) {
    switch (commandStyle) {
      case 0: q->SetText(QString()); break;
      case 1: q->SetText(OpenFileCommand()); break;
      case 2: q->SetText(SaveFileCommand()); break;
      case 3: q->SetText(BrowseFolderCommand()); break;
      case 4: emit q->ButtonClicked(); break;
      case 5:
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
          clipboard->clear();
          clipboard->setText(q->Text());
        }
        break;
      case 6: q->SetText(OpenFilesCommand()); break;
      default: break;
    }
  } else if (style == 1) {
    if (commandStyle == 0) {
      if (combo) {
        combo->setCurrentIndex(-1);
        SetComboText(combo, QString());
      }
    } else if (commandStyle >= 1 && commandStyle <= 6) {
      emit q->ButtonClicked();
    }
  }

  if (!multiStringGrey) {
    if (QWidget* editor = FocusEditor()) editor->setFocus();
  }
  QCoreApplication::processEvents();
  emit q->AfterButtonClicked();
  if (q->Text() != before) emit q->Change();
  emit q->AfterButtonClickedFinished();
}

QString CBLineInPrivate::StartText() const {
  QString text = q->Text();
  return text.isEmpty() ? defaultFilename : text;
}

QWidget* CBLineInPrivate::DialogOwner() {
  QWidget* form = nullptr;
  emit q->RequestMainForm(form);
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
  return result.isEmpty() ? start : Qs(AddBackslash(Std(result)));
}

void CBLineIn::DoButtonClick(bool doit) {
  if (!d->buttonShow || !doit) return;
  // Pressed from code, the button clicks whether or not it is enabled (a disabled button
  // ignores click()).
  if (d->cmd->isEnabled()) d->cmd->click();
  else emit d->cmd->clicked(false);
}

void CBLineIn::DoCheckBoxClick(bool doit) {
  if (d->checkboxShow) d->chk->setCheckState(doit ? Qt::Checked : Qt::Unchecked);
}
