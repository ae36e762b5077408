/*
 * Builds typed properties on the four text primitives and gives the in-memory store a line format.
 * Reads return the default when the key is absent or its text does not parse. Writes remove the
 * key when the value equals the default. Parse splits each line at its first "=" and undoes Escape
 * with Unescape.
 */
#include "platform/core/PropertyStore.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string PropertyStore::ReadText(const std::string& key, const std::string& def) const {
  return Has(key) ? Get(key) : def;
}

long long PropertyStore::ReadInt(const std::string& key, long long def) const {
  if (!Has(key)) return def;
  std::string s = Get(key);
  // "True" reads as -1 and "False" as 0, so a value written by WriteBool also reads as an integer.
  if (s == "True") return -1;
  if (s == "False") return 0;
  long long v = 0;
  // from_chars accepts no leading blank or "+" and reports overflow as an error. So "+5", or a
  // number past the long long range, also yields def.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be the number: "1e99" or "12abc" is not 1 or 12 but unreadable.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : def;
}

double PropertyStore::ReadDouble(const std::string& key, double def) const {
  if (!Has(key)) return def;
  std::string s = Get(key);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Unlike ReadInt, only the start must be a number: strtod skips leading blanks, and "1.5abc"
  // reads as 1.5. The result is def only when nothing was read.
  return end && end != s.c_str() ? v : def;
}

bool PropertyStore::ReadBool(const std::string& key, bool def) const {
  if (!Has(key)) return def;
  std::string s = Get(key);
  if (s == "True" || s == "-1" || s == "1") return true;
  if (s == "False" || s == "0") return false;
  return def;
}

void PropertyStore::WriteText(const std::string& key, const std::string& value,
                              const std::string& def) {
  if (value == def) Remove(key);
  else Put(key, value);
}

void PropertyStore::WriteInt(const std::string& key, long long value, long long def) {
  if (value == def) Remove(key);
  else Put(key, std::to_string(value));
}

void PropertyStore::WriteDouble(const std::string& key, double value, double def) {
  if (value == def) {
    Remove(key);
    return;
  }
  char buf[64];
  // With 17 significant digits, strtod in ReadDouble gives back the same double.
  std::snprintf(buf, sizeof buf, "%.17g", value);
  Put(key, buf);
}

void PropertyStore::WriteBool(const std::string& key, bool value, bool def) {
  if (value == def) Remove(key);
  else Put(key, value ? "True" : "False");
}

std::string MemoryPropertyStore::Get(const std::string& key) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? std::string() : it->second;
}

namespace {
std::string Escape(const std::string& s, bool isKey) {
  std::string out;
  // A key must not read as a comment line when the text is parsed again.
  if (isKey && !s.empty() && (s[0] == '#' || s[0] == ';')) out += '\\';
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '=': out += isKey ? "\\e" : "="; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash escapes the next character. n, r, 0 and e stand for line feed, carriage return,
    // NUL and "=", and any other character stands for itself ("\\" gives "\", "\#" gives "#"). A
    // backslash at the very end is kept.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char n = s[++i];
    out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == '0' ? '\0' : n == 'e' ? '=' : n;
  }
  return out;
}
}  // namespace

std::string MemoryPropertyStore::Serialize() const {
  std::string out;
  for (const auto& [k, v] : m_values) out += Escape(k, true) + "=" + Escape(v, false) + "\n";
  return out;
}

MemoryPropertyStore MemoryPropertyStore::Parse(const std::string& text) {
  MemoryPropertyStore store;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Lines end at LF, with an optional CR before it. Names and values are not trimmed, and a
    // later line for the same key replaces the earlier one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    store.m_values[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
  }
  return store;
}

}  // namespace platform
