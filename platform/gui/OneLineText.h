#pragma once
// A cell or status text on one line: a name may hold line breaks (a file name may hold any byte
// but "/" and NUL), which would make a list row or the status line two lines high. Each break is
// shown as a visible mark instead; only the display changes, never the path behind it.
#include <QString>

// The mark that stands for a line break.
inline constexpr char16_t kLineBreakMark = u'\u23CE';  // ⏎

// The text with every line break (LF, CR, VT, FF, NEL, U+2028, U+2029) replaced by the mark.
QString OneLineText(const QString& text);

// A text edited from OneLineText(original) (a name in an input field), with its marks back to what
// they stood for: the k-th mark left in `edited` becomes the k-th break (or mark) of `original`;
// marks beyond those stay marks. A break the user deleted is gone.
QString RestoreLineBreaks(const QString& edited, const QString& original);
