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

namespace {

QString Decoded(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The separator between hours and minutes in the locale's time format.
QString TimeSeparator() {
  const QString f = QLocale().timeFormat(QLocale::ShortFormat);
  int i = 0;
  while (i < f.size() && f[i] != QLatin1Char('h') && f[i] != QLatin1Char('H')) ++i;
  while (i < f.size() && (f[i] == QLatin1Char('h') || f[i] == QLatin1Char('H'))) ++i;
  if (i < f.size() && !f[i].isLetter() && f[i] != QLatin1Char('\'') && !f[i].isSpace()) return QString(f[i]);
  return QStringLiteral(":");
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
  if (ShellFileInfo(path, platform::SHGFI_DISPLAYNAME, info) != 0) return TextBeforeNull(info.szDisplayName);
  return WordProperCase(Decoded(FileNamePart(path)));
}

QString FileTypeText(const std::string& path) {
  platform::ShFileInfo info;
  if (ShellFileInfo(path, platform::SHGFI_TYPENAME, info) != 0) {
    QString type = TextBeforeNull(info.szTypeName);
    if (!type.isEmpty()) return type;
  }
  std::string ext = ExtensionPart(path);
  if (!ext.empty()) return Decoded(ext).toUpper() + QStringLiteral(" Datei");
  return QStringLiteral("Datei");
}

QString KiloByteText(long long bytes) {
  long long k = bytes / 1024;
  if (bytes <= 0) k = 0;
  else if (k == 0) k = 1;
  // "#,##0": always grouped, whatever the locale's default number options say.
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(k) + QStringLiteral(" KB");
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
  static const struct {
    char letter;
    uint32_t bit;
  } kLetters[] = {{'C', 0x800}, {'E', 0x40}, {'T', 0x100}, {'R', 0x1}, {'H', 0x2}, {'S', 0x4}, {'A', 0x20}};
  QString letters;
  for (const auto& l : kLetters)
    if (a & l.bit) letters += QLatin1Char(l.letter);
  return letters;
}

QString FolderText(const std::string& path) { return Decoded(AddBackslash(FolderPart(path))); }

QString TimeCellText(const QDateTime& local) {
  if (!local.isValid()) return {};
  const QString sep = TimeSeparator();
  return local.toString(QStringLiteral("dd-MM-yyyy  HH")) + sep + local.toString(QStringLiteral("mm")) + sep +
         local.toString(QStringLiteral("ss"));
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

ResultCells MakeResultCells(const std::string& path, int typ) {
  ResultCells c;
  bool folder = typ == 1;
  c.path = folder ? RemoveBackslash(path) : path;
  c.name = FileDisplayName(c.path);
  c.folder = FolderText(c.path);
  c.size = FileSizeText(c.path);
  c.type = (folder ? QStringLiteral(" ") : QString()) + FileTypeText(c.path);
  c.time = ModifiedText(c.path);
  c.attributes = AttributeLetters(c.path);
  return c;
}
