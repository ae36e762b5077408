/*
 * Writes the places it is given into a read-only, fixed-width text view. AddPlaces appends each
 * place at the document's end through one cursor: a bold heading when the place's where-text
 * changes, gutter lines with numbers, a ⋯ separator at gaps between lines, and hits in a highlight
 * format whose character positions are collected in m_hits. Clear empties the text together with
 * the hit list, the counters and the last heading and line, so the positions in m_hits belong to
 * the text written since then. NextHit and PreviousHit walk m_hits and mark the current hit with
 * an extra selection, and ShowCount rebuilds the count label from m_places, m_more, m_read and
 * m_changed. A double click on the viewport is caught by the event filter and turned into
 * OpenRequested.
 */
#include "search/window/PlacesPane.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "platform/core/PathSplit.h"
#include "platform/gui/FileActions.h"
#include "search/window/LineText.h"
#include "search/window/PlaceTexts.h"
#include "search/window/StatusLine.h"

namespace window {

namespace {
constexpr int kGutterDigits = 6;
// Upper end of the context spin box's range.
constexpr int kMostContext = 5;

// Decodes the bytes [begin, end) of text as UTF-8; callers must keep begin <= end <= size, because
// end - begin is unsigned.
QString FromUtf8(const std::string& text, size_t begin, size_t end) {
  return QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(end - begin));
}
QString Q(const std::string& text) { return FromUtf8(text, 0, text.size()); }

// Gutter text (line numbers, offsets, the ⋯ separator) takes the palette's placeholder colour so
// it stands apart from the file's text.
QTextCharFormat GutterFormat(const QPalette& palette) {
  QTextCharFormat f;
  f.setForeground(palette.color(QPalette::PlaceholderText));
  return f;
}
// The text of the pane. Copying all of it puts the heading (the file's path) first, so the copy
// says whose lines it holds; a part of the text is copied as it is.
class PlacesText : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  void SetHeading(const QString& heading) { m_heading = heading; }

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    const QTextCursor cursor = textCursor();
    // The selection counts as whole when it runs from position 0 to the end; characterCount
    // includes the final paragraph separator, hence the - 1.
    const bool whole = cursor.hasSelection() && cursor.selectionStart() == 0 &&
                       cursor.selectionEnd() >= document()->characterCount() - 1;
    // Without a heading, or for only part of the text, Qt's own copy is used.
    if (m_heading.isEmpty() || !whole) return QPlainTextEdit::createMimeDataFromSelection();
    const QTextDocumentFragment lines = cursor.selection();
    // The HTML form is built in a scratch document so that the heading becomes its own paragraph
    // ahead of the selected lines, which keep their formats.
    QTextDocument copy;
    QTextCursor at(&copy);
    at.insertText(m_heading);
    at.insertBlock();
    at.insertFragment(lines);
    auto* data = new QMimeData;
    data->setHtml(QTextDocumentFragment(&copy).toHtml());
    // The plain-text form is the heading, a line break, then the lines' plain text.
    data->setText(m_heading + QLatin1Char('\n') + lines.toPlainText());
    return data;
  }

 private:
  QString m_heading;
};

// Yellow background for every hit; ShowCurrent paints the current hit orange over it.
QTextCharFormat HitFormat() {
  QTextCharFormat f;
  f.setBackground(QColor(0xff, 0xe0, 0x4a));
  f.setForeground(Qt::black);
  return f;
}
}  // namespace

PlacesPane::PlacesPane(QWidget* parent)
    : QWidget(parent), m_file(new StatusLine(this)), m_count(new QLabel(this)), m_context(new QSpinBox(this)),
      m_text(new PlacesText(this)) {
  setObjectName(QStringLiteral("Fundstellen"));
  // A long path has its middle left out rather than widen the pane.
  m_file->setObjectName(QStringLiteral("FundstellenDatei"));
  m_file->setTextFormat(Qt::PlainText);
  m_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_count->setObjectName(QStringLiteral("FundstellenZahl"));
  m_count->setTextFormat(Qt::PlainText);  // notes may quote file texts
  m_context->setObjectName(QStringLiteral("FundstellenUmgebung"));
  m_context->setRange(0, kMostContext);
  m_context->setPrefix(QStringLiteral("Zeilen davor und danach: "));
  m_context->setToolTip(QStringLiteral("Zeilen vor und nach jeder Fundstelle"));
  m_text->setObjectName(QStringLiteral("FundstellenText"));
  m_text->setReadOnly(true);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text->setUndoRedoEnabled(false);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The filter sits on the viewport because that is where the text's mouse events, double clicks
  // included, arrive.
  m_text->viewport()->installEventFilter(this);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(m_count, 1);
  header->addWidget(m_context);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 0);
  column->setSpacing(2);
  column->addWidget(m_file);
  column->addLayout(header);
  column->addWidget(m_text, 1);

  connect(m_context, &QSpinBox::valueChanged, this, &PlacesPane::ContextChanged);
}

// Resetting m_empty makes the next write fill the first block rather than leave an empty line
// above it; resetting m_lastWhere and m_lastLine makes the next place start its heading and gap
// test afresh.
void PlacesPane::Clear(const QString& note) {
  m_text->clear();
  m_text->setExtraSelections({});
  m_hits.clear();
  m_current = -1;
  m_places = 0;
  m_read = false;
  m_more = false;
  m_changed = false;
  m_empty = true;
  m_lastLine.reset();
  m_lastWhere.clear();
  m_count->setText(note);
}

void PlacesPane::SetNote(const QString& note) { m_count->setText(note); }

void PlacesPane::SetFile(const std::string& path) {
  m_path = path;
  m_fileName = std::string(platform::LastName(path));
  const QString shown = DisplayPath(path);
  m_file->setText(shown);
  m_file->setToolTip(shown);
  // The copy's path pastes as one path, quoted where the name holds a line break.
  static_cast<PlacesText*>(m_text)->SetHeading(platform::PastablePath(path));
}

void PlacesPane::MarkChanged() {
  m_changed = true;
  ShowCount();
}

// E.g. a changed file, read to its end with 3 places, after F4 wrapped: "Datei hat sich geändert –
// 3 Fundstellen – Ende erreicht, weiter am Anfang".
void PlacesPane::ShowCount(const char* remark) {
  std::string text = PlaceCountText(m_places, m_more, !m_read);
  if (m_changed) text = OutcomeNote(places::PlaceOutcome::Changed) + " – " + text;
  if (remark) text += std::string(" – ") + remark;
  m_count->setText(QString::fromStdString(text));
}

// The document starts with one empty block. The first write fills it, and each later write opens a
// new block first, so no empty line leads or trails.
void PlacesPane::NewBlock(QTextCursor& cursor) {
  if (!m_empty) cursor.insertBlock();
  m_empty = false;
}

void PlacesPane::AddPlaces(const std::vector<places::Place>& found) {
  // Each batch is appended after whatever earlier batches wrote.
  QTextCursor cursor(m_text->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const places::Place& place : found) AddPlace(cursor, place);
  cursor.endEditBlock();
  // m_places counts places, not hits: a line with two hits adds one here but two entries to
  // m_hits.
  m_places += found.size();
  ShowCount();
}

void PlacesPane::AddPlainLines(const std::vector<std::string>& lines) {
  QTextCursor cursor(m_text->document());
  cursor.movePosition(QTextCursor::End);
  for (const std::string& line : lines) {
    NewBlock(cursor);
    // The empty format keeps the line from taking on the format of the text before it.
    cursor.insertText(Q(line), QTextCharFormat());
  }
}

void PlacesPane::FinishPlaces(bool more) {
  m_read = true;
  m_more = more;
  ShowCount();
}

void PlacesPane::AddSeparatorIfGap(QTextCursor& cursor, uint64_t firstLine) {
  if (m_lastLine && firstLine > *m_lastLine + 1 && m_context->value() > 0) {
    NewBlock(cursor);
    cursor.insertText(QStringLiteral("⋯"), GutterFormat(palette()));
  }
}

void PlacesPane::AddPlace(QTextCursor& cursor, const places::Place& place) {
  // WhereText is empty for a plain file, and so is m_lastWhere at the start, so a plain file's
  // places get no heading.
  const std::string where = WhereText(place.where, m_fileName);
  if (where != m_lastWhere) {
    // Lines count anew within each page, sheet or member.
    NewBlock(cursor);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    cursor.insertText(Q(where), heading);
    m_lastWhere = where;
    m_lastLine.reset();
  }
  if (!place.line) {
    // A byte list: the bytes around the hit as hex and as characters.
    NewBlock(cursor);
    // A byte place has no line number, so the gutter shows its offset, or 0 where none is given.
    const QString gutter = QStringLiteral("@%1: ").arg(place.offset.value_or(0));
    cursor.insertText(gutter, GutterFormat(palette()));
    // "41 42 43": byte i stands at 3 i, the hit's last byte ends before its blank.
    const size_t hexBegin = place.hexHitBegin * 3, hexEnd = place.hexHitEnd ? place.hexHitEnd * 3 - 1 : 0;
    // With hexHitBegin 2 and hexHitEnd 4 the range is [6, 11). A hexHitEnd of 0 gives an empty
    // range, which AddLine skips, and both ends are clipped to the length of the hex text.
    AddLine(cursor, {}, place.hex, {{std::min(hexBegin, place.hex.size()), std::min(hexEnd, place.hex.size())}});
    cursor.insertText(QStringLiteral("  "));
    // One character per byte: the hit's characters stand where its bytes do.
    const QString chars = Q(place.hexChars);
    const auto hitBegin = static_cast<qsizetype>(place.hexHitBegin), hitEnd = static_cast<qsizetype>(place.hexHitEnd);
    cursor.insertText(chars.left(hitBegin), QTextCharFormat());
    // Only the hex part's hit goes into m_hits, so F4 stops once per byte place.
    cursor.insertText(chars.mid(hitBegin, hitEnd - hitBegin), HitFormat());
    cursor.insertText(chars.mid(hitEnd), QTextCharFormat());
    return;
  }
  // The gap test uses the first line this place writes, which is its first context line where it
  // has one.
  const uint64_t first = place.before.empty() ? *place.line : place.before.front().line;
  AddSeparatorIfGap(cursor, first);
  auto gutter = [](uint64_t line, char mark) {
    return QStringLiteral("%1%2 ").arg(line, kGutterDigits).arg(QLatin1Char(mark));
  };
  for (const places::ContextLine& context : place.before) {
    NewBlock(cursor);
    AddLine(cursor, gutter(context.line, '-'), context.text, {});
  }
  NewBlock(cursor);
  AddLine(cursor, gutter(*place.line, ':'), place.text, place.hits);
  for (const places::ContextLine& context : place.after) {
    NewBlock(cursor);
    AddLine(cursor, gutter(context.line, '-'), context.text, {});
  }
  // The next place's gap is measured from the last line written here, which is the last
  // after-context line where there is one.
  m_lastLine = place.after.empty() ? *place.line : place.after.back().line;
}

void PlacesPane::AddLine(QTextCursor& cursor, const QString& gutter, const std::string& text,
                         const std::vector<std::pair<size_t, size_t>>& hits) {
  if (!gutter.isEmpty()) cursor.insertText(gutter, GutterFormat(palette()));
  size_t done = 0;
  // Hits must come in order and must not overlap. A hit that starts before the end of the previous
  // one, runs past the text, or is empty is dropped, and its text is written plain.
  for (auto [begin, end] : hits) {
    if (begin < done || end > text.size() || begin >= end) continue;
    cursor.insertText(FromUtf8(text, done, begin), QTextCharFormat());
    // m_hits keeps character positions in the document, which differ from the byte offsets in text
    // wherever it holds multi-byte UTF-8.
    const int start = cursor.position();
    cursor.insertText(FromUtf8(text, begin, end), HitFormat());
    m_hits.emplace_back(start, cursor.position());
    done = end;
  }
  cursor.insertText(FromUtf8(text, done, text.size()), QTextCharFormat());
}

// While the file is still read, more hits may follow the last one: it stays the current one.
bool PlacesPane::NextHit() {
  const char* remark = nullptr;
  // From -1 (before the first F4), the first step goes to hit 0.
  if (m_current + 1 < HitCount()) {
    ++m_current;
  } else if (m_read && HitCount() > 0) {
    m_current = 0;
    remark = kNoteWrappedToFirst;
  } else {
    // With no hits, or at the last hit while the file is still read, nothing moves and the count
    // line keeps its text.
    return false;
  }
  ShowCurrent();
  ShowCount(remark);
  return true;
}

bool PlacesPane::PreviousHit() {
  const char* remark = nullptr;
  // At -1 or 0, once the file is read, the step wraps to the last hit, so a first Shift+F4 starts
  // from the end.
  if (m_current > 0) {
    --m_current;
  } else if (m_read && HitCount() > 0) {
    m_current = HitCount() - 1;
    remark = kNoteWrappedToLast;
  } else {
    return false;
  }
  ShowCurrent();
  ShowCount(remark);
  return true;
}

void PlacesPane::ShowCurrent() {
  // m_current holds an index into m_hits here, because NextHit and PreviousHit set one before they
  // call this.
  const auto [begin, end] = m_hits[static_cast<size_t>(m_current)];
  QTextCursor cursor(m_text->document());
  cursor.setPosition(begin);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  QTextEdit::ExtraSelection current;
  current.cursor = cursor;
  current.format.setBackground(QColor(0xff, 0x8c, 0x1a));
  current.format.setForeground(Qt::black);
  // The extra selection replaces the previous one, so only the current hit is orange; the other
  // hits keep the yellow of the text's own formats.
  m_text->setExtraSelections({current});
  // The cursor is collapsed to the hit's start before it is set, so the view scrolls to the hit
  // without showing a selection.
  cursor.setPosition(begin);
  m_text->setTextCursor(cursor);
  m_text->ensureCursorVisible();
}

bool PlacesPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    emit OpenRequested();
    // Returning true keeps the double click from also selecting a word in the text.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace window
