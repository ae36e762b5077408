/*
 * Builds the group box with five captioned line edits on a grid: the two days in columns 0 and 1,
 * the two sizes in columns 2 and 3, the folder list across the third row. Each field's textChanged
 * is passed on as Changed; Texts and SetTexts copy all five to and from ConditionTexts, and
 * Caption reads back the accessible name the builder gave a field.
 */
#include "search/window/ConditionsPane.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace window {

namespace {
// Tooltips of the day and size fields; the same tip serves both fields of a pair.
const char* const kDayHint = "Ein Datum wie 31.12.2026 oder 2026-12-31; leer: keine Grenze";
const char* const kSizeHint = "Bytes, oder mit K, M oder G (1K = 1024 Bytes), etwa 500K; leer: keine Grenze";
}  // namespace

ConditionsPane::ConditionsPane(QWidget* parent) : QGroupBox(QStringLiteral("Weitere Bedingungen"), parent) {
  setObjectName(QStringLiteral("Bedingungen"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 2, 6, 4);
  grid->setVerticalSpacing(3);
  // A field with its caption at (row, column); the caption is the field's name for messages and
  // screen readers.
  auto field = [this, grid](const char* name, const char* caption, const char* placeholder, const char* tip,
                            int row, int column, int columnSpan) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Caption reads this name back, so messages use the label's own words.
    edit->setAccessibleName(QString::fromUtf8(caption));
    edit->setPlaceholderText(QString::fromUtf8(placeholder));
    edit->setToolTip(QString::fromUtf8(tip));
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    // The caption is tied to its field as its buddy, which moves the focus there.
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    // The field takes the column after its caption; the folder field spans columns 1 to 3, ending
    // where the size fields end.
    grid->addWidget(edit, row, column + 1, 1, columnSpan);
    // Signal to signal: any change of a field's text, also by SetTexts, emits Changed.
    connect(edit, &QLineEdit::textChanged, this, &ConditionsPane::Changed);
    return edit;
  };
  m_changedFrom = field("txtChangedFrom", "Geändert ab", "TT.MM.JJJJ", kDayHint, 0, 0, 1);
  m_changedBefore = field("txtChangedBefore", "Geändert vor", "TT.MM.JJJJ", kDayHint, 1, 0, 1);
  m_minSize = field("txtMinSize", "Größe mindestens", "z. B. 10K", kSizeHint, 0, 2, 1);
  m_maxSize = field("txtMaxSize", "Größe höchstens", "z. B. 5M", kSizeHint, 1, 2, 1);
  m_skipFolders = field("txtSkipFolders", "Ordner überspringen", ".git;node_modules;.cache",
                        "Ordnernamen, durch \";\" getrennt (* und ? erlaubt): weder gelistet noch durchsucht",
                        2, 0, 3);
  // Only the field columns stretch; the captions keep their width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

ConditionTexts ConditionsPane::Texts() const {
  return {m_changedFrom->text().toStdString(), m_changedBefore->text().toStdString(), m_minSize->text().toStdString(),
          m_maxSize->text().toStdString(), m_skipFolders->text().toStdString()};
}

void ConditionsPane::SetTexts(const ConditionTexts& texts) {
  // Each setText may emit Changed, so one call can report up to five changes.
  m_changedFrom->setText(QString::fromStdString(texts.changedFrom));
  m_changedBefore->setText(QString::fromStdString(texts.changedBefore));
  m_minSize->setText(QString::fromStdString(texts.minSize));
  m_maxSize->setText(QString::fromStdString(texts.maxSize));
  m_skipFolders->setText(QString::fromStdString(texts.skipFolders));
}

// The accessible name set in the constructor, equal to the caption's text.
QString ConditionsPane::Caption(const QLineEdit* field) { return field->accessibleName(); }

}  // namespace window
