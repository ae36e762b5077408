#pragma once
// libarchive hands member names over in the character set of the calling thread's locale: it
// converts what the archive stores (UTF-8 in a zip with the UTF-8 flag and in pax headers, UTF-16
// in 7z) to that set, and in the "C" locale every name with a non-ASCII letter is lost. While one
// of these lives, the calling thread's character type is C.UTF-8 (the other categories stay as
// they were), so names come out as UTF-8; other threads are not touched. Nested ones share the
// outermost; each is made and destroyed on one thread.
namespace extract {

class Utf8NameLocale {
 public:
  Utf8NameLocale();
  ~Utf8NameLocale();
  Utf8NameLocale(const Utf8NameLocale&) = delete;
  Utf8NameLocale& operator=(const Utf8NameLocale&) = delete;
};

}  // namespace extract
