#include "search/results/ResultCells.h"

#include <sys/stat.h>

#include <cmath>

#include <QDate>
#include <QFile>
#include <QTime>
#include <QLocale>

#include "platform/core/FileAttributes.h"
#include "support/Paths.h"
#include "support/listview/ShellFileInfo.h"
#include "platform/core/PathSplit.h"

namespace {

QString Decoded(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The separator between hours and minutes in the locale's time format.
QString TimeSeparatorOf(const QLocale& locale) {
  const QString f = locale.timeFormat(QLocale::ShortFormat);
  int i = 0;
  while (i < f.size() && f[i] != QLatin1Char('h') && f[i] != QLatin1Char('H')) ++i;
  while (i < f.size() && (f[i] == QLatin1Char('h') || f[i] == QLatin1Char('H'))) ++i;
  if (i < f.size() && !f[i].isLetter() && f[i] != QLatin1Char('\'') && !f[i].isSpace()) return QString(f[i]);
  return QStringLiteral(":");
}

// What the cells take from the locale, made again only when the default locale changes (every row
// asks for it).
struct LocaleParts {
  QLocale base;
  QLocale grouped;  // "#,##0": always grouped, whatever the locale's default number options say
  QString timeSeparator;
};

const LocaleParts& CurrentLocaleParts() {
  thread_local LocaleParts parts{QLocale::c(), QLocale::c(), QString()};
  const QLocale now;
  if (parts.timeSeparator.isEmpty() || now != parts.base) {
    parts.base = now;
    parts.grouped = now;
    parts.grouped.setNumberOptions(now.numberOptions() & ~QLocale::OmitGroupSeparator);
    parts.timeSeparator = TimeSeparatorOf(now);
  }
  return parts;
}

void PutTwoDigits(QChar*& out, int n) {
  *out++ = QLatin1Char(static_cast<char>('0' + n / 10));
  *out++ = QLatin1Char(static_cast<char>('0' + n % 10));
}

QString TypeTextOf(const std::string& path, const platform::ShFileInfo* shell) {
  if (shell) {
    QString type = TextBeforeNull(shell->szTypeName);
    if (!type.isEmpty()) return type;
  }
  std::string ext = ExtensionPart(path);
  if (!ext.empty()) return Decoded(ext).toUpper() + QStringLiteral(" Datei");
  return QStringLiteral("Datei");
}

QString DisplayNameOf(const std::string& path, const platform::ShFileInfo* shell) {
  if (shell) return TextBeforeNull(shell->szDisplayName);
  return WordProperCase(Decoded(FileNamePart(path)));
}

QString LettersOf(uint32_t a) {
  static const struct {
    char letter;
    uint32_t bit;
  } kLetters[] = {{'C', 0x800}, {'E', 0x40}, {'T', 0x100}, {'R', 0x1}, {'H', 0x2}, {'S', 0x4}, {'A', 0x20}};
  QString letters;
  for (const auto& l : kLetters)
    if (a & l.bit) letters += QLatin1Char(l.letter);
  return letters;
}


}  // namespace

QString TextBeforeNull(const QString& text) {
  int nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString WordProperCase(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool wordStart = true;
  for (QChar c : text) {
    bool separator = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                     c == QLatin1Char('\r') || c == QChar(0);
    out += separator ? c : wordStart ? c.toUpper() : c.toLower();
    wordStart = separator;
  }
  return out;
}

QString FileDisplayName(const std::string& path) {
  platform::ShFileInfo info;
  const bool shell = ShellFileInfo(path, platform::SHGFI_DISPLAYNAME, info) != 0;
  return DisplayNameOf(path, shell ? &info : nullptr);
}

QString FileTypeText(const std::string& path) {
  platform::ShFileInfo info;
  const bool shell = ShellFileInfo(path, platform::SHGFI_TYPENAME, info) != 0;
  return TypeTextOf(path, shell ? &info : nullptr);
}

QString KiloByteText(long long bytes) {
  long long k = bytes / 1024;
  if (bytes <= 0) k = 0;
  else if (k == 0) k = 1;
  return CurrentLocaleParts().grouped.toString(k) + QStringLiteral(" KB");
}

QString FileSizeText(const std::string& path) {
  struct stat st;
  // The length of a file (through a link); folders, devices and pipes have none.
  long long n = (!path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? st.st_size : 0;
  return KiloByteText(n);
}

QString AttributeLetters(const std::string& path) {
  uint32_t a = platform::AttributesOf(path.c_str());
  if (a == platform::kInvalidAttributes) return {};
  return LettersOf(a);
}

QString FolderText(const std::string& path) {
  // The folder's own bytes (AddBackslash would trim the blanks that end a folder's name), "/" for
  // an entry of the root; a bare name stands for its own folder, as FolderPart has it.
  if (path.empty()) return {};
  std::string folder(platform::ParentFolder(path, path));
  if (folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
  return Decoded(folder);
}

QString TimeCellText(const QDateTime& local) {
  if (!local.isValid()) return {};
  const QString& sep = CurrentLocaleParts().timeSeparator;
  const QDate date = local.date();
  const QTime time = local.time();
  if (date.year() < 1000 || date.year() > 9999 || sep.size() != 1) {
    return local.toString(QStringLiteral("dd-MM-yyyy  HH")) + sep + local.toString(QStringLiteral("mm")) + sep +
           local.toString(QStringLiteral("ss"));
  }
  // Four-digit years, the common case, without parsing a format for every row.
  QString text(20, Qt::Uninitialized);
  QChar* out = text.data();
  PutTwoDigits(out, date.day());
  *out++ = QLatin1Char('-');
  PutTwoDigits(out, date.month());
  *out++ = QLatin1Char('-');
  PutTwoDigits(out, date.year() / 100);
  PutTwoDigits(out, date.year() % 100);
  *out++ = QLatin1Char(' ');
  *out++ = QLatin1Char(' ');
  PutTwoDigits(out, time.hour());
  *out++ = sep[0];
  PutTwoDigits(out, time.minute());
  *out++ = sep[0];
  PutTwoDigits(out, time.second());
  return text;
}

QString DateValueText(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
  double whole = std::floor(days);
  long long seconds = std::llround((days - whole) * 86400.0);
  QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole) + seconds / 86400);
  seconds %= 86400;
  if (!date.isValid()) return {};
  return TimeCellText(QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds))));
}

QString ModifiedText(const std::string& path) {
  struct stat st;
  // The time of what a link points to, or of the link itself when it points nowhere.
  if (path.empty() || (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)) return {};
  return TimeCellText(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec)));
}

ResultCells MakeResultCells(const dirreader::FoundEntry& entry) {
  std::optional<struct stat> status;
  return MakeResultCells(entry, status);
}

ResultCells MakeResultCells(const dirreader::FoundEntry& entry, std::optional<struct stat>& status) {
  ResultCells c;
  const bool folder = entry.IsFolder();
  c.path = folder ? RemoveBackslash(entry.path) : entry.path;
  const QString typePrefix = folder ? QStringLiteral(" ") : QString();
  if (entry.status) status = entry.status->ToStat();
  struct stat lst;
  if (!status && !c.path.empty() && lstat(c.path.c_str(), &lst) == 0) status = lst;
  if (!status) {
    // Nothing seen to share (gone, or a path too long for one call): each cell looks on its own.
    c.name = FileDisplayName(c.path);
    c.folder = FolderText(c.path);
    c.size = FileSizeText(c.path);
    c.type = typePrefix + FileTypeText(c.path);
    c.time = ModifiedText(c.path);
    c.attributes = AttributeLetters(c.path);
    return c;
  }
  lst = *status;
  // One lstat for all cells; a link's size and time are its target's (a broken link keeps its own
  // time), as FileSizeText and ModifiedText read them.
  platform::ShFileInfo info;
  const bool shell = ShellFileInfo(c.path, lst, platform::SHGFI_DISPLAYNAME | platform::SHGFI_TYPENAME, info) != 0;
  struct stat target = lst;
  const bool targetSeen = !S_ISLNK(lst.st_mode) || stat(c.path.c_str(), &target) == 0;
  c.name = DisplayNameOf(c.path, shell ? &info : nullptr);
  c.folder = FolderText(c.path);
  c.size = KiloByteText(targetSeen && S_ISREG(target.st_mode) ? static_cast<long long>(target.st_size) : 0);
  c.type = typePrefix + TypeTextOf(c.path, shell ? &info : nullptr);
  c.time = TimeCellText(QDateTime::fromSecsSinceEpoch(static_cast<qint64>((targetSeen ? target : lst).st_mtim.tv_sec)));
  // The name whose leading dot makes the entry hidden.
  const std::string name(platform::LastName(c.path));
  c.attributes = LettersOf(platform::AttributesFromMode(lst.st_mode, name.c_str()));
  return c;
}
