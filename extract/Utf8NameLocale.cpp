#include "extract/Utf8NameLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace extract {
namespace {

constexpr const char* kUtf8Ctype = "C.UTF-8";

struct ThreadLocale {
  int depth = 0;
  locale_t previous = nullptr;
  locale_t utf8 = nullptr;  // ours while set
};
thread_local ThreadLocale t_locale;

// Kept for the whole process: the loaded character type data stays in memory, so that later
// uses never need to open the locale's files (the extraction helper's sandbox allows none).
bool Utf8CtypeLoaded() {
  static const locale_t keeper = newlocale(LC_CTYPE_MASK, kUtf8Ctype, static_cast<locale_t>(nullptr));
  return keeper != static_cast<locale_t>(nullptr);
}

}  // namespace

Utf8NameLocale::Utf8NameLocale() {
  if (t_locale.depth++ > 0) return;
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 || !Utf8CtypeLoaded()) return;
  const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
  if (base == static_cast<locale_t>(nullptr)) return;
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, kUtf8Ctype, base);
  if (utf8 == static_cast<locale_t>(nullptr)) {
    freelocale(base);
    return;
  }
  t_locale.utf8 = utf8;
  t_locale.previous = uselocale(utf8);
}

Utf8NameLocale::~Utf8NameLocale() {
  if (--t_locale.depth > 0 || t_locale.utf8 == static_cast<locale_t>(nullptr)) return;
  uselocale(t_locale.previous);
  freelocale(t_locale.utf8);
  t_locale.utf8 = nullptr;
}

}  // namespace extract
