#include "extract/Utf8NameLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace extract {
namespace {

constexpr const char* kUtf8Ctype = "C.UTF-8";

// Made once per thread (a locale costs more to make than a small archive to read) and switched to
// for each use.
struct ThreadLocale {
  int depth = 0;
  bool decided = false;
  locale_t previous = nullptr;
  locale_t utf8 = nullptr;  // none: the thread's own locale is UTF-8 already, or none could be had
  ~ThreadLocale() {
    if (utf8 != static_cast<locale_t>(nullptr)) freelocale(utf8);
  }
};
thread_local ThreadLocale t_locale;

// Kept for the whole process: the loaded character type data stays in memory, so that later
// uses never need to open the locale's files (the extraction helper's sandbox allows none).
bool Utf8CtypeLoaded() {
  static const locale_t keeper = newlocale(LC_CTYPE_MASK, kUtf8Ctype, static_cast<locale_t>(nullptr));
  return keeper != static_cast<locale_t>(nullptr);
}

// The thread's locale with UTF-8 character types, or none where it needs no switch.
locale_t MadeUtf8Locale() {
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 || !Utf8CtypeLoaded()) return nullptr;
  const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
  if (base == static_cast<locale_t>(nullptr)) return nullptr;
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, kUtf8Ctype, base);
  if (utf8 == static_cast<locale_t>(nullptr)) freelocale(base);
  return utf8;
}

}  // namespace

Utf8NameLocale::Utf8NameLocale() {
  if (t_locale.depth++ > 0) return;
  if (!t_locale.decided) {
    t_locale.decided = true;
    t_locale.utf8 = MadeUtf8Locale();
  }
  if (t_locale.utf8 != static_cast<locale_t>(nullptr)) t_locale.previous = uselocale(t_locale.utf8);
}

Utf8NameLocale::~Utf8NameLocale() {
  if (--t_locale.depth > 0 || t_locale.utf8 == static_cast<locale_t>(nullptr)) return;
  uselocale(t_locale.previous);
}

}  // namespace extract
