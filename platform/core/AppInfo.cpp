/*
 * Finds the running binary through /proc/self/exe, and the user's folders through HOME, the
 * password database and XDG_CONFIG_HOME.
 */
#include "platform/core/AppInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/PathSplit.h"

namespace platform {
namespace {

std::string ExePath() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  // A link that fills the whole buffer may be cut short, so it fails the same way an error does.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::string Home() {
  const char* h = std::getenv("HOME");
  // An empty HOME counts as unset and falls back to the password entry.
  if (h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string ProgramFolder() {
  return std::string(ParentFolder(ExePath(), {}));
}

std::string ExecutableBaseName() {
  return std::string(AfterLastSeparator(ExePath()));
}

std::string SpecialFolder(int number) {
  std::string home = Home();
  switch (number) {
    case kFolderAppData: {
      const char* x = std::getenv("XDG_CONFIG_HOME");
      // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
      if (x && x[0] == '/') return x;
      // Without a home folder this returns "" rather than "/.config".
      return home.empty() ? std::string() : home + "/.config";
    }
    case kFolderPersonal:
      return home;
    case kFolderDesktop:
      return home.empty() ? std::string() : home + "/Desktop";
    default:
      return {};
  }
}

}  // namespace platform
