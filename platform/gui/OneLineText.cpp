#include "platform/gui/OneLineText.h"

namespace {
// Every character Qt's text layout may break a line at, or that a terminal takes for a break.
bool IsLineBreak(char16_t c) {
  switch (c) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029': return true;
    default: return false;
  }
}
}  // namespace

QString OneLineText(const QString& text) {
  QString shown = text;
  for (QChar& c : shown)
    if (IsLineBreak(c.unicode())) c = QChar(kLineBreakMark);
  return shown;
}

QString RestoreLineBreaks(const QString& edited, const QString& original) {
  QString marked;  // what each mark of OneLineText(original) stands for, in order
  for (QChar c : original)
    if (c == QChar(kLineBreakMark) || IsLineBreak(c.unicode())) marked += c;
  QString restored = edited;
  qsizetype next = 0;
  for (QChar& c : restored)
    if (c == QChar(kLineBreakMark) && next < marked.size()) c = marked[next++];
  return restored;
}
