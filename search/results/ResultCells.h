#pragma once
// The cells of a result row, computed from an entry's path (bytes): display name, folder, size in
// kilobytes, type, modification time and attribute letters. QtCore only: the window and the
// command-line program show the same cells. Nothing here reads a file's contents.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include <QDateTime>
#include <QString>

#include "dirreader/FoundEntry.h"

// The text up to its first NUL character, or the whole text; not trimmed.
QString TextBeforeNull(const QString& text);

// The shell's display name; when it gives none, the file-name part in proper case.
QString FileDisplayName(const std::string& path);
// The shell's type name; when it gives none, "<EXT> Datei", or "Datei" without an extension.
QString FileTypeText(const std::string& path);
// Whole kilobytes, grouped by the locale, with " KB": 1..2047 bytes give "1 KB", 0 bytes and
// folders "0 KB".
QString FileSizeText(const std::string& path);
QString KiloByteText(long long bytes);
// C E T R H S A, each present when its attribute bit is set; empty when there are none to read.
QString AttributeLetters(const std::string& path);
// The entry's folder as its bytes are, ending with a separator ("/" for an entry of the root).
QString FolderText(const std::string& path);
// The last-write time in local time, "DD-MM-YYYY  HH:NN:SS" with the locale's time separator;
// empty when it cannot be read.
QString ModifiedText(const std::string& path);
QString TimeCellText(const QDateTime& local);
// A stored date value (days since 30 December 1899, the time of day as the fraction) in the same
// form; empty for a value that is no date.
QString DateValueText(double days);

// The first letter of every word upper case, the rest lower case; words end at blanks, tabs,
// line breaks and NUL characters.
QString WordProperCase(const QString& text);

// The six cells of a row for an entry (a folder's path ends with a separator; it is shown
// without it and with a blank before its type). They are made from the entry's lstat, which is
// looked up only where the entry does not bring one; a link's size and time are its target's.
struct ResultCells {
  std::string path;  // the row's Tag: the entry's path, a folder without its trailing separator
  QString name, folder, size, type, time, attributes;
};
// status receives the lstat that all cells were made from (none when the entry could not be looked
// at), for the row's icon.
ResultCells MakeResultCells(const dirreader::FoundEntry& entry, std::optional<struct stat>& status);
ResultCells MakeResultCells(const dirreader::FoundEntry& entry);
