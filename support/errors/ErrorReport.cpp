#include "support/errors/ErrorReport.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/core/Hooks.h"
#include "support/Paths.h"

namespace {

struct CodeText {
  uint32_t code;
  const char* text;
};

// Result codes that are no Win32 error in result form.
constexpr CodeText kResultTexts[] = {
    {0x80004001u, "Nicht implementiert"},
    {0x80004002u, "Schnittstelle nicht unterstützt"},
    {0x80004003u, "Ungültiger Zeiger"},
    {0x80004004u, "Vorgang abgebrochen"},
    {0x80004005u, "Unbekannter Fehler"},
    {0x8000FFFFu, "Schwerwiegender Fehler"},
};

// Win32 error codes; their result form 0x8007xxxx gives the same text (E_ACCESSDENIED,
// E_HANDLE, E_OUTOFMEMORY and E_INVALIDARG among them).
constexpr CodeText kWin32Texts[] = {
    {0, "Der Vorgang wurde erfolgreich beendet."},
    {2, "Das System kann die angegebene Datei nicht finden."},
    {3, "Das System kann den angegebenen Pfad nicht finden."},
    {4, "Die Datei kann nicht geöffnet werden."},
    {5, "Zugriff verweigert"},
    {6, "Das Handle ist ungültig."},
    {8, "Nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten."},
    {14, "Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen."},
    {15, "Das System kann das angegebene Laufwerk nicht finden."},
    {19, "Das Medium ist schreibgeschützt."},
    {21, "Das Gerät ist nicht bereit."},
    {32, "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird."},
    {80, "Die Datei ist vorhanden."},
    {87, "Falscher Parameter."},
    {112, "Nicht genügend Speicherplatz auf dem Datenträger."},
    {120, "Diese Funktion wird auf diesem System nicht unterstützt."},
    {123, "Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung ist falsch."},
    {145, "Das Verzeichnis ist nicht leer."},
    {183, "Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist."},
    {206, "Der Dateiname oder die Erweiterung ist zu lang."},
    {267, "Der Verzeichnisname ist ungültig."},
    {1223, "Der Vorgang wurde vom Benutzer abgebrochen."},
};

// C library errors that have a Win32 counterpart.
constexpr struct {
  int errorNumber;
  uint32_t win32;
} kErrnoToWin32[] = {
    {ENOENT, 2}, {ENOTDIR, 3},   {EMFILE, 4},        {EACCES, 5},   {EPERM, 5},   {EBADF, 6},
    {ENOMEM, 8}, {EROFS, 19},    {EBUSY, 32},        {EEXIST, 183}, {EINVAL, 87}, {ENOSPC, 112},
    {ENOSYS, 120}, {ENOTEMPTY, 145}, {ENAMETOOLONG, 206}, {ECANCELED, 1223},
};

constexpr uint32_t kWin32Facility = 0x80070000u;
// Failures of C library calls without a Win32 counterpart: severity and customer bits set, so no
// system code can look the same.
constexpr uint32_t kErrnoFacility = 0xA0000000u;

const char* Find(const CodeText* table, size_t n, uint32_t code) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].code == code) return table[i].text;
  return nullptr;
}

std::string Hex(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return s;
}

}  // namespace

std::string SystemMessage(int32_t code) {
  uint32_t c = static_cast<uint32_t>(code);
  const char* text = Find(kResultTexts, std::size(kResultTexts), c);
  if (!text && (c & 0xFFFF0000u) == kWin32Facility) c &= 0xFFFFu;
  if (!text) text = Find(kWin32Texts, std::size(kWin32Texts), c);
  if (text) return text;
  int errorNumber = static_cast<int>(c & 0xFFFFu);
  if ((c & 0xFFFF0000u) == kErrnoFacility && strerrorname_np(errorNumber) != nullptr) {
    char buffer[256];
    // The GNU strerror_r returns its text, which may or may not be the buffer.
    return StripAtNull(strerror_r(errorNumber, buffer, sizeof buffer));
  }
  return {};
}

int32_t ResultFromErrno(int errorNumber) {
  for (const auto& m : kErrnoToWin32)
    if (m.errorNumber == errorNumber) return static_cast<int32_t>(kWin32Facility | m.win32);
  if (errorNumber <= 0 || errorNumber > 0xFFFF || strerrorname_np(errorNumber) == nullptr) return kE_FAIL;
  return static_cast<int32_t>(kErrnoFacility | static_cast<uint32_t>(errorNumber));
}

bool CheckResult(int32_t code) {
  if (code >= 0) return true;
  // A negative code shows its 32-bit pattern: always eight digits.
  platform::ShowMessage("", "Fehler : &H" + Hex(static_cast<uint32_t>(code)) + ", " + SystemMessage(code),
                        platform::MessageIcon::Exclamation);
  return false;
}
