#pragma once
// Records the events of a CBApiDir in the order they are raised.
#include <string>
#include <vector>

#include "dirreader/CBApiDir.h"

struct RecordedEvent {
  std::string name;  // "Enum", "Done", "Status", "Canceled", "Overflow"
  std::string text;
  int number = 0;    // typ of EnumFilenames, ign of ErrorOverflow
  std::string usr;
  bool operator==(const RecordedEvent&) const = default;
};

class Recorder {
 public:
  explicit Recorder(dirreader::CBApiDir& ad) {
    auto& e = ad.Events();
    e.EnumFilenames = [this](std::string f, int16_t t, std::string u) {
      events.push_back({"Enum", f, t, u});
    };
    e.ReadDone = [this] { events.push_back({"Done", "", 0, ""}); };
    e.StatusChanged = [this](std::string n) { events.push_back({"Status", n, 0, ""}); };
    e.SearchCanceled = [this] { events.push_back({"Canceled", "", 0, ""}); };
    e.ErrorOverflow = [this](std::string t, int32_t ign) {
      events.push_back({"Overflow", t, ign, ""});
    };
  }

  // Texts of the events of one name (and, for "Enum", one typ; -1: both).
  std::vector<std::string> Texts(const std::string& name, int typ = -1) const {
    std::vector<std::string> out;
    for (const auto& ev : events)
      if (ev.name == name && (typ < 0 || ev.number == typ)) out.push_back(ev.text);
    return out;
  }
  size_t Count(const std::string& name) const { return Texts(name).size(); }
  void Reset() { events.clear(); }

  std::vector<RecordedEvent> events;
};

// "f" + number + suffix, built without operator+ on a literal (which makes GCC 12 warn).
inline std::string Numbered(const char* prefix, long long number, const char* suffix = "") {
  std::string s(prefix);
  s += std::to_string(number);
  s += suffix;
  return s;
}
