/*
 * Ties the pane "Weitere Bedingungen" to the window. Read turns the pane's texts into an
 * EntryFilter, stopping at the first date or size it cannot parse; FilterForRun uses it before a
 * run, NoteWanted to decide on the note. m_wanted holds the wish to see the pane; the button, F2
 * and a click on the note all set it, and ShowOrHide brings button, pane and note in line,
 * emitting LayoutChanged only when a visibility changed. Settings live in one section, a key per
 * field plus "Shown".
 */
#include "search/window/Conditions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/core/Hooks.h"
#include "search/engine/FilterInput.h"
#include "search/window/ConditionsPane.h"
#include "search/window/StatusLine.h"
#include "support/ini/IniStorage.h"

namespace window {

namespace {
constexpr const char* kSection = "Conditions";
constexpr const char* kShownKey = "Shown";
// The fields' keys, in the order of ConditionTexts.
constexpr const char* kChangedFromKey = "ChangedFrom";
constexpr const char* kChangedBeforeKey = "ChangedBefore";
constexpr const char* kMinSizeKey = "MinSize";
constexpr const char* kMaxSizeKey = "MaxSize";
constexpr const char* kSkipFoldersKey = "SkipFolders";

// What the fields ask of the walk, or the first field that cannot be read and why.
struct Reading {
  dirreader::EntryFilter filter;
  QLineEdit* wrong = nullptr;
  QString message;
};

Reading Read(const ConditionsPane& pane) {
  Reading r;
  // Blanks around a value are no part of it; a field of blanks sets nothing.
  auto bound = [&r](QLineEdit* field, std::optional<int64_t>& value, auto parse, const char* what,
                    const char* allowed) {
    const std::string text = field->text().trimmed().toStdString();
    // After the first failure later fields are not parsed, so the message names the first wrong
    // field in the order of the calls below.
    if (r.wrong || text.empty()) return;
    // An empty optional from parse marks unreadable text; the bound then stays unset.
    value = parse(text);
    if (value) return;
    r.wrong = field;
    // For example: Ungültige Größe bei "Größe mindestens": 5X, a blank line, then the allowed
    // forms.
    r.message = QStringLiteral("%1 bei \"%2\": %3\n\n%4")
                    .arg(QString::fromUtf8(what), ConditionsPane::Caption(field), field->text().trimmed(),
                         QString::fromUtf8(allowed));
  };
  const char* const day = "Erlaubt sind Angaben wie 31.12.2026 oder 2026-12-31.";
  const char* const size = "Erlaubt sind ganze Zahlen von Bytes, auch mit K, M oder G (1K = 1024 Bytes), etwa 500K.";
  bound(pane.ChangedFrom(), r.filter.changedFrom, LocalDayStart, "Ungültiges Datum", day);
  bound(pane.ChangedBefore(), r.filter.changedBefore, LocalDayStart, "Ungültiges Datum", day);
  bound(pane.MinSize(), r.filter.minSize, ByteSize, "Ungültige Größe", size);
  bound(pane.MaxSize(), r.filter.maxSize, ByteSize, "Ungültige Größe", size);
  // The folder list is never reported as wrong and is passed untrimmed.
  r.filter.SetSkipFolders(pane.SkipFolders()->text().toStdString());
  return r;
}
}  // namespace

Conditions::Conditions(QWidget* window, QPushButton* button, QWidget* statusParent)
    : m_pane(new ConditionsPane(window)), m_button(button), m_note(new StatusLine(statusParent)) {
  // Pane and note stay hidden until ShowOrHide decides otherwise.
  m_pane->hide();
  m_note->setObjectName(QStringLiteral("lblConditions"));
  m_note->setText(QStringLiteral("Bedingungen aktiv"));
  m_note->setToolTip(QStringLiteral("Weitere Bedingungen zeigen (F2)"));
  m_note->setCursor(Qt::PointingHandCursor);
  m_note->setForegroundRole(QPalette::Link);
  m_note->hide();

  // The button's new checked state becomes the wish.
  connect(m_button, &QPushButton::clicked, this, [this](bool checked) { SetWanted(checked); });
  auto* toggle = new QShortcut(QKeySequence(Qt::Key_F2), window);
  connect(toggle, &QShortcut::activated, this, &Conditions::Toggle);
  connect(m_note, &StatusLine::Clicked, this, [this] { SetWanted(true); });
  // Each edit of a field re-checks whether the note is needed.
  connect(m_pane, &ConditionsPane::Changed, this, &Conditions::ShowOrHide);
}

void Conditions::Toggle() { SetWanted(!m_wanted); }

void Conditions::SetWanted(bool shown) {
  m_wanted = shown;
  ShowOrHide();
}

bool Conditions::NoteWanted() const {
  // A shown pane needs no note.
  if (m_wanted) return false;
  const Reading r = Read(*m_pane);
  // An unreadable field counts as well, since the run would stop on it.
  return r.wrong || !r.filter.Empty();
}

void Conditions::ShowOrHide() {
  // The button follows m_wanted even when F2 or the note changed it.
  m_button->setChecked(m_wanted);
  const bool note = NoteWanted();
  // isHidden() != m_wanted holds exactly when the pane already matches the wish; with the note
  // unchanged too, nothing is redone and no relayout is asked for, so most keystrokes cost
  // nothing.
  if (m_pane->isHidden() != m_wanted && note == m_noteShown) return;
  m_pane->setVisible(m_wanted);
  m_note->setVisible(note);
  m_noteShown = note;
  emit LayoutChanged();
}

std::optional<dirreader::EntryFilter> Conditions::FilterForRun() {
  Reading r = Read(*m_pane);
  if (!r.wrong) return std::move(r.filter);
  // The pane is shown so that the focused field can be seen.
  SetWanted(true);
  platform::ShowMessage("Suche", r.message.toStdString());
  r.wrong->setFocus();
  // The whole wrong text is selected, ready to be typed over.
  r.wrong->selectAll();
  return std::nullopt;
}

void Conditions::LoadSettings(const std::string& iniFile) {
  // A missing key reads as empty, which leaves its field empty.
  auto read = [&iniFile](const char* key) { return ReadIniValue(iniFile, kSection, key, ""); };
  m_pane->SetTexts({read(kChangedFromKey), read(kChangedBeforeKey), read(kMinSizeKey), read(kMaxSizeKey),
                    read(kSkipFoldersKey)});
  // Only "1" shows the pane; a missing or other value hides it.
  SetWanted(read(kShownKey) == "1");
}

void Conditions::SaveSettings(const std::string& iniFile) const {
  const ConditionTexts texts = m_pane->Texts();
  // The pairs refer into texts, which outlives the loop.
  const std::pair<const char*, const std::string&> values[] = {
      {kChangedFromKey, texts.changedFrom}, {kChangedBeforeKey, texts.changedBefore}, {kMinSizeKey, texts.minSize},
      {kMaxSizeKey, texts.maxSize},         {kSkipFoldersKey, texts.skipFolders}};
  // An emptied field is written empty: it stays empty at the next start.
  for (const auto& [key, value] : values) WriteIniValue(iniFile, kSection, key, value);
  WriteIniValue(iniFile, kSection, kShownKey, m_wanted ? "1" : "0");
}

}  // namespace window
