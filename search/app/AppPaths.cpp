/*
 * Composes the program's file and folder paths from platform queries. These are names beside the
 * executable, the user's special folders, and a history file chosen by whether the program's
 * folder can be written. StripQuotes cleans a folder text given by the user. UserDataFolder is the
 * only function here that creates folders.
 */
#include "search/app/AppPaths.h"

#include <unistd.h>

#include "platform/core/AppInfo.h"
#include "support/Paths.h"
#include "platform/core/PathSplit.h"

std::string AppFileName(const std::string& extension, const std::string& subfolder) {
  std::string ext = extension;
  // A leading dot is dropped, so "ini" and ".ini" give the same name.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  std::string folder = AddBackslash(platform::ProgramFolder());
  if (!subfolder.empty()) folder = AddBackslash(folder + subfolder);
  return folder + platform::ExecutableBaseName() + "." + ext;
}

std::string SpecialFolderPath(int number) {
  // The platform answer is cut by StripAtNull; an empty result means the folder is unknown and
  // gives "".
  std::string path = StripAtNull(platform::SpecialFolder(number));
  if (path.empty()) return {};
  return path.back() == platform::kPathSeparator ? path : path + platform::kPathSeparator;
}

std::string UserDataFolder(const std::string& subfolder) {
  std::string base = SpecialFolderPath(platform::kFolderAppData);
  std::string folder = base;
  if (!subfolder.empty() && !base.empty()) {
    // ~/.config may not exist yet on a fresh account: it is created with the subfolder.
    folder = AddBackslash(base) + subfolder;
    if (!FolderExists(folder)) CreateFolderPath(folder);
  }
  // When the folder neither exists nor could be made, or the base is unknown, WindowsFolder is
  // used instead.
  if (!FolderExists(folder)) folder = WindowsFolder();
  return AddBackslash(folder);
}

namespace {
bool IsQuote(char c) { return c == '\'' || c == '"'; }
}  // namespace

std::string StripQuotes(const std::string& text, int flags) {
  std::string s = text;
  if (flags & 1) {
    size_t i = 0;
    // Only quotes at the very start become blanks before all leading blanks go, so a quote behind
    // a blank stays. With flags 3, the text '"  C:\x" gives C:\x.
    for (; i < s.size() && IsQuote(s[i]); ++i) s[i] = ' ';
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  }
  if (flags & 2) {
    for (size_t i = s.size(); i-- > 0 && IsQuote(s[i]);) s[i] = ' ';
    size_t last = s.find_last_not_of(' ');
    s.erase(last == std::string::npos ? 0 : last + 1);
  }
  return TrimSpaces(s);
}

std::string HistoryIniFileFor(const std::string& besideProgram, const std::string& settingsFile) {
  const std::string folder = FolderPart(besideProgram);
  // An empty folder part tests the current directory; W_OK asks whether this process may create
  // files there.
  return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0 ? besideProgram : settingsFile;
}
